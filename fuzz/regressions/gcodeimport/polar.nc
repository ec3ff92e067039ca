(polar words in every mode, at the origin, beside X and Y, without values, far off)
G21 G91 F100
G1 @10 ^0
G90 G1 @10
G1 ^45
G1 @
G0 X0 Y0
G91 G1 ^30
G90 G1 @1e300 ^45
G1 @99999999999999999999999999999999999999999999 ^1
G1 @5 ^99999999999999999999999999999999999999999
G1 X1 @2 ^3
G1 @#1 ^[#2+1]
G1 @-5 ^-720.5
G2 @10 ^90 I5 J0
G3 @10 ^180 R10
G0 @1 ^1 Z-1
G20 G91 G1 @0.1 ^7.5
o1 repeat [800.5]
G91 G1 @-.0025 ^4.5
o1 endrepeat
o2 repeat [1e300]
o2 endrepeat
o3 repeat [-2.5]
G1 @1 ^1
o3 endrepeat
G90 G1 @1 ^1 M2
