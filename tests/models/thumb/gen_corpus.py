#!/usr/bin/env python3
"""Writes Thumb programs that exercise every mnemonic and operand form of the model.

Usage: gen_corpus.py OUT_DIR

Deterministic (no randomness). Writes two programs in the model's syntax; compare.sh rewrites
them for GNU as:
  forms.a       every instruction in every form, every low register in every low-register
                field, the high registers where an encoding takes them, immediates and
                offsets at both ends of their range (decimal, hexadecimal, binary), branches
                and pc-relative loads at exactly their extreme offsets, every data directive;
  far_calls.a   bl at its extreme offsets (+-4 MiB, the reach GNU as allows ARMv6-M) and
                at offsets on both sides of the halves' boundary; a 4 MiB image, mostly the
                gap left by .org.

The generator tracks the address of everything it writes, so that targets can be placed with
.org at exact distances.
"""
import importlib.util
import os
import sys

LOW = [f"r{i}" for i in range(8)]
LOW_ALIAS = ["a1", "a2", "a3", "a4", "v1", "v2", "v3", "v4"]
ANY = [f"r{i}" for i in range(16)]
ANY_ALIAS = {9: "sb", 10: "sl", 11: "fp", 12: "ip", 13: "sp", 14: "lr", 15: "pc"}


def low(i, k=0):
    return (LOW_ALIAS if k % 5 == 4 else LOW)[i % 8]


def any_reg(i, k=0):
    i %= 16
    if k % 2 == 1 and i in ANY_ALIAS:
        return ANY_ALIAS[i]
    return ANY[i]


# The RV32I generator already keeps a program with its address and writes operand lists in
# three spellings (packed, with a blank after the comma, blanks on both sides); Thumb differs
# in its comment sign and its halfword instructions.
_spec = importlib.util.spec_from_file_location(
    "rv32i_gen_corpus",
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rv32i", "gen_corpus.py"))
_rv32i = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_rv32i)
join = _rv32i.join


class Program(_rv32i.Program):
    def comment(self, text):
        self.lines.append(f"@ {text}")

    def ins(self, text, size=2):
        assert self.pc % 2 == 0, (text, self.pc)
        self.lines.append(f"        {text}")
        self.pc += size

    def write(self, path):
        with open(path, "w", encoding="ascii") as f:
            f.write("\n".join(self.lines) + "\n")


def imm(v, k):
    """An immediate in decimal, hexadecimal or binary (non-negative values only)."""
    if v < 0 or k % 3 == 0:
        return f"#{v}"
    return f"#{hex(v)}" if k % 3 == 1 else f"#{bin(v)}"


