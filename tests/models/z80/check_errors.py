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
import subprocess
import sys
import tempfile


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
    failures = 0
    cases = read_cases(cases_path)
    with tempfile.TemporaryDirectory() as work:
        for name, program, expected in cases:
            path = os.path.join(work, "case.a")
            with open(path, "w", encoding="ascii") as f:
                f.write("\n".join(program).rstrip("\n") + "\n")
            run = subprocess.run([asm, "--definition", model, path],
                                 capture_output=True, text=True)
            lines = run.stdout.split("\n")
            got = "\n".join(lines[1:]).rstrip("\n")
            want = "\n".join(expected).rstrip("\n")
            if run.returncode == 1 and got == want:
                print(f"ok   error case: {name}")
                continue
            failures += 1
            print(f"FAIL error case: {name} (exit status {run.returncode})")
            print("  expected:\n    " + want.replace("\n", "\n    "))
            print("  got:\n    " + got.replace("\n", "\n    "))
    if not cases:
        print("check_errors.py: no cases found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
