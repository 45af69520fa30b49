#!/usr/bin/env python3
"""Writes the generated part of the 8051 corpus. The output is the same on every run.

usage: gen_corpus.py OUTDIR

  gen_modes.a   every mnemonic with every operand form: each register, each SFR and named
                bit, every bit-addressable SFR.n, byte.n at the ends of 0x20..0x2F, direct
                and bit addresses and immediates at their limits, labels defined before and
                after their use, spacing variants
  gen_jumps.a   every relative jump at offsets +127 and -128, AJMP/ACALL at the edges of a
                2 KiB page, LJMP/LCALL to 0 and 0xFFFF
  gen_data.a    .byte and .word with every list length, boundary values, strings, .skip
"""
import os
import sys

ALU = ["ADD", "ADDC", "ORL", "ANL", "XRL", "SUBB"]
LOGIC = ["ORL", "ANL", "XRL"]
ACC_ONLY = ["RR", "RRC", "RL", "RLC", "SWAP", "DA", "CLR", "CPL", "INC", "DEC"]
BIT_OPS = ["CPL", "CLR", "SETB"]
SFRS = ["P0", "SP", "DPL", "DPH", "PCON", "TCON", "TMOD", "TL0", "TL1", "TH0", "TH1", "P1",
        "SCON", "SBUF", "P2", "IE", "P3", "IP", "T2CON", "RCAP2L", "RCAP2H", "TL2", "TH2",
        "PSW", "ACC", "B"]
BIT_SFRS = ["P0", "TCON", "P1", "SCON", "P2", "IE", "P3", "IP", "T2CON", "PSW", "ACC", "B"]
# F1 is left out: the reference assembler does not define it.
NAMED_BITS = ["IT0", "IE0", "IT1", "IE1", "TR0", "TF0", "TR1", "TF1", "RI", "TI", "RB8", "TB8",
              "REN", "SM2", "SM1", "SM0", "EX0", "ET0", "EX1", "ET1", "ES", "ET2", "EA", "RXD",
              "TXD", "INT0", "INT1", "T0", "T1", "WR", "RD", "PX0", "PT0", "PX1", "PT1", "PS",
              "PT2", "RL2", "TR2", "EXEN2", "TCLK", "RCLK", "EXF2", "TF2", "OV", "RS0", "RS1",
              "F0", "AC", "CY", "P"]

# Direct addresses: both ends of internal RAM and of the SFR space, in every base; BD is a
# constant defined before its use, FD one defined after it (a forward reference).
DIRECT = ["0", "127", "128", "255", "0x00", "0x7F", "0x80", "0xff", "0b11111111", "BD", "FD",
          "BD+1", "BD - 0x45", "FD+0x81", "C2"]
# Bit addresses: the byte.n forms at both ends of the bit-addressable RAM, plain numbers at the
# limits, bit constants before and after use, and a byte constant with .n.
BITS = ["0x20.0", "0x2F.7", "32.1", "0x80.0", "0xF8.7", "0", "127", "128", "255", "0xFF",
        "BB", "FB", "BR.3", "FR.5"]
# Immediates: the limits of a byte in every base, characters, and constants.
IMM = ["0", "1", "127", "128", "255", "-1", "-127", "0x00", "0xFF", "0X7f", "0b0",
       "0b10000000", "'A'", "'z'", "' '", "';'", "'\\n'", "BD", "FD", "NEG", "NEG-126",
       "FD + 0x81", "BD-0x45"]
IMM16 = ["0", "65535", "0xFFFF", "0x1234", "-1", "-32767", "255", "256", "BD", "FD",
         "START", "FAR", "'q'", "START+1", "FAR - 0xBEEF", "FAR+0x4110", "NEG-32766"]


def spell(word, k):
    """Upper, lower and mixed case in turn, so that case folding is exercised."""
    return [word, word.lower(), word.capitalize()][k % 3]


class Program:
    def __init__(self, title):
        self.lines = [f"; {title}"]
        self.k = 0

    def label(self, name, text=""):
        self.lines.append(f"{name:<8}{text}".rstrip())

    def add(self, mnemonic, operands=""):
        text = spell(mnemonic, self.k)
        if operands:
            text += " " + operands
        self.lines.append("        " + text)
        self.k += 1

    def write(self, path):
        with open(path, "w", encoding="ascii") as out:
            out.write("\n".join(self.lines) + "\n")


