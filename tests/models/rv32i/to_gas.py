#!/usr/bin/env python3
"""Rewrites a program in the RV32I model's syntax into GNU as syntax.

Only the label column and the padding of .balign differ:
  NAME .equ value     ->  .equ NAME, value
  label               ->  label:          (also when an instruction follows on the line)
  .balign N           ->  .balign N, 0    (GNU pads code sections with nops, ours with zeros)
Everything else (directives, %hi/%lo, '#' comments, numbers) is written the same way.

Usage: to_gas.py IN.a OUT.s
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_rewriter, rewrite_file  # noqa: E402

if __name__ == "__main__":
    rewrite_file(sys.argv[1], sys.argv[2],
                 gas_rewriter("#", r"^(.*\s\.balign\s+[^\s,]+)(\s*)$", r"\1, 0\2"))
