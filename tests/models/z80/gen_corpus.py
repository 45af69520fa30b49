#!/usr/bin/env python3
"""Writes programs that cover the Z80 model: every instruction in every addressing mode, every
register in every field, immediates and displacements at their limits, relative jumps at both
ends of their range, every condition, bit number and restart address, and the data directives.

usage: gen_corpus.py OUTDIR
"""
import os
import sys

R8 = ["A", "B", "C", "D", "E", "H", "L"]
DD = ["BC", "DE", "HL", "SP"]
QQ = ["BC", "DE", "HL", "AF"]
XY = ["IX", "IY"]
CC = ["NZ", "Z", "NC", "C", "PO", "PE", "P", "M"]
JCC = ["NZ", "Z", "NC", "C"]
# Displacements as written: both limits, zero written two ways, and the short form (IX).
DISPS = ["+0", "+127", "-128", "-1", "+1", "", "+ 5", "- 0x10", "+%1010"]
BYTES = ["0", "255", "-128", "-1", "127", "0x7F", "$80", "%10101010"]
WORDS = ["0", "65535", "-32768", "-1", "0x1234", "$ABCD", "%1000000000000001", "32767"]
ADDRS = ["0", "0xFFFF", "0x1234", "$8000", "TARGET", "FORWARD"]

IMPL = ["NOP", "RLCA", "RRCA", "RLA", "RRA", "DAA", "CPL", "SCF", "CCF", "HALT", "EXX", "DI",
        "EI", "NEG", "RETN", "RETI", "RRD", "RLD", "LDI", "LDIR", "CPI", "CPIR", "INI", "INIR",
        "OUTI", "OTIR", "LDD", "LDDR", "CPD", "CPDR", "IND", "INDR", "OUTD", "OTDR", "RET"]
ALU_A = ["ADD", "ADC", "SUB", "SBC"]
ALU_S = ["SUB", "AND", "XOR", "OR", "CP"]
ROT = ["RLC", "RRC", "RL", "RR", "SLA", "SRA", "SRL"]


class Cycle:
    """Hands out the items of a list in turn, so every value is used across the program."""

    def __init__(self, items):
        self.items, self.i = items, 0

    def __call__(self):
        item = self.items[self.i % len(self.items)]
        self.i += 1
        return item


def instructions():
    disp, byte, word, addr = Cycle(DISPS), Cycle(BYTES), Cycle(WORDS), Cycle(ADDRS)
    out = []
    out += IMPL
    out += ["EX DE, HL", "EX AF, AF'", "EX (SP), HL", "EX (SP), IX", "EX (SP), IY",
            "IM 0", "IM 1", "IM 2"]
    # 8-bit loads
    out += [f"LD {a}, {b}" for a in R8 for b in R8]
    out += [f"LD {a}, {byte()}" for a in R8 for _ in range(3)]
    out += [f"LD {a}, (HL)" for a in R8] + [f"LD (HL), {a}" for a in R8]
    out += [f"LD (HL), {byte()}" for _ in range(4)]
    for x in XY:
        out += [f"LD {a}, ({x}{disp()})" for a in R8]
        out += [f"LD ({x}{disp()}), {a}" for a in R8]
        out += [f"LD ({x}{disp()}), {byte()}" for _ in range(4)]
    out += ["LD A, (BC)", "LD A, (DE)", "LD (BC), A", "LD (DE), A", "LD A, I", "LD A, R",
            "LD I, A", "LD R, A"]
    out += [f"LD A, ({addr()})" for _ in range(6)] + [f"LD ({addr()}), A" for _ in range(6)]
    # 16-bit loads
    out += [f"LD {p}, {word()}" for p in DD for _ in range(2)]
    out += [f"LD {p}, ({addr()})" for p in DD] + [f"LD ({addr()}), {p}" for p in DD]
    out += [f"LD {x}, {word()}" for x in XY for _ in range(2)]
    out += [f"LD {x}, ({addr()})" for x in XY] + [f"LD ({addr()}), {x}" for x in XY]
    out += ["LD SP, HL", "LD SP, IX", "LD SP, IY"]
    out += [f"PUSH {p}" for p in QQ + XY] + [f"POP {p}" for p in QQ + XY]
    # 8-bit arithmetic and logic, with and without "A,"
    for op in ALU_A:
        out += [f"{op} A, {r}" for r in R8] + [f"{op} A, (HL)"]
        out += [f"{op} A, ({x}{disp()})" for x in XY] + [f"{op} A, {byte()}" for _ in range(2)]
    for op in ALU_S:
        out += [f"{op} {r}" for r in R8] + [f"{op} (HL)"]
        out += [f"{op} ({x}{disp()})" for x in XY] + [f"{op} {byte()}" for _ in range(2)]
    for op in ["INC", "DEC"]:
        out += [f"{op} {r}" for r in R8] + [f"{op} (HL)"]
        out += [f"{op} ({x}{disp()})" for x in XY]
        out += [f"{op} {p}" for p in DD + XY]
    # 16-bit arithmetic
    out += [f"ADD HL, {p}" for p in DD] + [f"ADC HL, {p}" for p in DD]
    out += [f"SBC HL, {p}" for p in DD]
    out += [f"ADD IX, {p}" for p in ["BC", "DE", "IX", "SP"]]
    out += [f"ADD IY, {p}" for p in ["BC", "DE", "IY", "SP"]]
    # rotates, shifts, bits
    for op in ROT:
        out += [f"{op} {r}" for r in R8] + [f"{op} (HL)"]
        out += [f"{op} ({x}{disp()})" for x in XY]
    for op in ["BIT", "RES", "SET"]:
        for b in range(8):
            out += [f"{op} {b}, {r}" for r in R8] + [f"{op} {b}, (HL)"]
            out += [f"{op} {b}, ({x}{disp()})" for x in XY]
    # jumps and calls
    out += ["JP (HL)", "JP (IX)", "JP (IY)"]
    out += [f"JP {addr()}" for _ in range(6)] + [f"JP {c}, {addr()}" for c in CC]
    out += [f"CALL {addr()}" for _ in range(6)] + [f"CALL {c}, {addr()}" for c in CC]
    out += [f"RET {c}" for c in CC]
    out += [f"RST {v}" for v in ["0", "8", "0x10", "0x18", "32", "$28", "0x30", "56"]]
    # bytes of 16-bit values
    out += ["LD A, LOW(TARGET)", "LD B, HIGH(0x1234)", "ADD A, LOW(FORWARD)", "LD (HL), HIGH(-1)",
            "LD (IX+1), LOW($ABCD)", "CP HIGH(FORWARD)", "SUB LOW(65535)", "LD L, HIGH(CONST)"]
    # input and output
    out += [f"IN {r}, (C)" for r in R8] + [f"OUT (C), {r}" for r in R8]
    out += ["IN A, (0)", "IN A, (255)", "IN A, (0xFE)", "OUT (0), A", "OUT (255), A",
            "OUT ($FE), A"]
    return out


