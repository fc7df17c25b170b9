PKZIP MIXED! MIXED!.INI
PKZIP MIXED! MIXED#.BAT
PKZIP MIXED! GULLS.RAW
PKZIP MIXED! PIERART.ART
PKZIP MIXED! PIER1.MAP
PKZIP MIXED! PIER2.MAP
PKZIP MIXED! MIXED!.RSF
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