def modes_program():
    p = Program("every mnemonic with every operand form")
    p.label("BD", ".equ 0x45")
    p.label("BB", ".equ 0x2B")
    p.label("BR", ".equ 0x2E")
    p.label("NEG", ".equ -1")
    p.label("C2", ".equ BD + 3")
    p.label("", ".org 0")
    p.label("START")

    p.add("NOP")
    p.add("RET")
    p.add("RETI")
    for m in ACC_ONLY:
        p.add(m, "A")
    p.add("MUL", "AB")
    p.add("DIV", "AB")

    for m in ALU:
        for v in IMM:
            p.add(m, f"A, #{v}")
        for i in range(2):
            p.add(m, f"A, @R{i}")
        for n in range(8):
            p.add(m, f"A, R{n}")
        for d in DIRECT + SFRS:
            p.add(m, f"A, {d}")
    for m in LOGIC:
        for d in DIRECT + ["P1", "PSW"]:
            p.add(m, f"{d}, A")
            p.add(m, f"{d}, #0x5A")
        p.add(m, "0x30, #0")
        p.add(m, "0x30, #255")
    for m in ["ANL", "ORL"]:
        for b in BITS + ["ACC.7"]:
            p.add(m, f"C, {b}")
            p.add(m, f"C, /{b}")

    for m in ["INC", "DEC"]:
        for i in range(2):
            p.add(m, f"@R{i}")
        for n in range(8):
            p.add(m, f"R{n}")
        for d in DIRECT + ["ACC", "B", "SP"]:
            p.add(m, d)
    p.add("INC", "DPTR")

    for m in BIT_OPS:
        p.add(m, "C")
        for b in BITS + NAMED_BITS:
            p.add(m, b)
    for s in BIT_SFRS:
        for n in range(8):
            p.add("SETB", f"{s}.{n}")
        p.add("CLR", f"{s}.{len(s) % 8}")
        p.add("CPL", f"{s}.{(len(s) + 3) % 8}")

    # MOV in every form.
    for v in IMM:
        p.add("MOV", f"A,#{v}")
    for i in range(2):
        p.add("MOV", f"A, @R{i}")
    for n in range(8):
        p.add("MOV", f"A, R{n}")
    for d in DIRECT + SFRS:
        p.add("MOV", f"A, {d}")
    for n in range(8):
        p.add("MOV", f"R{n}, #{IMM[n % len(IMM)]}")
        p.add("MOV", f"R{n}, A")
        p.add("MOV", f"R{n}, {DIRECT[n % len(DIRECT)]}")
        p.add("MOV", f"{DIRECT[(n + 3) % len(DIRECT)]}, R{n}")
    for i in range(2):
        for v in ["0", "255", "-1", "'x'", "BD"]:
            p.add("MOV", f"@R{i}, #{v}")
        p.add("MOV", f"@R{i}, A")
        for d in ["0", "255", "SBUF", "FD"]:
            p.add("MOV", f"@R{i}, {d}")
            p.add("MOV", f"{d}, @R{i}")
    for v in IMM16:
        p.add("MOV", f"DPTR, #{v}")
    for b in BITS + ["P3.7", "CY", "P"]:
        p.add("MOV", f"C, {b}")
        p.add("MOV", f"{b}, C")
    for d in DIRECT + ["SP", "IE"]:
        p.add("MOV", f"{d}, #{IMM[len(d) % len(IMM)]}")
        p.add("MOV", f"{d}, A")
    for src, dst in [("0", "255"), ("255", "0"), ("0x30", "0x40"), ("ACC", "B"),
                     ("BD", "FD"), ("FD", "SP"), ("P1", "P2")]:
        p.add("MOV", f"{dst}, {src}")

    for text in ["A, @A+DPTR", "A, @A + DPTR", "A,@DPTR+A", "A, @A+PC", "A, @PC + A"]:
        p.add("MOVC", text)
    p.add("MOVX", "A, @DPTR")
    p.add("MOVX", "@DPTR, A")
    for i in range(2):
        p.add("MOVX", f"A, @R{i}")
        p.add("MOVX", f"@R{i}, A")
        p.add("XCH", f"A, @R{i}")
        p.add("XCHD", f"A, @R{i}")
    for n in range(8):
        p.add("XCH", f"A, R{n}")
    for d in DIRECT + ["ACC", "DPH"]:
        p.add("XCH", f"A, {d}")
        p.add("PUSH", d)
        p.add("POP", d)

    p.add("JMP", "@A+DPTR")
    p.add("JMP", "@A + DPTR")
    p.add("JMP", "@DPTR+A")

    # Operands written tightly and loosely.
    p.add("MOV", "A,#1")
    p.add("MOV", "A ,#1")
    p.add("ADD", "A , R1")
    p.add("ANL", "C,/ACC.0")
    p.label("NEAR")
    p.add("CJNE", "A,#0,NEAR")

    p.label("FD", ".equ 0x7E")
    p.label("FB", ".equ 0x55")
    p.label("FR", ".equ 0xB8")
    p.label("FAR", ".equ 0xBEEF")
    return p


