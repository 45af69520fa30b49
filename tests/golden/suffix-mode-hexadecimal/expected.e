# ZEVAN v3.0 output file
#
# Processor name: SUFFIX
#
8 ; memory word width
#
16 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	         ;; 0FF#H is hexadecimal and 101#b binary (the line is folded to upper case first).
<2,0>	0000! FF ;        DB 0FF#H
<3,0>	0001! 0A ;        DB 0a#h
<4,0>	0002! 05 ;        DB 101#b
<5,0>	0003! 63 ;        DB 99
<6,0>	         ;; A token that would be a label is a hexadecimal number when only hexadecimal digits
<7,0>	         ;; and the hexadecimal suffix make it up.
<8,0>	0004! FF ;        DB FF#H
<9,0>	         ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK