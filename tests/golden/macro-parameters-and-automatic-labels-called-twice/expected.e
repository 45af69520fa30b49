# ZEVAN v3.0 output file
#
# Processor name: TOY
#
8 ; memory word width
#
16 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	                  ;; a counted loop with a label given by the caller, expanded twice
<2,0>	                  ;DELAY   MACRO   COUNT, TARGET
<3,0>	                  ;        LDI     COUNT
<4,0>	                  ;LP      NOP                     ; becomes __LP_001, __LP_002
<5,0>	                  ;        JP      LP
<6,0>	                  ;TARGET  NOP                     ; named by the second argument
<7,0>	                  ;        ENDM
<8,0>	                  ;
<9,0>	MB                ;START   DELAY   3, FIRST
<9,0>	                  ;START   DELAY   3, FIRST
<9,3>	0000  03 3E       ;        LDI     COUNT
<9,4>	0002  00          ;LP      NOP                     ; becomes __LP_001, __LP_002
<9,5>	0003  02 C3       ;        JP      LP
<9,6>	0005  00          ;TARGET  NOP                     ; named by the second argument
<9,0>	ME                ;        ENDM
<10,0>	0006  00          ;        NOP
<11,0>	MB                ;AGAIN   DELAY   5, SECOND
<11,0>	                  ;AGAIN   DELAY   5, SECOND
<11,3>	0007  05 3E       ;        LDI     COUNT
<11,4>	0009  00          ;LP      NOP                     ; becomes __LP_001, __LP_002
<11,5>	000A  09 C3       ;        JP      LP
<11,6>	000C  00          ;TARGET  NOP                     ; named by the second argument
<11,0>	ME                ;        ENDM
<12,0>	000D  05 C3       ;        JP      FIRST
<13,0>	000F  0C C3       ;        JP      SECOND
<14,0>	0011  07 C3       ;        JP      AGAIN
<15,0>	                  ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK