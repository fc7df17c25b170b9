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
BARF SOUNDS.RFF @MIXED!.RSF
MAPEDIT PIER1
CLS
@ECHO OFF
REN TILES0ab.ART PIERART.ART
REN TILES0ab.BAK TILES0ab.ART
DEL SOUNDS.RFF
REN SOUNDS.BAK SOUNDS.RFF
ECHO Original Blood files restored!
ECHO.
