PKZIP DEMO! DEMO!.INI
PKZIP DEMO! DEMO#.BAT
PKZIP DEMO! HOWL.RAW
PKZIP DEMO! CRYPTART.ART
PKZIP DEMO! E1M1.MAP
PKZIP DEMO! E1M2.MAP
PKZIP DEMO! DEMO!.RSF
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
