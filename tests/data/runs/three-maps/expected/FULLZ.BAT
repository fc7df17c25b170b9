PKZIP FULL! FULL!.INI
PKZIP FULL! FULL#.BAT
PKZIP FULL! QUIET.RAW
PKZIP FULL! LOUD.RAW
PKZIP FULL! ARTA.ART
PKZIP FULL! ARTB.ART
PKZIP FULL! E1M1.MAP
PKZIP FULL! E1M2.MAP
PKZIP FULL! E1M3.MAP
PKZIP FULL! FULL!.RSF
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
