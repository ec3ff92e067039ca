(calls into bodies being read, one within another)
G90 G21 F100
o<a> sub
G91 G1 X5 Y0
G90
o<b> call
o<a> endsub
o<b> sub
G91 G1 X0 Y5
G90
o1 repeat [3]
o<a> call
o<b> call
o1 endrepeat
o<b> endsub
o<r> sub
G91 G1 X10 Y0
G90
o2 if [#1 GT 0]
o<r> call [#1-1]
o2 endif
o<r> endsub
o<a> call
o<r> call [2]
M98 P500 L1000
M30
O500
M98 P500 L2
o<a> call
M98 P600
M99
O600
M98 P500
M99
