PKZIP SOLO! SOLO!.INI
PKZIP SOLO! SOLO#.BAT
PKZIP SOLO! SOLO.MAP
PKZIP SOLO! SOLO!.RSF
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
