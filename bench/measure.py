#!/usr/bin/env python3
"""Measures the programs that run.sh wrote and prints one table per model: valtoris-asm
against the model's reference assembler, time, peak memory, ratio and time per line, and the
growth of time with size.  Once per program, at the largest size, it also checks that both
assemblers produce the same bytes and prints a warning when they do not.  It prints figures and
never fails on them.

usage: measure.py VALTORIS-ASM ROOT WORK RUNS SIZE...

WORK holds, for every program kind K and size N, K_N.a (our syntax) and K_N.s (the reference
syntax); the 6502 sources also K_N.base, the image's first address.
"""
import os
import statistics
import subprocess
import sys
import time


class Model:
    def __init__(self, title, model, kinds, reference, assemble, link, word_order="le"):
        self.title = title
        self.model = model          # models/MODEL/MODEL.assembler
        self.kinds = kinds          # (row name, program kind) pairs
        self.reference = reference  # the name printed in the header
        self.assemble = assemble    # (source, object) -> command; the part that is timed
        self.link = link            # (object, work prefix, image) -> commands for the check
        self.word_order = word_order


RISCV = ["riscv64-linux-gnu-as", "-march=rv32i", "-mabi=ilp32", "-mno-relax"]

MODELS = [
    Model("RV32I", "rv32i", [("generated", "rv32i"), ("corpus", "rv32i-corpus")],
          "riscv64-linux-gnu-as",
          lambda src, obj: RISCV + ["-o", obj, src],
          # -e 0 only names the entry point, so that ld does not warn about _start.
          lambda obj, pre, img: [
              ["riscv64-linux-gnu-ld", "-m", "elf32lriscv", "-Ttext=0", "-e", "0",
               "-o", pre + ".elf", obj],
              ["riscv64-linux-gnu-objcopy", "-O", "binary", pre + ".elf", img]]),
    # ca65 alone is timed; ld65 only lays out the image for the byte check.
    Model("MOS 6502", "mos6502", [("generated", "mos6502")], "ca65",
          lambda src, obj: ["ca65", "-o", obj, src],
          lambda obj, pre, img: [["ld65", "-C", os.path.join(WORK, "flat.cfg"), "-o", img,
                                  obj]]),
    Model("AVR", "avr", [("generated", "avr")], "avr-as -mmcu=atmega328p",
          lambda src, obj: ["avr-as", "-mmcu=atmega328p", "-o", obj, src],
          lambda obj, pre, img: [
              ["avr-ld", "-mavr5", "-o", pre + ".elf", obj],
              ["avr-objcopy", "-O", "binary", "-j", ".text", pre + ".elf", img]]),
]


def warn(text):
    print(f"  warning: {text}")


def run_once(command):
    """Wall time (s) and peak resident set (MiB) of one run, or None (with a warning) when
    the command fails."""
    rss = os.path.join(WORK, "rss")
    start = time.perf_counter()
    # GNU time reports the peak memory of the measured program alone.
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + command,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        out = proc.stdout.decode(errors="replace").strip().splitlines()
        warn(f"{os.path.basename(command[0])} failed ({proc.returncode}) on "
             f"{os.path.basename(command[-1])}: " + " | ".join(out[:6]))
        return None
    with open(rss) as f:
        return elapsed, int(f.read().split()[-1]) / 1024


def measure(commands):
    """For each command: the median wall time and the largest peak over the runs, or None.
    The commands take turns, so that a burst of load on the shared machine falls on both
    sides of a ratio alike."""
    runs = [[] for _ in commands]
    for _ in range(RUNS):
        for i, command in enumerate(commands):
            if runs[i] is not None:
                result = run_once(command)
                runs[i] = None if result is None else runs[i] + [result]
    return [None if r is None else (statistics.median(t for t, _ in r), max(m for _, m in r))
            for r in runs]


def program(kind, size, ext):
    return os.path.join(WORK, f"{kind}_{size}{ext}")


def ours_and_reference(model, kind, size):
    definition = os.path.join(ROOT, "models", model.model, model.model + ".assembler")
    return measure([[ASM, "--definition", definition, program(kind, size, ".a")],
                    model.assemble(program(kind, size, ".s"), program(kind, size, ".o"))])


