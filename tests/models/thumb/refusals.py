#!/usr/bin/env python3
"""Checks that the Thumb model refuses what GNU as refuses, each with its own message.

Every case is a short program whose last line is wrong; valtoris-asm must fail on it with
exactly the expected error for that line. A model that encoded the operand anyway (a missing
range check, a lost restriction on registers) fails here, where the byte comparison with GNU
as cannot see it: GNU as does not assemble these programs at all.

Usage: refusals.py PATH-TO-valtoris-asm PATH-TO-thumb.assembler
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import refusals  # noqa: E402

RANGE = "The number is out of range.\n    Allowed range is[{}, {}]."

# (what it shows, program lines, expected error[, its line when not the last: a label further
# down is only checked in the second pass, on the line that uses it])
CASES = [
    ("b beyond -2048", ["back    nop", "        .space 2044", "        b back"],
     "Branch target out of range (the offset must be even and lie in [-2048, 2046])."),
    ("b beyond +2046", ["        b fwd", "        .space 2050", "fwd     nop"],
     "Branch target out of range (the offset must be even and lie in [-2048, 2046]).", 1),
    ("beq beyond +254", ["        .space 2", "fwd     nop", "        .org 0x200", "        beq fwd"],
     "Branch target out of range (the offset must be even and lie in [-256, 254])."),
    ("bl beyond 4 MiB", ["start   nop", "        .org 0x400002", "        bl start"],
     "Call target out of range (the offset must be even and lie in [-4194304, 4194302])."),
    ("adds with a 3-bit field", ["        adds r0, r1, #8"],
     "The immediate must lie in 0..7 (or -7..-1) when Rd and Rn differ, and in -255..255 when they are the same."),
    ("subs beyond 255", ["        subs r0, #256"], RANGE.format(-256, 255)),
    ("movs beyond 255", ["        movs r0, #256"], RANGE.format(0, 255)),
    ("unaligned word offset", ["        ldr r0, [r1, #2]"], "The offset must be a multiple of 4 in 0..124."),
    ("word offset beyond 124", ["        str r0, [r1, #128]"], RANGE.format(0, 127)),
    ("odd halfword offset", ["        ldrh r0, [r1, #63]"], "The offset must be even and lie in 0..62."),
    ("byte offset beyond 31", ["        ldrb r0, [r1, #32]"], RANGE.format(0, 31)),
    ("sp offset beyond 1020", ["        ldr r0, [sp, #1022]"], "The offset must be a multiple of 4 in 0..1020."),
    ("stack adjustment", ["        add sp, #510"], "The stack adjustment must be a multiple of 4 in 0..508."),
    ("shift beyond 32", ["        lsrs r0, r1, #33"], "The shift must lie in 0..32."),
    ("two-field ALU op", ["        ands r0, r1, r2"],
     "This instruction has only two register fields: Rd must be the same register as Rn."),
    ("non-commuting ALU op", ["        bics r0, r1, r0"],
     "This instruction has only two register fields: Rd must be the same register as Rn."),
    ("add without s", ["        add r0, r1, r2"],
     "add without s has only two register fields: Rd must repeat one of the others."),
    ("push a high register", ["        push {r4, r8}"], "push takes r0..r7 and lr."),
    ("pop lr", ["        pop {r4, lr}"], "pop takes r0..r7 and pc."),
    ("stm with lr", ["        stmia r0!, {r1, lr}"], "ldm and stm take r0..r7."),
    ("ldm writing back its base", ["        ldm r0!, {r0, r1}"], "ldm with '!' cannot load its base register."),
    ("ldm keeping a base it does not load", ["        ldmia r2, {r0, r1}"],
     "ldm without '!' must load its base register."),
    ("register range downwards", ["        push {r7-r4}"], "A register range must go upwards."),
    ("msr from sp", ["        msr msp, sp"], "sp and pc cannot be used here."),
    ("cmp with pc", ["        cmp r8, pc"], "cmp cannot compare pc."),
    ("ldr from an unaligned label", ["        ldr r0, lit", "        nop", "        nop",
                                     "lit     .short 1"],
     "The label must be word-aligned and lie 0..1020 bytes after the word-aligned pc.", 1),
    ("ldr from a label behind", ["lit     .word 1", "        ldr r0, lit"],
     "The label must be word-aligned and lie 0..1020 bytes after the word-aligned pc."),
    ("literal pool", ["        ldr r0, =0x12345678"],
     "ldr Rt, =value needs a literal pool after the instruction, which this model cannot place. "
     "Put the value in a .word with a label and load it with ldr Rt, label."),
    ("register as a label", ["r5      nop"], "The name of label cannot be equal to register name 'r5'."),
    (".org backwards", ["        .space 8", "        .org 4"], ".org cannot move the location counter backwards."),
]


def main():
    asm, definition = sys.argv[1], sys.argv[2]
    cases = [refusals.Case(what, lines, f"Error in line {at[0] if at else len(lines)}: {message}\n")
             for what, lines, message, *at in CASES]
    return refusals.check(asm, definition, cases)


if __name__ == "__main__":
    sys.exit(main())