def jumps_program():
    """Relative jumps at both limits; the .skip blocks fill the distance exactly."""
    p = Program("relative jumps at their limits, absolute jumps at page edges")
    forms = [("SJMP", "", 2), ("JC", "", 2), ("JNC", "", 2), ("JZ", "", 2), ("JNZ", "", 2),
             ("DJNZ", "R0, ", 2), ("DJNZ", "R7, ", 2), ("DJNZ", "0x30, ", 3),
             ("JB", "ACC.0, ", 3), ("JNB", "0x20.0, ", 3), ("JBC", "TF1, ", 3),
             ("CJNE", "A, #1, ", 3), ("CJNE", "A, 0x40, ", 3), ("CJNE", "@R1, #255, ", 3),
             ("CJNE", "R3, #'c', ", 3)]
    p.label("", ".org 0")
    for k, (m, prefix, length) in enumerate(forms):
        back, ahead = f"BACK{k}", f"AHEAD{k}"
        # Backward: the target lies 128 bytes before the end of the jump.
        p.label(back, f".skip {128 - length}")
        p.add(m, prefix + back)
        # Forward: 127 bytes between the end of the jump and the target.
        p.add(m, prefix + ahead)
        p.label("", ".skip 127")
        p.label(ahead, "nop")
        # Short distances both ways, and a jump to itself.
        p.add(m, prefix + ahead)
        p.label(f"SELF{k}", "")
        p.add(m, prefix + f"SELF{k}")

    # AJMP/ACALL: the page is that of the address after the instruction. At 0x27FE the
    # instruction ends at 0x2800, so its page is 0x2800..0x2FFF.
    p.label("", ".org 0x27F0")
    p.label("PAGE0")
    p.add("AJMP", "PAGE0")
    p.add("ACALL", "0x2000")
    p.add("AJMP", "0x27FF")
    p.label("", ".org 0x27FE")
    p.add("AJMP", "0x2FFF")
    p.label("PAGE1")
    p.add("ACALL", "PAGE1")
    p.add("AJMP", "0x2800")
    p.add("ACALL", "0x2FFF")
    p.label("", ".org 0x2FFC")
    p.add("AJMP", "0x2800")
    p.add("ACALL", "0x3000")
    p.label("PAGE2", "nop")
    p.add("AJMP", "0x37FF")
    for target in ["0", "65535", "0xFFFF", "PAGE2", "LAST", "0x1234"]:
        p.add("LJMP", target)
        p.add("LCALL", target)
    # The 2 KiB page reached from the top of the address space.
    p.label("", ".org 0xF800")
    p.add("AJMP", "0xFFFF")
    p.add("ACALL", "0xF800")
    p.label("LAST", "ret")
    return p


def data_program():
    p = Program(".byte, .word and .skip")
    p.label("", ".org 0x100")
    items = ["0", "255", "-1", "-127", "0x80", "0b1", "'a'", "'\\''", "\"str\"", "LOW",
             "'\\\\'", "\"\"", "127", "SMALL", "\"a;b\"", "LOW+1"]
    for n in range(1, 17):
        p.label(f"BY{n}", ".byte " + ", ".join(items[:n]))
    words = ["0", "65535", "-1", "-32767", "0x1234", "BY1", "HERE", "'W'", "256", "0b1",
             "0xFFFF", "HERE-1", "BY1 + 2", "BY16", "LOW+0xFFBD", "2"]
    for n in range(1, 17):
        p.label(f"WO{n}", ".word " + ", ".join(words[:n]))
    p.label("HERE", ".byte \"Hello, world!\\r\\n\", 0")
    p.label("", ".byte \"quote \\\" and backslash \\\\\"")
    p.label("GAP", ".skip 5")
    p.label("", ".skip 0")
    p.label("", ".org 0x400")
    p.label("LOW", ".equ 0x42")
    p.label("SMALL", ".equ 200")
    p.label("ORG2", ".word ORG2")
    p.label("", ".end")
    return p


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    modes_program().write(os.path.join(out, "gen_modes.a"))
    jumps_program().write(os.path.join(out, "gen_jumps.a"))
    data_program().write(os.path.join(out, "gen_data.a"))


if __name__ == "__main__":
    main()