def check_bytes(model, kind, size):
    """Compares our image (from the listing) with the reference's linked image."""
    pre = program(kind, size, "")
    base = "0"
    if os.path.exists(pre + ".base"):
        with open(pre + ".base") as f:
            base = f.read().strip()
    steps = [[sys.executable, os.path.join(ROOT, "tests", "models", "common", "listing.py"),
              pre + ".e", pre + ".ours.bin", "--base", base, "--word-order", model.word_order]]
    steps += model.link(pre + ".o", pre, pre + ".ref.bin")
    for step in steps:
        proc = subprocess.run(step, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if proc.returncode != 0:
            warn(f"byte check of {kind} {size}: {os.path.basename(step[0])} failed: "
                 + proc.stdout.decode(errors="replace").strip()[:300])
            return
    with open(pre + ".ours.bin", "rb") as f:
        a = f.read()
    with open(pre + ".ref.bin", "rb") as f:
        b = f.read()
    if a == b:
        print(f"  bytes of {kind} {size}: identical to {model.reference} ({len(a)} bytes)")
        return
    n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), None)
    if n is None:
        warn(f"{kind} {size}: images differ in length: ours {len(a)}, reference {len(b)} bytes")
    else:
        warn(f"{kind} {size}: images differ from byte 0x{n:x} on: ours {a[n]:02x}, "
             f"reference {b[n]:02x}")


def growth_sizes():
    """The two sizes whose times give the growth: 30k and 60k when measured, else the ends."""
    if 30000 in SIZES and 60000 in SIZES:
        return 30000, 60000
    return SIZES[0], SIZES[-1]


def growth(times):
    a, b = growth_sizes()
    if times.get(a) and times.get(b):
        return f"{times[b] / times[a]:.2f}x"
    return "-"


def table(model, per_line):
    print(f"\n{model.title}: valtoris-asm against {model.reference} (assembling only)")
    print(f"{'program':<10} {'lines':>6} {'ours s':>8} {'ours MiB':>9} {'us/line':>8} "
          f"{'ref s':>8} {'ref MiB':>8} {'ratio':>6}")
    failed = False
    for name, kind in model.kinds:
        mine, theirs = {}, {}
        for size in SIZES:
            m, r = ours_and_reference(model, kind, size)
            if m is None:
                failed = True
                continue
            mine[size] = m[0]
            cells = f"{m[0]:>8.3f} {m[1]:>9.1f} {m[0] / size * 1e6:>8.2f}"
            if r is None:
                cells += f" {'-':>8} {'-':>8} {'-':>6}"
            else:
                theirs[size] = r[0]
                cells += f" {r[0]:>8.3f} {r[1]:>8.1f} {m[0] / r[0]:>6.2f}"
            print(f"{name:<10} {size:>6} {cells}")
        a, b = growth_sizes()
        if a != b:
            print(f"  growth of time {a} -> {b} lines ({b / a:.2f}x is linear): "
                  f"valtoris-asm {growth(mine)}, {model.reference.split()[0]} {growth(theirs)}")
        largest = SIZES[-1]
        if largest in mine:
            per_line[(model.title, name)] = mine[largest] / largest * 1e6
            check_bytes(model, kind, largest)
    return failed


def main():
    global ASM, ROOT, WORK, RUNS, SIZES
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    ASM, ROOT, WORK, RUNS = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    SIZES = sorted(int(s) for s in sys.argv[5:])
    with open(os.path.join(WORK, "flat.cfg"), "w") as f:
        f.write("MEMORY { RAM: start = $0000, size = $10000, file = %O; }\n"
                "SEGMENTS { CODE: load = RAM, type = rw; }\n")
    print(f"valtoris-asm: {ASM}")
    print(f"median of {RUNS} runs, ours and the reference in turn; our time includes loading "
          f"the definition; peak is the largest resident set of the runs")
    per_line, failed = {}, False
    for model in MODELS:
        failed |= table(model, per_line)
    base = per_line.get(("RV32I", "generated"))
    if base:
        print(f"\ntime per line at {SIZES[-1]} lines, against the generated RV32I program:")
        for (title, name), us in per_line.items():
            print(f"  {title + ' ' + name:<20} {us:>7.2f} us/line  {us / base:>5.2f}x")
    # A program that our assembler refused is a broken benchmark, not a slow figure.
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
