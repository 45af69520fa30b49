#!/usr/bin/env python3
"""Derives the z80asm source of a program from the source this model accepts.

usage: to_z80asm.py IN.a OUT.asm BASEFILE

The mnemonics, registers and operand notation are shared; the rewrite bridges these
differences:
  1. Letter case.  Ours folds every letter outside double-quoted strings to upper case
     (labels included); z80asm's labels are case-sensitive.  The rewrite folds the same way.
  2. Labels: ours stand in the first column without a colon, z80asm wants "LABEL:".
  3. Directives: ".equ" becomes "equ", ".byte" "defb", ".word" "defw", ".ds" "defs".
  4. .org.  z80asm's org only renames addresses and writes no gap, so the first .org stays
     (its address, written to BASEFILE, is where the image starts) and every later one
     becomes "defs X-$", a zero fill up to X.
  5. Strings in .byte lists become their byte values: the escapes differ (ours take \\HH in
     hexadecimal, z80asm reads \\nnn in octal).
  6. z80asm reads the prefix 0x only in lower case, which the folding of step 1 undid.
  7. LOW(x) and HIGH(x) become "255 & x" and "255 & x >> 8" (not led by a parenthesis, which
     z80asm would read as a memory operand).
  8. (IX) and (IY) without a displacement become (IX+0) and (IY+0): z80asm crashes on the
     short form (JP (IX) keeps it: that is a different instruction).
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import fold, number_value, split_comment, split_items  # noqa: E402

ESCAPES = {"n": 10, "r": 13, "\\": 92, '"': 34, "'": 39}


def string_bytes(literal):
    """The byte values of a double-quoted string with this model's escapes."""
    body, values, i = literal[1:-1], [], 0
    while i < len(body):
        ch = body[i]
        if ch == "\\":
            nxt = body[i + 1]
            if nxt in ESCAPES:
                values.append(ESCAPES[nxt])
                i += 2
            elif nxt == "0" and i + 2 == len(body):
                values.append(0)
                i += 2
            else:
                values.append(int(body[i + 1:i + 3], 16))
                i += 3
        else:
            values.append(ord(ch))
            i += 1
    return values


def rewrite_operands(mnemonic, operands):
    operands = re.sub(r"LOW\(([^()]*)\)", r"255 & \1", operands)
    operands = re.sub(r"HIGH\(([^()]*)\)", r"255 & \1 >> 8", operands)
    if mnemonic != "JP":
        operands = re.sub(r"\(\s*(I[XY])\s*\)", r"(\1+0)", operands)
    return operands


def main():
    src, dst, basefile = sys.argv[1:4]
    out = []
    base = None
    seen_code = False
    with open(src, encoding="ascii") as f:
        lines = f.read().split("\n")
    for line in lines:
        code = fold(split_comment(line, ";")[0]).rstrip()
        m = re.match(r"^(\S*)\s*(.*)$", code)
        label, rest = m.group(1), m.group(2)
        parts = rest.split(None, 1)
        mnemonic = parts[0] if parts else ""
        operands = parts[1] if len(parts) > 1 else ""
        if mnemonic == ".EQU":
            out.append(f"{label}: EQU {operands}")
            continue
        if mnemonic == ".ORG":
            if base is None and not seen_code:
                base = number_value(operands)
                out.append(f" ORG {operands}")
            else:
                out.append(f" DEFS {operands}-$")
            if label:
                out.append(f"{label}:")
            continue
        text = f"{label}:" if label else ""
        if mnemonic == ".BYTE":
            items = []
            for item in split_items(operands):
                if item.startswith('"'):
                    items += [str(v) for v in string_bytes(item)]
                else:
                    items.append(rewrite_operands(mnemonic, item))
            text += " DEFB " + ", ".join(items)
        elif mnemonic == ".WORD":
            text += " DEFW " + operands
        elif mnemonic == ".DS":
            text += " DEFS " + operands
        elif mnemonic:
            text += f" {mnemonic} {rewrite_operands(mnemonic, operands)}"
        if mnemonic:
            seen_code = True
        out.append(text)
    if base is None:
        base = 0
    with open(dst, "w", encoding="ascii") as f:
        # No string is left (step 5), so the hexadecimal prefix can be lowered everywhere.
        f.write(re.sub(r"\b0X(?=[0-9A-F])", "0x", "\n".join(out)) + "\n")
    with open(basefile, "w", encoding="ascii") as f:
        f.write(f"{base}\n")


if __name__ == "__main__":
    main()
