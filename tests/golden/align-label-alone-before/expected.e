# ZEVAN v3.0 output file
#
# Processor name: ALIGN2
#
8 ; memory word width
#
8 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	       ;; NOP would start at 1: it moves to 2, and so does ALONE, the label alone before it.
<2,0>	00! 11 ;        DB 17
<3,0>	       ;ALONE
<4,0>	02  00 ;        NOP
<5,0>	03! 22 ;        DB 34
<6,0>	04  02 ;        JMP ALONE
|   01
<7,0>	       ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK