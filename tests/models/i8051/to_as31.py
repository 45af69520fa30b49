#!/usr/bin/env python3
"""Rewrites a program for the i8051 model into as31's syntax.

Usage: to_as31.py PROGRAM.a OUT.asm

The two assemblers read the same instructions; what differs:
  - a label stands alone in the first column here; as31 wants "label:";
  - a constant is "NAME .equ value" here and ".equ NAME, value" in as31;
  - letters outside quotes are folded to upper case here, so labels are not case-sensitive;
    as31 keeps the case of user symbols, so the rewrite folds them the same way.
Comments are dropped; strings and character constants are copied as written.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import fold, split_comment  # noqa: E402


# Character constants ('A') are quoted like strings.
QUOTES = "\"'"


def rewrite(line):
    code = fold(split_comment(line.rstrip("\n"), ";", QUOTES)[0], QUOTES).rstrip()
    if not code or code[0] in " \t":
        return code
    label, rest = (code.split(None, 1) + [""])[:2]
    rest = rest.strip()
    if rest.upper().startswith(".EQU"):
        return f"\t.EQU {label}, {rest[4:].strip()}"
    return f"{label}:\t{rest}"


def main():
    source, target = sys.argv[1:3]
    with open(source, encoding="ascii") as f, open(target, "w", encoding="ascii") as out:
        for line in f:
            out.write(rewrite(line) + "\n")


if __name__ == "__main__":
    main()
