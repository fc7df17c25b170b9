::==========================================
::  This file was created with MOLDUX v1.0
::     The Quorvel for Blood
::     by KLOSTAVIN
::
::            12-21-2011 14:05:09
::==========================================
CLS
@ECHO OFF
MAPEDIT E1M1
CLS
@ECHO OFF
ECHO Original Blood files restored!
ECHO.
