%
O0001 (calls, repeats and loops that run on)
G90 G21 F100
o<empty> sub
o<empty> endsub
o<self> sub
G1 X10 Y0
G1 X0 Y0
o<self> call
o<self> endsub
o<twice> sub
G91 G1 X1 Y0
o<twice> call
o<twice> call
o<twice> endsub
o1 repeat [1000000000]
o<empty> call
o1 endrepeat
o2 repeat [#1]
G1 X5 Y5
o2 endrepeat
o3 do
G1 X1 Y1
o3 while [#2 lt 3]
M98 P1000 L99999999
M98 P#3
o<self> call
o<twice> call [#4]
G1 X20 Y20
M30
O1000
G91 G1 X0.1 Y0
G90
M99
%
