::==========================================
::  This file was created with MOLDUX v1.0
::     The Quorvel for Blood
::     by KLOSTAVIN
::
::            12-21-2011 14:05:09
::==========================================
CLS
@ECHO OFF
REN TILES0ab.ART TILES0ab.BAK
REN PIERART.ART TILES0ab.ART
EDITART
CLS
@ECHO OFF
REN TILES0ab.ART PIERART.ART
REN TILES0ab.BAK TILES0ab.ART
ECHO Original Blood files restored!
ECHO.
