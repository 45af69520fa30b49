#!/usr/bin/env python3
"""Explains the first difference between the model's image and the reference image: the
address, both bytes and the source line of the listing that holds that address (or which
image is shorter).

usage: first_diff.py LISTING OURS.bin REFERENCE.bin BASE
"""
import os
import sys

# The AVR comparison's helper finds the listing line that covers an address in memory words;
# here a memory word is a byte, so it serves unchanged.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "avr"))
from first_diff import source_line  # noqa: E402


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
