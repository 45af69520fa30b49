#!/usr/bin/env python3
"""Rewrites a program in the MIPS32 model's syntax into GNU as syntax.

The two differ only in the label column, in string escapes and in the assembling mode:
  label rest          ->  label: rest          (a label starts in the first column, no colon)
  NAME .equ value     ->  .equ NAME, value     (the constant's name stands in the label column)
  "\\HH" in a string  ->  "\\ooo"              (GNU as reads a backslash and digits as octal)
and the program is put under ".set noreorder", the only mode the model knows.
Everything else (mnemonics, $ registers, %hi/%lo, numbers, '#' comments) passes unchanged.

Usage: to_gas.py IN.a OUT.s
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_rewriter, rewrite_file  # noqa: E402

STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
ESCAPE = re.compile(r"\\(?:[0-9A-Fa-f]{2}|.)")


def octal(escape):
    """\\HH becomes three octal digits; the other escapes mean the same to both assemblers."""
    text = escape.group(0)
    return "\\%03o" % int(text[1:], 16) if len(text) == 3 else text


if __name__ == "__main__":
    rewrite_file(sys.argv[1], sys.argv[2],
                 gas_rewriter("#", STRING, lambda s: ESCAPE.sub(octal, s.group(0))),
                 "\t.set noreorder\n")
