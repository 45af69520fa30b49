#!/usr/bin/env python3
"""Checks the exact messages for programs the Z80 model must refuse.

usage: check_errors.py PATH-TO-valtoris-asm MODEL CASES

CASES holds blocks of the form
    == name of the case
    program lines
    -- expect
    the exact standard output after the definition's "is ready" line
Every case must end with exit status 1 and exactly that output.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import refusals  # noqa: E402


def read_cases(path):
    cases, name, part, program, expected = [], None, None, [], []
    with open(path, encoding="ascii") as f:
        for line in f.read().split("\n"):
            if line.startswith("== "):
                if name:
                    cases.append((name, program, expected))
                name, part, program, expected = line[3:], "program", [], []
            elif line == "-- expect":
                part = "expect"
            elif part == "program":
                program.append(line)
            elif part == "expect":
                expected.append(line)
    if name:
        cases.append((name, program, expected))
    return cases


def main():
    asm, model, cases_path = sys.argv[1:4]
    cases = [refusals.Case(name, program, "\n".join(expected), whole_output=True)
             for name, program, expected in read_cases(cases_path)]
    return refusals.check(asm, model, cases)


if __name__ == "__main__":
    sys.exit(main())
