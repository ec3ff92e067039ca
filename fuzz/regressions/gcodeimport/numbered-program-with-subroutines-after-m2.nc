N10 G90 G21
N20 G0 X0 Y0
N30 o<outline> call
N40 o<spot> call
N50 o<lib_engrave> call
N60 G1 X0 Y0
N70 M2
o<outline> sub
N80 G1 X20 Y5
N90 G1 X20 Y15
N100 o<lib_chamfer> call
o<outline> endsub
o<spot> sub
N110 G91 G3 X5 Y5 I0 J5
N120 G90
o<spot> endsub