def relative_jumps():
    """Relative jumps backward by -128 and forward by +127 (counted from the next
    instruction), plus short ones to a label further on."""
    out = []
    for i, op in enumerate(["JR"] + [f"JR {c}," for c in JCC] + ["DJNZ"]):
        out.append(f"BACK{i}")
        out.append("        .ds 126")
        out.append(f"        {op} BACK{i}")             # -128
        out.append(f"        {op} FWD{i}")              # +127
        out.append("        .ds 127")
        out.append(f"FWD{i}")
        out.append(f"        {op} NEAR{i}")             # 0
        out.append(f"NEAR{i}   {op} NEAR{i}")          # -2: a jump to itself
    return out


def data():
    return [
        '        .byte 0, 255, -128, -1, 0x7F, $80, %1, "A", LOW(FORWARD), HIGH(FORWARD)',
        '        .byte "Hello, world", 13, 10, 0',
        '        .byte "semi;colon", "quote\\"", "back\\\\slash", "\\n\\r\\41\\0"',
        "        .byte 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16",
        "        .word 0, 65535, -32768, -1, 0x1234, TARGET, FORWARD, $BEEF",
        "        .word " + ", ".join(str(i * 4097) for i in range(16)),
        "        .ds 5",
        "        .ds 3, 0xAA",
        "        .ds 0",
    ]


def write(path, lines):
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)

    # Every form, in upper case with blanks after the commas.
    body = ["; every instruction form (generated)", "CONST   .equ 0x42", "TARGET"]
    body += [f"        {line}" for line in instructions()]
    body += data()
    body += ["FORWARD nop"]
    write(os.path.join(outdir, "gen_all.a"), body)

    # The same forms in lower case, written without blanks, after an .org.
    body = ["        .org 0x8000", "const   .equ 0x42", "target"]
    for line in instructions():
        text = line.lower().replace(", ", ",")
        body.append(f"\t{text}")
    body += ["forward halt"]
    write(os.path.join(outdir, "gen_lower.a"), body)

    # Relative jumps at their limits, and a later .org that leaves a gap.
    body = ["        .org 0x100"] + relative_jumps()
    body += ["        .org 0x800", "        jp FWD0", "        .byte 1"]
    write(os.path.join(outdir, "gen_relative.a"), body)


if __name__ == "__main__":
    main()
