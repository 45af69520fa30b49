# ZEVAN v3.0 output file
#
# Processor name: WIDE
#
8 ; memory word width
#
80 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	                                  ;; Around the 64 bits of a machine integer, and past them.
<2,0>	                                  ;START
<3,0>	                                  ; org 18446744073709551600
<4,0>	0000FFFFFFFFFFFFFFF0  00          ;HERE NOP
<5,0>	0000FFFFFFFFFFFFFFF1  00          ; NOP
<6,0>	                                  ; org 36893488147419103216
<7,0>	0001FFFFFFFFFFFFFFF0  00          ;FAR NOP
<8,0>	0001FFFFFFFFFFFFFFF1  00          ; NOP
<9,0>	                                  ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK