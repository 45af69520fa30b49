#!/usr/bin/env python3
"""Rewrites arm-none-eabi-gcc -S output into a program of the Thumb model.

The instructions stay as gcc wrote them. What changes:
  name:                 -> name in the first column (labels carry no colon)
  .L5, .LC0, .LANCHOR0  -> _L5, _LC0, _LANCHOR0 (a label must start with a letter or '_';
                           names gcc reserves for itself cannot meet a C name)
  powers.0              -> powers_0 (gcc's name for a static variable inside a function)
  .set .LANCHOR0,. + 0  -> _LANCHOR0 as a label of the current address
  .ascii "..."          -> .byte lists (gcc writes octal escapes such as \\000 and \\012)
  .p2align N,,M         -> .p2align N when M does not limit the padding
  .word f               -> .word f+1 for a function f: GNU as sets bit 0 of the address of a
                           Thumb function, and labels of the model carry no type
  section directives    -> dropped: the program is one stream of bytes from address 0, in the
                           order gcc wrote the sections
  (the end)             -> .p2align 2: GNU as rounds the size of the section up to a word
  .cpu .arch .fpu .eabi_attribute .file .syntax .code .thumb_func .global .type .size
                        -> dropped (they describe the object file, not the bytes)

Usage: from_gcc.py IN.s OUT.a
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_string_bytes  # noqa: E402

DROPPED = {".cpu", ".arch", ".fpu", ".eabi_attribute", ".file", ".syntax", ".code",
           ".thumb_func", ".global", ".globl", ".type", ".size", ".text", ".data", ".bss",
           ".section", ".ident"}
LOCAL = re.compile(r"(?<![\w.])\.(L\w+)")
NUMBERED = re.compile(r"\b([A-Za-z_]\w*)\.(\d+)\b")
LABEL = re.compile(r"^([.\w]+):\s*(.*)$")
SET_HERE = re.compile(r"^\.set\s+([.\w]+)\s*,\s*\.\s*\+\s*0$")
P2ALIGN = re.compile(r"^\.p2align\s+(\d+)\s*,\s*,\s*(\d+)$")


def local(text):
    return NUMBERED.sub(r"\1_\2", LOCAL.sub(r"_\1", text))


FUNCTION = re.compile(r"^\s*\.type\s+([.\w]+)\s*,\s*%function")
WORD = re.compile(r"^(\.word\s+)([.\w]+)$")


def rewrite(line, functions):
    code = line.split("@", 1)[0].strip() if '"' not in line else line.strip()
    if not code:
        return []
    m = LABEL.match(code)
    if m:
        return [local(m.group(1))] + rewrite(m.group(2), functions)
    word = code.split()[0]
    if word in DROPPED:
        return []
    m = SET_HERE.match(code)
    if m:
        return [local(m.group(1))]
    m = P2ALIGN.match(code)
    if m:
        n, limit = int(m.group(1)), int(m.group(2))
        assert limit >= (1 << n) - 1, code
        return [f"\t.p2align {n}"]
    if word == ".ascii":
        data = gas_string_bytes(re.match(r'^\.ascii\s+"(.*)"$', code).group(1))
        return ["\t.byte " + ", ".join(str(b) for b in data[k:k + 16])
                for k in range(0, len(data), 16)]
    m = WORD.match(code)
    if m and m.group(2) in functions:
        return [f"\t.word {local(m.group(2))}+1"]
    return ["\t" + local(code)]


def main():
    src, dst = sys.argv[1], sys.argv[2]
    out = [f"@ {src.rsplit('/', 1)[-1]}, rewritten by from_gcc.py"]
    with open(src, encoding="ascii") as f:
        lines = f.read().splitlines()
    functions = {m.group(1) for m in map(FUNCTION.match, lines) if m}
    for line in lines:
        out += rewrite(line, functions)
    out.append("\t.p2align 2")
    with open(dst, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
