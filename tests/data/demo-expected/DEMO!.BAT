::==========================================
::  This file was created with MOLDUX v1.0
::     The Quorvel for Blood
::     by KLOSTAVIN
::
::            12-21-2011 14:05:09
::==========================================
CLS
@ECHO OFF
REN TILES000.ART TILES000.BAK
REN CRYPTART.ART TILES000.ART
EDITART
CLS
@ECHO OFF
REN TILES000.ART CRYPTART.ART
REN TILES000.BAK TILES000.ART
ECHO Original Blood files restored!
ECHO.
