#!/usr/bin/env python3
"""Turns an Intel HEX file into a binary image from address 0; gaps read as zero bytes.

Usage: hex_to_bin.py IN.hex OUT.bin
"""
import sys


def main():
    source, target = sys.argv[1:3]
    memory = {}
    with open(source, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            if not line.startswith(":"):
                sys.exit(f"{source}:{number}: not an Intel HEX record")
            record = bytes.fromhex(line[1:])
            if sum(record) & 0xFF:
                sys.exit(f"{source}:{number}: checksum error")
            count, address, kind = record[0], int.from_bytes(record[1:3], "big"), record[3]
            if kind == 0:
                for offset, value in enumerate(record[4:4 + count]):
                    memory[address + offset] = value
            elif kind == 1:
                break
            else:
                sys.exit(f"{source}:{number}: record type {kind} is not expected from as31")
    image = bytes(memory.get(a, 0) for a in range(max(memory) + 1)) if memory else b""
    with open(target, "wb") as out:
        out.write(image)


if __name__ == "__main__":
    main()
