#!/usr/bin/env python3
"""Explains the first difference between the model's image and GNU as's image.

Prints the instruction word that holds the first differing byte in both images, what GNU's
disassembler reads in the reference word, and the source line whose code covers the address
(or says which image is shorter).

Usage: first_diff.py LISTING OURS.bin REFERENCE.bin REFERENCE.elf
"""
import re
import subprocess
import sys

RECORD = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)!? +([0-9A-F ]*?) *;(.*)$")


def source_line(listing, address):
    """The row and text of the listing record whose code covers address, or the last record
    that starts before it (a gap left by .align or .org belongs to the line before)."""
    best = None
    with open(listing, encoding="utf-8", errors="replace") as f:
        for raw in f:
            m = RECORD.match(raw.rstrip("\n"))
            if m and int(m.group(2), 16) <= address:
                best = f"line {m.group(1)}: {m.group(4).strip()}"
    return best or "no listing line before that address"


def gnu_disassembly(elf, address):
    dump = subprocess.run(["mipsel-linux-gnu-objdump", "-d", f"--start-address={address}",
                           f"--stop-address={address + 4}", elf],
                          capture_output=True, text=True).stdout
    lines = [l for l in dump.splitlines() if re.match(r"^ +[0-9a-f]+:\t", l)]
    return lines[0].split("\t", 2)[-1].strip() if lines else "(nothing)"


def main():
    listing, ours_path, ref_path, elf = sys.argv[1:5]
    ours = open(ours_path, "rb").read()
    ref = open(ref_path, "rb").read()
    common = min(len(ours), len(ref))
    offset = next((i for i in range(common) if ours[i] != ref[i]), common)
    if offset == common:
        shorter = "valtoris-asm" if len(ours) < len(ref) else "GNU as"
        print(f"  images agree up to byte 0x{offset:x}; the {shorter} image is shorter "
              f"({len(ours)} vs {len(ref)} bytes)")
        print(f"  {source_line(listing, offset)}")
        return
    word = offset & ~3
    pick = lambda image: int.from_bytes(image[word:word + 4].ljust(4, b"\0"), "little")
    print(f"  first difference at byte 0x{offset:x}: word 0x{word:x} is {pick(ours):08x} from "
          f"valtoris-asm, {pick(ref):08x} from GNU as ({gnu_disassembly(elf, word)})")
    print(f"  {source_line(listing, offset)}")


if __name__ == "__main__":
    main()
