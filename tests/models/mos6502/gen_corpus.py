#!/usr/bin/env python3
"""Writes the generated part of the MOS 6502 corpus: every mnemonic in every addressing mode
with boundary operands, branch offsets at both limits, and the data directives with every list
length.  The output is the same on every run.

usage: gen_corpus.py OUTDIR      (writes gen_modes.a, gen_branches.a, gen_data.a)
"""
import os
import sys

IMPLIED = ["BRK", "CLC", "CLD", "CLI", "CLV", "DEX", "DEY", "INX", "INY", "NOP", "PHA",
           "PHP", "PLA", "PLP", "RTI", "RTS", "SEC", "SED", "SEI", "TAX", "TAY", "TSX",
           "TXA", "TXS", "TYA"]
ACCUMULATOR = ["ASL", "LSR", "ROL", "ROR"]
IMMEDIATE = ["ADC", "AND", "CMP", "CPX", "CPY", "EOR", "LDA", "LDX", "LDY", "ORA", "SBC"]
ZP_ABS = ["ADC", "AND", "ASL", "BIT", "CMP", "CPX", "CPY", "DEC", "EOR", "INC", "LDA", "LDX",
          "LDY", "LSR", "ORA", "ROL", "ROR", "SBC", "STA", "STX", "STY"]
ABS_ONLY = ["JMP", "JSR"]
X_INDEXED = ["ADC", "AND", "ASL", "CMP", "DEC", "EOR", "INC", "LDA", "LDY", "LSR", "ORA",
             "ROL", "ROR", "SBC", "STA"]
ZPX_ONLY = ["STY"]
Y_INDEXED = ["LDX"]
ZPY_ONLY = ["STX"]
ABSY_ONLY = ["ADC", "AND", "CMP", "EOR", "LDA", "ORA", "SBC", "STA"]
INDIRECT_X = ABSY_ONLY
INDIRECT_Y = ABSY_ONLY
BRANCHES = ["BCC", "BCS", "BEQ", "BMI", "BNE", "BPL", "BVC", "BVS"]

# Operands.  ZB/ZT are zero-page labels (backward, at $FE/$FF), ZC a zero-page constant,
# AC an absolute constant; FZ (zero-page value) and FA (absolute) are defined at the end of
# the program, so they are forward references: absolute form on both sides.
IMM = ["0", "1", "127", "128", "255", "-1", "-128", "$00", "$FF", "$7f", "%0", "%11111111",
       "%10000000", "ZC", "<$1234", ">$1234", "<AC", ">AC", "<FA", ">FA", "<-1", ">-1",
       "<65535", ">0", "FZ"]
ZP = ["0", "255", "$00", "$FF", "$0010", "%11111111", "ZB", "ZT", "ZC"]
ABS = ["256", "65535", "$0100", "$FFFF", "$1234", "%1111111111111111", "AC", "FA", "FZ"]
ZP_ONLY_OPS = ["0", "255", "$00", "$FF", "ZB", "ZT", "ZC", "FZ"]


def spell(mnemonic, k):
    """Mnemonics in upper, lower and mixed case, so that case folding is exercised."""
    return [mnemonic, mnemonic.lower(), mnemonic.capitalize()][k % 3]


