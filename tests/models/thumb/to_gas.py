#!/usr/bin/env python3
"""Rewrites a program of the Thumb model into GNU as syntax, for the reference assembler.

The two syntaxes differ in the label column only:
  LABEL rest        -> LABEL: rest        (a label starts in the first column, no colon)
  NAME .equ value   -> .equ NAME, value   (the constant's name stands in the label column)
and GNU as is told the instruction set and syntax first (.syntax unified, .thumb). Everything
else (mnemonics, operands, directives, '@' comments) is passed as it is.

Usage: to_gas.py IN.a OUT.s
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_rewriter, rewrite_file  # noqa: E402

if __name__ == "__main__":
    # .p2align 2 at address 0 adds nothing; it lets GNU as trust word-aligned pc offsets.
    rewrite_file(sys.argv[1], sys.argv[2], gas_rewriter("@"),
                 "\t.syntax unified\n\t.thumb\n\t.text\n\t.p2align 2\n")
