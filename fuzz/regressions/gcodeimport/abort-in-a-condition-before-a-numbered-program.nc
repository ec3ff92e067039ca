o<safe> sub
o100 if [#5220 NE 1]
M2
o100 endif
G91 G1 X10 Y0
G90
o<safe> endsub
N10 G90 G21
N20 G0 X0 Y0
N30 o<safe> call
N40 o<lib_engrave> call
N50 G1 X0 Y20
N60 M2
