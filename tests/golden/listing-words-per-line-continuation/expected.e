# ZEVAN v3.0 output file
#
# Processor name: WIDE
#
12 ; memory word width
#
12 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	000  001     ;        ONE
<2,0>	001  123 002 ;        TWO 291
<3,0>	003  456 456 ;        THREE 1110
|    003
<4,0>	006! ABC ABC ;        DATA5 7
|    ABC 007
|    007
<5,0>	             ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK