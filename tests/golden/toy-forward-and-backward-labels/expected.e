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
<1,0>	                  ;; Sums the numbers 5 down to 1 into R0, then stops. An example for the TOY processor
<2,0>	                  ;; (toy.vsk beside this file); assemble it to get program.e with the listing.
<3,0>	                  ;        ORG 0x0100
<4,0>	0100  00 10       ;START   LD R0, 0            ; the sum
<5,0>	0102  05 14       ;        LD R1, 5            ; the counter
<6,0>	0104  01 18       ;        LD R2, 1
<7,0>	0106  21          ;LOOP    ADD R0, R1
<8,0>	0107  36          ;        SUB R1, R2
<9,0>	0108  01 0D 50    ;        JZ DONE             ; a label further down: resolved in the second pass
<10,0>	010B  F9 60       ;        BR LOOP             ; a label further up, as an offset
<11,0>	010D  FF          ;DONE    HALT
<12,0>	                  ;
<13,0>	010E! 05          ;COUNT   DB 5
<14,0>	010F! 12 34       ;TABLE   DW 0x1234
<15,0>	0111! 00 0A 21 65 ;MSG     DS "Done!\n"
|     6E 6F 44
<16,0>	                  ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK