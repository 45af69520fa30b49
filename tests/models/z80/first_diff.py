#!/usr/bin/env python3
"""Explains the first difference between the model's image and the reference image: the
address, both bytes and the source line of the listing that holds that address (or which
image is shorter).

usage: first_diff.py LISTING OURS.bin REFERENCE.bin BASE
"""
import re
import sys

RECORD = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)[ !] ([^;]*);(.*)$")


def source_line(listing, address):
    """The line number and text of the listing record whose code covers address."""
    last = None
    with open(listing, encoding="utf-8", errors="replace") as f:
        for raw in f:
            m = RECORD.match(raw.rstrip("\n"))
            if m:
                row, start, words, text = m.groups()
                last = (row, text, int(start, 16), len(words.split()))
            elif raw.startswith("|") and last is not None:
                row, text, start, count = last
                last = (row, text, start, count + len(raw[1:].split()))
            else:
                continue
            row, text, start, count = last
            if start <= address < start + count:
                return f"line {row}: {text.strip()}"
    return "no listing line has code at that address"


def main():
    listing, ours_path, ref_path, base = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    ours = open(ours_path, "rb").read()
    ref = open(ref_path, "rb").read()
    for offset in range(min(len(ours), len(ref))):
        if ours[offset] != ref[offset]:
            print(f"  first difference at 0x{base + offset:04X}: "
                  f"model {ours[offset]:02X}, z80asm {ref[offset]:02X}")
            print(f"  {source_line(listing, base + offset)}")
            return
    offset = min(len(ours), len(ref))
    shorter = "model" if len(ours) < len(ref) else "z80asm"
    print(f"  images agree up to 0x{base + offset:04X}; the {shorter} image is shorter "
          f"({len(ours)} vs {len(ref)} bytes)")
    if len(ours) > len(ref):
        print(f"  model has more code at 0x{base + offset:04X}: "
              f"{source_line(listing, base + offset)}")


if __name__ == "__main__":
    main()
