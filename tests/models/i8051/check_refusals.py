#!/usr/bin/env python3
"""Checks the lines of errors.txt: this model and as31 must both refuse each, and the model
must print the message given.

Usage: check_refusals.py VALTORIS-ASM MODEL
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import refusals  # noqa: E402

# Every line is assembled after these, which give it names and a place to jump to.
PROLOGUE = ["NEAR    .equ 0x30", "BIG     .equ 0x1234", "        .org 0x100", "HOME    nop"]


def as31_accepts(case, source):
    work = os.path.dirname(source)
    subprocess.run([sys.executable, os.path.join(HERE, "to_as31.py"), source, "case.asm"],
                   cwd=work, check=True)
    run = subprocess.run(["as31", "-Fhex", "case.asm"], cwd=work, capture_output=True)
    return "as31 accepts it" if run.returncode == 0 else None


def main():
    asm, model = sys.argv[1:3]
    cases = []
    with open(os.path.join(HERE, "errors.txt"), encoding="ascii") as table:
        for raw in table:
            line, _, expected = raw.rstrip("\n").partition("\t")
            if line.strip() and not line.startswith("#"):
                cases.append(refusals.Case(line.strip(), PROLOGUE + [line], expected))
    return refusals.check(asm, model, cases, as31_accepts)


if __name__ == "__main__":
    sys.exit(main())
