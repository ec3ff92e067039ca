G90 G21
o<edge> sub
G1 X10 Y0 Z-1
o<edge> endsub
O0100 sub
G1 X0 Y10
O100 endsub
O100 call [1]
O7 sub
G1 X5
