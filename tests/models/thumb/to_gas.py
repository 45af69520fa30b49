#!/usr/bin/env python3
"""Rewrites a program of the Thumb model into GNU as syntax, for the reference assembler.

The two syntaxes differ in the label column only:
  LABEL rest        -> LABEL: rest        (a label starts in the first column, no colon)
  NAME .equ value   -> .equ NAME, value   (the constant's name stands in the label column)
and GNU as is told the instruction set and syntax first (.syntax unified, .thumb). Everything
else (mnemonics, operands, directives, '@' comments) is passed as it is.

Usage: to_gas.py IN.a OUT.s
"""
import re
import sys

LABEL = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(.*)$")
EQU = re.compile(r"^\s+\.equ\s+(.*)$")


def rewrite(line):
    code, sep, comment = line.rstrip("\n").partition("@")
    m = LABEL.match(code)
    if m:
        name, rest = m.groups()
        equ = EQU.match(rest)
        if equ:
            return f"\t.equ {name}, {equ.group(1).strip()}"
        code = f"{name}:{rest}"
    return code + sep + comment


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="ascii") as f:
        lines = [rewrite(line) for line in f]
    with open(dst, "w", encoding="ascii") as f:
        # .p2align 2 at address 0 adds nothing; it lets GNU as trust word-aligned pc offsets.
        f.write("\t.syntax unified\n\t.thumb\n\t.text\n\t.p2align 2\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
