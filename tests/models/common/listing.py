#!/usr/bin/env python3
"""Reads the machine code of a ZEVAN v3.0 listing, and writes it as a binary image.

A listing line reads: <row,macro-row><TAB>ADDRESS MARK WORD WORD ... ;source
with continuation lines "|" + blanks + WORD ... for longer code. The words of a line, left to
right and through its continuation lines, are the memory words at its address and upward.

Usage: listing.py LISTING OUT [--base N] [--word-order le|be]
  --base N         image starts at address N (default: the lowest address with code)
  --word-order     for memory words wider than 8 bits, the byte order of each word in the
                   image (default le)
"""
import argparse
import re
import sys

HEADER_WIDTH = re.compile(r"^(\d+) ; memory word width$")
RECORD = re.compile(r"^<(-?\d+),-?\d+>\t(.*)$")
ADDRESS = re.compile(r"[0-9A-Fa-f]+!?")


class Record:
    """One listing line with an address: its row, its source text and its memory words
    (those of its continuation lines included)."""

    def __init__(self, row, address, words, text):
        self.row, self.address, self.words, self.text = row, address, words, text


def read(path):
    """The memory word width and the records with an address, in listing order."""
    width = None
    records = []
    current = None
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
                code, _, text = m.group(2).partition(";")
                fields = code.split()
                current = None
                # Lines without code and the macro begin and end markers carry no address; a
                # directive's address carries its "!" mark right after the digits.
                if not fields or not ADDRESS.fullmatch(fields[0]):
                    continue
                address = int(fields[0].rstrip("!"), 16)
                current = Record(int(m.group(1)), address, [int(w, 16) for w in fields[1:]],
                                 text)
                records.append(current)
            elif line.startswith("|") and current is not None and current.words:
                current.words += [int(w, 16) for w in line[1:].split()]
    if width is None:
        sys.exit(f"{path}: no memory word width in the header")
    return width, records


def parse(path):
    """The memory word width and the memory: {word address: value}."""
    width, records = read(path)
    memory = {}
    for record in records:
        for offset, word in enumerate(record.words):
            memory[record.address + offset] = word
    return width, memory


def image(memory, width, base=None, word_order="le"):
    """The bytes from base (default: the lowest address) to the highest address with code;
    gaps read as zero words."""
    if not memory:
        return b""
    word_bytes = (width + 7) // 8
    order = "little" if word_order == "le" else "big"
    start = min(memory) if base is None else base
    return b"".join(memory.get(address, 0).to_bytes(word_bytes, order)
                    for address in range(start, max(memory) + 1))


def source_line(records, address):
    """The row and text of the line whose code holds the word at address, or else of the last
    line that starts before it (a gap left by an alignment or .org belongs to that line)."""
    before = None
    for record in records:
        if record.address <= address < record.address + len(record.words):
            return f"line {record.row}: {record.text.strip()}"
        if record.address <= address:
            before = record
    if before is None:
        return "no listing line at or before that address"
    return f"line {before.row}: {before.text.strip()}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("listing")
    parser.add_argument("out")
    parser.add_argument("--base", type=lambda s: int(s, 0), default=None)
    parser.add_argument("--word-order", choices=("le", "be"), default="le")
    args = parser.parse_args()

    width, memory = parse(args.listing)
    with open(args.out, "wb") as out:
        out.write(image(memory, width, args.base, args.word_order))


if __name__ == "__main__":
    main()
