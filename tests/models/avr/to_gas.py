#!/usr/bin/env python3
"""Rewrites a program of the AVR model into GNU as syntax, for the reference assembler.

The two syntaxes differ in three places only:
  LABEL rest        -> LABEL: rest        (a label starts in the first column, no colon)
  NAME .equ value   -> .equ NAME, value   (the constant's name stands in the label column)
  .org N            -> .org 2*(N)         (the model counts program words, GNU as bytes)
Everything else (mnemonics, operands, lo8/hi8/pm, numbers, ";" comments) is passed as it is.

Usage: to_gas.py IN.a OUT.s
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_rewriter, rewrite_file  # noqa: E402

if __name__ == "__main__":
    rewrite_file(sys.argv[1], sys.argv[2],
                 gas_rewriter(";", r"^(\s+)\.org\s+(.*?)\s*$", r"\1.org 2*(\2)"))