def registers_and_alu(p):
    p.comment("shifts by an immediate, movs between low registers")
    for k in range(8):
        d, m = low(k, k), low(k + 3, k + 1)
        p.ins(f"lsls {join([d, m, imm([0, 1, 15, 31][k % 4], k)], k)}")
        p.ins(f"lsrs {join([d, m, imm([1, 2, 31, 32, 0][k % 5], k)], k)}")
        p.ins(f"asrs {join([d, m, imm([32, 1, 16, 31, 0][k % 5], k)], k)}")
        p.ins(f"movs {join([d, m], k)}")

    p.comment("add and subtract: registers, 3-bit and 8-bit immediates, negative immediates")
    for k in range(8):
        d, n, m = low(k, k), low(k + 1, k + 2), low(k + 5, k)
        for op in ("adds", "subs"):
            p.ins(f"{op} {join([d, n, m], k)}")
            p.ins(f"{op} {join([d, m], k)}")
            p.ins(f"{op} {join([d, n, imm([0, 1, 6, 7][k % 4], k)], k)}")
            p.ins(f"{op} {join([d, n, ['#-1', '#-7'][k % 2]], k)}")
            p.ins(f"{op} {join([d, d, imm([0, 7, 8, 255][k % 4], k)], k)}")
            p.ins(f"{op} {join([d, imm([0, 1, 128, 255][k % 4], k + 1)], k)}")
            p.ins(f"{op} {join([d, ['#-1', '#-255', '#-128'][k % 3]], k)}")

    p.comment("movs and cmp with an 8-bit immediate")
    for k in range(8):
        p.ins(f"movs {join([low(k, k), imm([0, 1, 127, 128, 255][k % 5], k)], k)}")
        p.ins(f"cmp {join([low(k + 2, k), imm([255, 0, 128, 1][k % 4], k + 1)], k)}")

    p.comment("data processing on two low registers, and the three-register spellings")
    alu = ["ands", "eors", "lsls", "lsrs", "asrs", "adcs", "sbcs", "rors", "tst", "negs",
           "cmp", "cmn", "orrs", "muls", "bics", "mvns"]
    commutes = {"ands", "eors", "adcs", "orrs", "muls"}
    three = {"ands", "eors", "lsls", "lsrs", "asrs", "adcs", "sbcs", "rors", "orrs", "muls",
             "bics"}
    for k in range(8):
        for j, op in enumerate(alu):
            d, m = low(k + j, k), low(k + 2 * j + 1, k + 1)
            p.ins(f"{op} {join([d, m], k + j)}")
            if op in three:
                p.ins(f"{op} {join([d, d, m], k)}")
                if op in commutes:
                    p.ins(f"{op} {join([d, m, d], k + 1)}")
        p.ins(f"rsbs {join([low(k), low(k + 3), '#0'], k)}")

    p.comment("add, cmp and mov on every pair of registers (cmp refuses pc)")
    for d in range(16):
        for m in range(16):
            k = d + m
            rd, rm = any_reg(d, k), any_reg(m, k + 1)
            p.ins(f"add {join([rd, rm], k)}")
            p.ins(f"add {join([rd, rd, rm], k + 1)}")
            if 15 not in (d, m):
                p.ins(f"cmp {join([rd, rm], k)}")
            p.ins(f"mov {join([rd, rm], k + 2)}")
    p.ins("add sp, sp, r3")
    p.ins("add r3, sp, r3")
    p.ins("add r1, r2, r1")
    for m in range(15):
        p.ins(f"bx {any_reg(m, m)}")
        p.ins(f"blx {any_reg(m, m + 1)}")


def loads_and_stores(p):
    p.comment("loads and stores with a register offset")
    ops = ["str", "strh", "strb", "ldrsb", "ldr", "ldrh", "ldrb", "ldrsh"]
    for k in range(8):
        for j, op in enumerate(ops):
            t, n, m = low(k + j, k), low(k + j + 3, k + 1), low(k + 2 * j + 5, k + 2)
            p.ins(f"{op} {t}, [{join([n, m], k + j)}]")

    p.comment("immediate offsets at both ends, and no offset")
    scaled = [("str", 4), ("ldr", 4), ("strb", 1), ("ldrb", 1), ("strh", 2), ("ldrh", 2)]
    for k in range(8):
        for op, scale in scaled:
            t, n = low(k, k), low(k + 3, k + 1)
            for off in (0, scale, 31 * scale, scale * (k + 3)):
                p.ins(f"{op} {t}, [{join([n, imm(off, k)], k)}]")
            p.ins(f"{op} {t}, [{n}]")

    p.comment("sp- and pc-relative, and addresses formed from sp and pc")
    for k in range(8):
        t = low(k, k)
        for off in (0, 4, 1020, 4 * (k + 17)):
            p.ins(f"str {t}, [{join(['sp', imm(off, k)], k)}]")
            p.ins(f"ldr {t}, [{join(['sp', imm(off, k + 1)], k)}]")
            p.ins(f"ldr {t}, [{join(['pc', imm(off, k + 2)], k)}]")
            p.ins(f"add {join([t, 'sp', imm(off, k)], k)}")
            p.ins(f"add {join([t, 'pc', imm(off, k + 1)], k)}")
        p.ins(f"str {t}, [sp]")
        p.ins(f"ldr {t}, [sp]")
        p.ins(f"ldr {t}, [pc]")

    p.comment("stack adjustment")
    for k, v in enumerate([0, 4, 508, 256, -4, -508]):
        p.ins(f"add {join(['sp', 'sp', '#' + str(v)], k)}")
        p.ins(f"sub {join(['sp', 'sp', '#' + str(v)], k)}")
        p.ins(f"add {join(['sp', '#' + str(v)], k)}")
        p.ins(f"sub {join(['sp', '#' + str(v)], k)}")


