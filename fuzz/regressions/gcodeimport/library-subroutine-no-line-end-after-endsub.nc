G90 G21
o<pocket> call
o<lib_probe> call
G1 X0 Y0
M2
o<pocket> sub
G1 X20 Y5
G1 X20 Y15
o<pocket> endsub