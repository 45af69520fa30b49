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
<1,0>	                  ;; a parameter name is replaced outside strings only
<2,0>	                  ;SHOW    MACRO   VAL
<3,0>	                  ;        DB      'VAL'           ; stays V A L
<4,0>	                  ;        DB      'a\'VAL'        ; the escaped quote does not end the string
<5,0>	                  ;        LDI     VAL             ; becomes 7
<6,0>	                  ;        ENDM
<7,0>	MB                ;        SHOW    7
<7,3>	0000! 4C 41 56    ;        DB      'VAL'           ; stays V A L
<7,4>	0003! 4C 41 56 27 ;        DB      'a\'VAL'        ; the escaped quote does not end the string
|     61
<7,5>	0008  07 3E       ;        LDI     VAL             ; becomes 7
<7,0>	ME                ;        ENDM
<8,0>	                  ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK