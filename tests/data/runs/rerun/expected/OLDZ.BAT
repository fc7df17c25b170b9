PKZIP OLD! OLD!.INI
PKZIP OLD! OLD#.BAT
PKZIP OLD! LEVEL1.MAP
PKZIP OLD! OLD!.RSF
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
