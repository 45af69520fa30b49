#!/usr/bin/env python3
"""Rewrites a program of the AVR model into GNU as syntax, for the reference assembler.

The two syntaxes differ in three places only:
  LABEL rest        -> LABEL: rest        (a label starts in the first column, no colon)
  NAME .equ value   -> .equ NAME, value   (the constant's name stands in the label column)
  .org N            -> .org 2*(N)         (the model counts program words, GNU as bytes)
Everything else (mnemonics, operands, lo8/hi8/pm, numbers, ";" comments) is passed as it is.

Usage: to_gas.py IN.a OUT.s
"""
import re
import sys

LABEL = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(.*)$")
EQU = re.compile(r"^\s+\.equ\s+(.*)$")
ORG = re.compile(r"^(\s+)\.org\s+(.*)$")


def split_comment(line):
    code, sep, comment = line.partition(";")
    return code, sep + comment


def rewrite(line):
    code, comment = split_comment(line.rstrip("\n"))
    m = LABEL.match(code)
    if m:
        name, rest = m.groups()
        equ = EQU.match(rest)
        if equ:
            return f"\t.equ {name}, {equ.group(1).strip()}{comment}"
        code = f"{name}:{rest}"
    org = ORG.match(code)
    if org:
        code = f"{org.group(1)}.org 2*({org.group(2).strip()})"
    return code + comment


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="ascii") as f:
        lines = [rewrite(line) for line in f]
    with open(dst, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
