#!/usr/bin/env python3
"""Explains the first difference between the model's image and the reference image.

Prints the byte address, the halfword there in both images, and the source line whose
listing record covers that address (or says which image is shorter).

Usage: first_diff.py LISTING OURS.bin REFERENCE.bin
"""
import re
import sys

RECORD = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)[ !] ([^;]*);(.*)$")


def covering_line(listing, address):
    """Line number and text of the record whose bytes (continuation lines included) hold
    address."""
    current = None
    with open(listing, encoding="utf-8", errors="replace") as f:
        for raw in f:
            m = RECORD.match(raw.rstrip("\n"))
            if m:
                row, start, words, text = m.groups()
                current = [row, text, int(start, 16), len(words.split())]
            elif raw.startswith("|") and current:
                current[3] += len(raw[1:].split())
            else:
                continue
            row, text, start, count = current
            if start <= address < start + count:
                return f"line {row}: {text.strip()}"
    return "no listing line has code at that address"


def main():
    listing, ours_path, ref_path = sys.argv[1:4]
    ours = open(ours_path, "rb").read()
    ref = open(ref_path, "rb").read()
    n = next((i for i in range(min(len(ours), len(ref))) if ours[i] != ref[i]), None)
    if n is None:
        n = min(len(ours), len(ref))
        print(f"  images agree up to byte 0x{n:X}; valtoris-asm {len(ours)} bytes, "
              f"GNU as {len(ref)} bytes")
        if len(ours) > n:
            print(f"  {covering_line(listing, n)}")
        return
    half = n & ~1
    pick = lambda image: int.from_bytes(image[half:half + 2], "little")
    print(f"  first difference at byte 0x{n:X}: halfword 0x{half:X} is "
          f"0x{pick(ours):04X} here, 0x{pick(ref):04X} in GNU as")
    print(f"  {covering_line(listing, n)}")


if __name__ == "__main__":
    main()
