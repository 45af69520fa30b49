#!/usr/bin/env python3
"""Explains the first difference between the model's image and the reference image.

Prints the byte offset, the program word address, both words and the source line of the
listing that covers that address (or says which image is shorter).

Usage: first_diff.py LISTING OURS.bin REFERENCE.bin
"""
import re
import sys

RECORD = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)[ !] ([^;]*);(.*)$")


def source_line(listing, word_address):
    """The line number and text of the listing record whose code covers word_address."""
    last = None
    with open(listing, encoding="utf-8", errors="replace") as f:
        for raw in f:
            m = RECORD.match(raw.rstrip("\n"))
            if m:
                row, address, words, text = m.groups()
                address = int(address, 16)
                last = (row, text, address, len(words.split()))
            elif raw.startswith("|") and last is not None:
                row, text, address, count = last
                last = (row, text, address, count + len(raw[1:].split()))
            else:
                continue
            row, text, address, count = last
            if address <= word_address < address + count:
                return f"line {row}: {text.strip()}"
    return "no listing line has code at that address"


def main():
    listing, ours_path, ref_path = sys.argv[1:4]
    ours = open(ours_path, "rb").read()
    ref = open(ref_path, "rb").read()
    for offset in range(min(len(ours), len(ref))):
        if ours[offset] != ref[offset]:
            break
    else:
        shorter = "model" if len(ours) < len(ref) else "reference"
        offset = min(len(ours), len(ref))
        print(f"  images agree up to byte {offset}; the {shorter} image is shorter "
              f"({len(ours)} vs {len(ref)} bytes)")
        if len(ours) > len(ref):
            print(f"  model has more code at word 0x{offset // 2:04X}: "
                  f"{source_line(listing, offset // 2)}")
        return
    word = offset // 2
    pick = lambda image: int.from_bytes(image[word * 2:word * 2 + 2], "little")
    print(f"  first difference at byte 0x{offset:04X} (word 0x{word:04X}): "
          f"model 0x{pick(ours):04X}, reference 0x{pick(ref):04X}")
    print(f"  {source_line(listing, word)}")


if __name__ == "__main__":
    main()
