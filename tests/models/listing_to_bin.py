#!/usr/bin/env python3
"""Turns a ZEVAN v3.0 listing into the binary image of its machine code.

A listing line reads: <row,macro-row><TAB>ADDRESS MARK WORD WORD ... ;source
with continuation lines "|" + blanks + WORD ... for longer code. The words of a line, left to
right and through its continuation lines, are the memory words at its address and upward.

Usage: listing_to_bin.py LISTING OUT [--base N] [--word-order le|be]
  --base N         image starts at address N (default: the lowest address with code)
  --word-order     for memory words wider than 8 bits, the byte order of each word in the
                   image (default le)
"""
import argparse
import re
import sys

HEADER_WIDTH = re.compile(r"^(\d+) ; memory word width$")
RECORD = re.compile(r"^<-?\d+,-?\d+>\t(.*)$")


def parse(path):
    width = None
    memory = {}
    last_address = None
    with open(path, encoding="utf-8", errors="replace") as listing:
        for raw in listing:
            line = raw.rstrip("\n")
            if width is None:
                m = HEADER_WIDTH.match(line)
                if m:
                    width = int(m.group(1))
                continue
            m = RECORD.match(line)
            if m:
                code = m.group(1).split(";", 1)[0]
                fields = code.split()
                if len(fields) < 2 or fields[0] in ("MB", "ME"):
                    last_address = None
                    continue
                # A directive's address carries its "!" mark right after the digits.
                address = int(fields[0].rstrip("!"), 16)
                words = fields[1:]
                for offset, word in enumerate(words):
                    memory[address + offset] = int(word, 16)
                last_address = address + len(words)
            elif line.startswith("|") and last_address is not None:
                words = line[1:].split()
                for offset, word in enumerate(words):
                    memory[last_address + offset] = int(word, 16)
                last_address += len(words)
    if width is None:
        sys.exit(f"{path}: no memory word width in the header")
    return width, memory


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("listing")
    parser.add_argument("out")
    parser.add_argument("--base", type=lambda s: int(s, 0), default=None)
    parser.add_argument("--word-order", choices=("le", "be"), default="le")
    args = parser.parse_args()

    width, memory = parse(args.listing)
    word_bytes = (width + 7) // 8
    image = bytearray()
    if memory:
        base = min(memory) if args.base is None else args.base
        end = max(memory) + 1
        for address in range(base, end):
            value = memory.get(address, 0)
            image += value.to_bytes(word_bytes, "little" if args.word_order == "le" else "big")
    with open(args.out, "wb") as out:
        out.write(image)


if __name__ == "__main__":
    main()