def lists_and_misc(p):
    p.comment("register lists: single registers, ranges, lr and pc")
    lists = ["r0", "r7", "r0-r7", "r4, r5, r6, r7", "r0, r2, r4, r6", "r1-r3, r5",
             "r3, r1", "r0, r1, r2, r3, r4, r5, r6, r7"]
    for k, regs in enumerate(lists):
        p.ins(f"push {{{regs}}}")
        p.ins(f"pop {{{regs}}}")
        p.ins(f"push {{{regs}, lr}}")
        p.ins(f"pop {{{regs}, pc}}")
    p.ins("push {lr}")
    p.ins("pop {pc}")
    p.ins("push { r4 , lr }")
    p.ins("push {r0,r1,r2,r3,r4,r5,r6,r7,lr}")
    for k in range(8):
        n = low(k, k)
        others = [r for r in LOW if r != LOW[k]]
        mine = f"{LOW[k]}, {others[k % 7]}" if k < 7 else f"{others[0]}, {LOW[k]}"
        for op in ("stm", "stmia", "stmea"):
            p.ins(f"{op} {n}!, {{{others[(k + 2) % 7]}, {others[(k + 4) % 7]}}}")
        for op in ("ldm", "ldmia", "ldmfd"):
            p.ins(f"{op} {n}!, {{{others[k % 6]}-{others[k % 6 + 1]}}}")
            p.ins(f"{op} {n}, {{{mine}}}")

    p.comment("extend, reverse, hints, exceptions, barriers, special registers")
    for k in range(8):
        d, m = low(k, k), low(k + 5, k + 1)
        for op in ("sxth", "sxtb", "uxth", "uxtb", "rev", "rev16", "revsh"):
            p.ins(f"{op} {join([d, m], k)}")
    for op in ("nop", "yield", "wfe", "wfi", "sev", "cpsie i", "cpsid i", "bkpt"):
        p.ins(op)
    for v in (0, 1, 0x7F, 0x80, 0xFF):
        p.ins(f"bkpt {imm(v, v)}")
        p.ins(f"svc {imm(v, v + 1)}")
        p.ins(f"udf {imm(v, v + 2)}")
    for op in ("dsb", "dmb", "isb"):
        p.ins(op, 4)
        p.ins(f"{op} sy", 4)
    sysm = ["apsr", "iapsr", "eapsr", "xpsr", "ipsr", "epsr", "iepsr", "msp", "psp",
            "primask", "control"]
    for k, name in enumerate(sysm):
        p.ins(f"mrs {join([any_reg(k), name], k)}", 4)
        if name not in ("ipsr", "epsr", "iepsr"):
            p.ins(f"msr {join([name, any_reg([(k + 3) % 13, 14][k % 2])], k)}", 4)
    for name in ("apsr_nzcvq", "iapsr_nzcvq", "eapsr_nzcvq", "xpsr_nzcvq"):
        p.ins(f"msr {name}, r2", 4)


def branches(p):
    """Every branch at its extreme offsets; the pc is the instruction's address + 4."""
    p.comment("branches at both ends of their range")
    conds = ["eq", "ne", "cs", "hs", "cc", "lo", "mi", "pl", "vs", "vc", "hi", "ls", "ge",
             "lt", "gt", "le"]
    p.label("back_far")
    p.ins("nop")
    p.org(p.pc - 2 + 2048 - 4)
    p.ins("b back_far")
    # One target per condition, each 256 bytes behind its branch, and the same forward.
    first = p.pc
    for i in range(len(conds)):
        p.label(f"back{i}")
        p.ins("nop")
    p.org(first + 256 - 4)
    for i, c in enumerate(conds):
        p.ins(f"b{c} back{i}")
    first = p.pc
    for i, c in enumerate(conds):
        p.ins(f"b{c} fwd{i}")
    p.org(first + 4 + 254)
    for i in range(len(conds)):
        p.label(f"fwd{i}")
        p.ins("nop")
    for i, c in enumerate(conds):
        p.label(f"near{i}")
        p.ins(f"b{c} near{i}")
        p.ins(f"b{c} next{i}")
        p.label(f"next{i}")
        p.ins("nop")
    start = p.pc
    p.ins("b fwd_far")
    p.org(start + 4 + 2046)
    p.label("fwd_far")
    p.ins("nop")
    p.ins("bl fwd_far", 4)
    p.ins("bl call_fwd", 4)
    p.label("call_fwd")
    p.ins("nop")


