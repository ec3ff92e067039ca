%
M117 Printing...
G90 G21
#<depth> = -1
#1 = 0
WHILE [#1 LT 3] DO1
G1 X[#1 * 10] Y0 Z#<depth>
G1 X10 Y5
#1 = [#1 + 1]
END1
IF [#1 GT SIN[30]] GOTO 10
M117 Go sub now
G28 X Y
G1 X[1 + [2 Y0
o<outer> sub
o<inner> call
o<outer> endsub
o<inner> sub
G1 X30 Y0
o<inner> endsub
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
M2
end of the program
%
A note, X2 edition
no line end