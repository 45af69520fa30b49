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
import re
import sys

LABEL = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(.*)$")
EQU = re.compile(r"^\s+\.equ\s+(.*)$")


def split_comment(line):
    """Code and comment; a '#' inside a double-quoted string is text."""
    in_string = False
    escaped = False
    for i, c in enumerate(line):
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "#":
            return line[:i], line[i:]
    return line, ""


STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
ESCAPE = re.compile(r"\\(?:[0-9A-Fa-f]{2}|.)")


def octal(escape):
    """\\HH becomes three octal digits; the other escapes mean the same to both assemblers."""
    text = escape.group(0)
    return "\\%03o" % int(text[1:], 16) if len(text) == 3 else text


def rewrite_strings(code):
    return STRING.sub(lambda s: ESCAPE.sub(octal, s.group(0)), code)


def rewrite(line):
    code, comment = split_comment(line.rstrip("\n"))
    m = LABEL.match(code)
    if m:
        name, rest = m.groups()
        equ = EQU.match(rest)
        if equ:
            return f"\t.equ {name}, {equ.group(1).strip()}{comment}"
        code = f"{name}:{rest}"
    return rewrite_strings(code) + comment


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="ascii") as f:
        lines = [rewrite(line) for line in f]
    with open(dst, "w", encoding="ascii") as f:
        f.write("\t.set noreorder\n" + "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
