#!/usr/bin/env python3
"""Checks the cases of refusals.txt: the model must refuse each program with exactly the
message given, and GNU as (with the linker) must behave as the case says.

Usage: check_refusals.py VALTORIS-ASM MODEL WORK-DIR
Prints one line per failing case and a summary; exits 1 if any case fails.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True)


def gnu_result(work, source):
    """'refuses', or 'ok' with the disassembly of what GNU as made."""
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


def main():
    asm, model, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    failures = cases = 0
    with open(os.path.join(HERE, "refusals.txt")) as table:
        for number, raw in enumerate(table, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cases += 1
            gnu, program, message = (field.strip() for field in line.split(" | ", 2))
            source = os.path.join(work, "c.a")
            with open(source, "w") as f:
                f.write(program.replace("\\n", "\n").replace("\\t", "    ") + "\n")
            ours = run([asm, "--definition", model, source], work)
            expected = message.replace("\\n", "\n")
            problems = []
            if ours.returncode != 1 or expected + "\n" not in ours.stdout:
                problems.append(f"valtoris-asm exit {ours.returncode}, said:\n{ours.stdout}")
            state, dump = gnu_result(work, source)
            if gnu == "refuses" and state != "refuses":
                problems.append("GNU as accepted it")
            made = len(re.findall(r"^ +[0-9a-f]+:\t[0-9a-f]{8} ", dump, re.M))
            if gnu == "macro" and (state != "ok" or made < 2):
                problems.append("GNU as did not expand it")
            if gnu == "accepts" and state != "ok":
                problems.append("GNU as refused it")
            if problems:
                failures += 1
                print(f"FAIL refusals.txt:{number}: {program}")
                for problem in problems:
                    print("  " + problem.replace("\n", "\n  "))
    print(f"refusals: {cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
