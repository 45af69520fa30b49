#!/usr/bin/env python3
"""Derives the ca65 source of a corpus program from the source this model accepts.

usage: to_ca65.py IN.a OUT.s BASEFILE

The two dialects share mnemonics, operand notation, numbers, comments and the directive
names .byte, .word and .res; the rewrite only bridges these differences:
  1. Letter case.  Our assembler folds every letter outside double-quoted strings to upper
     case before it reads a line (labels included); ca65's labels are case-sensitive.  The
     rewrite folds the same way, so LOOP and loop stay one label on both sides.
  2. Labels stand in the first column without a colon: ".feature labels_without_colons".
  3. .org.  Ours moves the location counter forward and leaves the gap empty.  ca65's .org
     only renames addresses, so the first .org stays (it gives the image's base address,
     written to BASEFILE) and every later one becomes ".res X - *, 0", a zero fill up to X.
  4. Negative bytes and words.  Ours takes -128..-1 as a byte and -32768..-1 as a word (two's
     complement); ca65 wants values of 0..255 and 0..65535 there, so "#-N" becomes "#<(-N)",
     a negative .byte item "<(-N)" and a negative .word item ".loword(-N)".
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import fold, number_value, split_comment, split_items  # noqa: E402

NUMBER = r"(?:\$[0-9A-F]+|%[01]+|[0-9]+)"


def main():
    src, dst, basefile = sys.argv[1:4]
    out = [".feature labels_without_colons"]
    base = None
    org_kept = False
    seen_code = False
    with open(src, encoding="ascii") as f:
        lines = f.read().split("\n")
    for line in lines:
        code, comment = split_comment(line, ";")
        code = fold(code)
        m = re.match(r"^(\S*)(\s+)\.ORG\s+(" + NUMBER + r")\s*$", code)
        if m:
            if base is None and not seen_code:
                base = number_value(m.group(3))
                org_kept = True
                code = f"{m.group(1)}{m.group(2)}.ORG {m.group(3)}"
            else:
                code = f"{m.group(1)}{m.group(2)}.RES {m.group(3)} - *, 0"
        else:
            m = re.match(r"^(\S*\s+)(\.BYTE|\.WORD)\s+(.*?)\s*$", code)
            if m:
                wrap = "<({})" if m.group(2) == ".BYTE" else ".LOWORD({})"
                items = []
                for item in split_items(m.group(3)):
                    s = item.strip()
                    items.append(wrap.format(s) if re.fullmatch("-" + NUMBER, s) else s)
                code = m.group(1) + m.group(2) + " " + ", ".join(items)
            else:
                code = re.sub(r"#-(" + NUMBER + r")", r"#<(-\1)", code)
            if re.match(r"^\S*\s+[A-Z.]", code) and not re.match(r"^\S*\s+=", code):
                seen_code = True
        out.append(code + comment)
    if not org_kept:
        # Code (or nothing) before the first .org: the image starts at address 0.
        out.insert(1, ".ORG 0")
        base = 0
    with open(dst, "w", encoding="ascii") as f:
        f.write("\n".join(out))
    with open(basefile, "w", encoding="ascii") as f:
        f.write(f"{base}\n")


if __name__ == "__main__":
    main()
