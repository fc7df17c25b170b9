PKZIP ROAD! ROAD!.INI
PKZIP ROAD! ROAD#.BAT
PKZIP ROAD! HORN.RAW
PKZIP ROAD! ROADART.ART
PKZIP ROAD! E1M1.MAP
PKZIP ROAD! E1M2.MAP
PKZIP ROAD! ROAD!.RSF
CLS
@ECHO OFF
echo.
echo.
echo.
echo.
echo.
echo.
echo.
echo.
echo.
echo                      KLOSTAVIN says: PROJECT HAS BEEN ZIPPED!
echo.
echo.
echo.
echo                            hit any key to close window
pause>nul