def literals(p):
    """ldr Rt, label and adr at offset 0 and at 1020 bytes, from both halfwords of a word."""
    p.comment("pc-relative literals and adr")
    p.align4()
    for tag, extra in (("a", 0), ("b", 2)):
        if extra:
            p.ins("nop")
        far = {}
        for k, op in enumerate(["ldr", "adr", "ldr", "adr"]):
            if k < 2:
                p.ins(f"{op} {low(k)}, near_{tag}")
            else:
                # Read from Align(address + 4, 4); the word sits 1020 bytes beyond.
                address = ((p.pc + 4) & ~3) + 1020
                far.setdefault(address, f"far_{tag}{k}")
                p.ins(f"{op} {low(k)}, {far[address]}")
        p.align4()
        p.label(f"near_{tag}")
        p.data(".word 0x12345678", 4)
        for address, name in sorted(far.items()):
            p.org(address)
            p.lines.append(f"{name} .word -1")
            p.pc += 4


def data(p):
    p.comment("data directives")
    p.lines.append("SIZE    .equ 100")
    p.lines.append("NEG     .equ -5")
    p.lines.append("MASK    .equ 0xFF")
    p.ins("movs r0, #SIZE")
    p.ins("cmp r1, #MASK")
    p.ins("adds r2, #NEG")
    p.ins("ldr r3, [r4, #SIZE]")
    p.label("words")
    p.data(".word 0, 1, -1, 2147483647, -2147483648, 4294967295, 0xDEADBEEF, 0b101", 32)
    p.data(".word words, words+4, words-4, SIZE, back_far, fwd_far+1", 24)
    p.data(".short 0, 1, -1, 32767, -32768, 65535, 0xBEEF, SIZE", 16)
    p.data(".hword 1, 2", 4)
    p.data(".2byte 3", 2)
    p.data(".byte 0, 1, -1, 127, -128, 255, 0x7F, 0b1", 8)
    p.data(".byte 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16", 16)
    p.data('.ascii "Hello, Thumb\\n\\r\\\\\\"\\\'"', 18)
    p.data('.asciz "zero"', 5)
    p.data('.string ""', 1)
    p.data(".space 3", 3)
    p.data(".zero SIZE", 100)
    for n in (2, 4, 8, 16):
        p.data(".byte 1", 1)
        p.lines.append(f"        .balign {n}")
        p.pc += (-p.pc) % n
    p.data(".byte 2", 1)
    p.lines.append("        .align 2")
    p.pc += (-p.pc) % 4
    p.data(".short 3", 2)
    p.lines.append("        .p2align 3")
    p.pc += (-p.pc) % 8
    p.lines.append("        .align 0")
    p.org(p.pc + 6)
    p.ins("nop")
    p.align4()


def far_calls(p):
    """bl at +-4 MiB and at offsets where the halves' fields change."""
    p.comment("bl at its extreme offsets")
    calls = {}    # address of a bl -> its target label
    targets = {}  # target address -> label
    def call(at, offset, name):
        assert at not in calls and at + 4 + offset not in targets, name
        calls[at] = name
        targets[at + 4 + offset] = name
    call(4194300, -4194304, "t_min")        # back to address 0
    call(0x44, 4194302, "t_max")
    for k, offset in enumerate([0x100000, 0x200000 - 2, -0x100000, -0x200000, 0x1FFE, -0x2000,
                                0, -4, 2]):
        call(0x200000 + 0x40 * k, offset, f"t{k}")
    for at in sorted(set(calls) | set(targets)):
        if at > p.pc:
            p.org(at)
        assert at == p.pc, (at, p.pc)
        name = targets.get(at)
        if at in calls:
            text = f"bl {calls[at]}"
            if name:
                p.lines.append(f"{name} {text}")
                p.pc += 4
            else:
                p.ins(text, 4)
        else:
            p.label(name)
            p.ins("nop")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    p = Program()
    registers_and_alu(p)
    loads_and_stores(p)
    lists_and_misc(p)
    branches(p)
    literals(p)
    data(p)
    p.write(os.path.join(out, "forms.a"))

    q = Program()
    far_calls(q)
    q.write(os.path.join(out, "far_calls.a"))


if __name__ == "__main__":
    main()
