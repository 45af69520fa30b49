# ZEVAN v3.0 output file
#
# Processor name: RISC-V RV32I
#
8 ; memory word width
#
32 ; address width
#
#
# Original file: @DIR@/program.a
#
#
<1,0>	                      ;# Sums a table of words. The definition beside this file only includes the installed model.
<2,0>	                      ;COUNT .equ 3
<3,0>	                      ;
<4,0>	                      ;start
<5,0>	00000000  93 02 30 00 ;    li t0, COUNT
<6,0>	00000004  17 05 00 00 ;    la a0, table
|         13 05 45 02
<7,0>	0000000C  93 05 00 00 ;    li a1, 0
<8,0>	                      ;loop
<9,0>	00000010  03 23 05 00 ;    lw t1, 0(a0)
<10,0>	00000014  B3 85 65 00 ;    add a1, a1, t1
<11,0>	00000018  13 05 45 00 ;    addi a0, a0, 4
<12,0>	0000001C  93 82 F2 FF ;    addi t0, t0, -1
<13,0>	00000020  E3 98 02 FE ;    bnez t0, loop
<14,0>	00000024  67 80 00 00 ;    ret
<15,0>	                      ;table
<16,0>	00000028! 01 00 00 00 ;    .word 1, 2, 3
|         02 00 00 00
|         03 00 00 00
<17,0>	                      ;
#
# Debug Data
#
.debug:

#
#
# Assembling: OK