def modes_program():
    lines = ["; every mnemonic in every addressing mode, with boundary operands",
             "ZC      = $80", "AC      = $ABCD",
             "        .org $00FE", "ZB      .res 1", "ZT      .byte $EE",
             "        .org $0200", "START"]
    k = 0

    def add(text, sep="        "):
        nonlocal k
        lines.append(sep + text)
        k += 1

    for m in IMPLIED:
        add(spell(m, k))
    for m in ACCUMULATOR:
        add(spell(m, k))
        add(spell(m, k) + " A")
        add(spell(m, k) + " a")
    for m in IMMEDIATE:
        for v in IMM:
            add(f"{spell(m, k)} #{v}")
    for m in ZP_ABS:
        for v in ZP + ABS:
            add(f"{spell(m, k)} {v}", "\t" if k % 5 == 0 else "        ")
    for m in ABS_ONLY:
        for v in ["$0000", "$00FF"] + ABS:
            add(f"{spell(m, k)} {v}")
    add("JMP ($0000)")
    add("JMP ($FFFF)")
    add("jmp (ZC)")
    add("JMP (AC)")
    add("JMP (FA)")
    for ops, index in ((X_INDEXED, "X"), (Y_INDEXED, "Y")):
        for m in ops:
            for v in ZP + ABS:
                comma = ", " if k % 4 == 0 else ","
                add(f"{spell(m, k)} {v}{comma}{index if k % 2 else index.lower()}")
    for ops, index in ((ZPX_ONLY, "X"), (ZPY_ONLY, "Y")):
        for m in ops:
            for v in ZP_ONLY_OPS:
                add(f"{spell(m, k)} {v},{index}")
    for m in ABSY_ONLY:
        for v in ZP + ABS:
            add(f"{spell(m, k)} {v},Y")
    for m in INDIRECT_X:
        for v in ZP_ONLY_OPS:
            add(f"{spell(m, k)} ({v},X)")
    for m in INDIRECT_Y:
        for v in ZP_ONLY_OPS:
            add(f"{spell(m, k)} ({v}),y")
    lines += ["FA      .byte 0", "FZ      = $42", ""]
    return lines


def branches_program():
    """Each branch at offset +127 (forward label), -128 (backward label), 0, -2 (itself), and
    to numeric targets whose offsets are worked out here."""
    lines = ["; relative branches at the limits of their offset", "        .org $1000"]
    for m in BRANCHES:
        lines += [f"        {m} F_{m}",                 # +127: 127 bytes in between
                  "        .res 127",
                  f"F_{m}   NOP",
                  f"B_{m}   .res 126",                  # -128: back over 126 bytes and itself
                  f"        {m} B_{m}",
                  f"        {m.lower()} N_{m}",         # 0
                  f"N_{m}",
                  f"S_{m}   {m} S_{m}"]                 # -2
    # Numeric targets at known addresses: a branch at $2000 + 2i reaches $2000 + 2i + 2 + d.
    lines.append("        .org $2000")
    for i, m in enumerate(BRANCHES):
        here = 0x2000 + 2 * i
        offset = [127, -128, 0, -2, 1, -1, 100, -100][i]
        lines.append(f"        {m} ${here + 2 + offset:04X}")
    lines.append("")
    return lines


def data_program():
    byte_items = ["0", "255", "-128", "-1", "$7F", "%10000000", "\"Az;,\"", "<LATE", ">LATE",
                  "<EARLY", ">EARLY", "EB", "LB", "\"x\"", "127", "$00"]
    word_items = ["0", "65535", "-32768", "-1", "$1234", "%1010101001010101", "EARLY", "LATE",
                  "EB", "LB", "32767", "$FFFF", "256", "-256", "1", "$8000"]
    lines = ["; data directives: every list length, boundary values, strings, labels",
             "EB      = $5A",
             "        .org $4000",
             "EARLY   .byte 1"]
    for n in range(1, 17):
        items = [byte_items[(n + i) % len(byte_items)] for i in range(n)]
        lines.append("        .byte " + ", ".join(items) if n % 2 else
                     "        .BYTE " + ",".join(items))
    for n in range(1, 17):
        items = [word_items[(n + i) % len(word_items)] for i in range(n)]
        lines.append("        .word " + ", ".join(items) if n % 2 else
                     "        .Word " + ",".join(items))
    lines += ["        .byte \"MixedCase Text; with a comment sign, and commas\", 0",
              "        .res 0",
              "        .res 1",
              "        .res 7, $AA",
              "        .res 3, 255",
              "        .org $4200",
              "        .word LB, LATE, EB",
              "LATE    .byte $99",
              "LB      = %11001100",
              ""]
    return lines


def main():
    out = sys.argv[1]
    for name, lines in (("gen_modes", modes_program()), ("gen_branches", branches_program()),
                        ("gen_data", data_program())):
        with open(os.path.join(out, name + ".a"), "w", encoding="ascii") as f:
            f.write("\n".join(lines))


if __name__ == "__main__":
    main()
