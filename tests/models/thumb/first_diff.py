#!/usr/bin/env python3
"""Explains the first difference between the model's image and the reference image.

Prints the byte address, the halfword there in both images, and the source line whose
listing record covers that address (or says which image is shorter).

Usage: first_diff.py LISTING OURS.bin REFERENCE.bin
"""
import importlib.util
import os
import sys

# The AVR comparison already finds the listing line that covers an address (in the listing's
# own address unit, here bytes); its function serves here too.
_spec = importlib.util.spec_from_file_location(
    "avr_first_diff", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "avr",
                                   "first_diff.py"))
_avr = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_avr)
covering_line = _avr.source_line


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
