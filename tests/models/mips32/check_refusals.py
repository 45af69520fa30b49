#!/usr/bin/env python3
"""Checks the cases of refusals.txt: the model must refuse each program with exactly the
message given, and GNU as (with the linker) must behave as the case says.

Usage: check_refusals.py VALTORIS-ASM MODEL
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import refusals  # noqa: E402


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True)


def gnu_result(source):
    """'refuses', or 'ok' with the disassembly of what GNU as made."""
    work = os.path.dirname(source)
    subprocess.run([sys.executable, os.path.join(HERE, "to_gas.py"), source, "c.s"], cwd=work,
                   check=True)
    steps = [["mipsel-linux-gnu-as", "-march=mips32", "-mno-pdr", "-mno-fix-loongson3-llsc",
              "-o", "c.o", "c.s"],
             ["mipsel-linux-gnu-ld", "-m", "elf32ltsmip", "-Ttext=0", "-e", "0", "-o", "c.elf", "c.o"]]
    for step in steps:
        if run(step, work).returncode != 0:
            return "refuses", ""
    dump = run(["mipsel-linux-gnu-objdump", "-d", "c.elf"], work).stdout
    return "ok", dump


def gnu_problem(expected):
    """The check of GNU as's answer for a case whose GNU column says expected."""
    def problem(case, source):
        state, dump = gnu_result(source)
        made = len(re.findall(r"^ +[0-9a-f]+:\t[0-9a-f]{8} ", dump, re.M))
        if expected[case.name] == "refuses" and state != "refuses":
            return "GNU as accepted it"
        if expected[case.name] == "macro" and (state != "ok" or made < 2):
            return "GNU as did not expand it"
        if expected[case.name] == "accepts" and state != "ok":
            return "GNU as refused it"
        return None
    return problem


def main():
    asm, model = sys.argv[1:3]
    cases, gnu = [], {}
    with open(os.path.join(HERE, "refusals.txt")) as table:
        for number, raw in enumerate(table, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            verdict, program, message = (field.strip() for field in line.split(" | ", 2))
            name = f"refusals.txt:{number}: {program}"
            gnu[name] = verdict
            cases.append(refusals.Case(name, program.replace("\\t", "    ").split("\\n"),
                                       message.replace("\\n", "\n") + "\n"))
    return refusals.check(asm, model, cases, gnu_problem(gnu))


if __name__ == "__main__":
    sys.exit(main())
