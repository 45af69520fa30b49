#!/usr/bin/env bash
# Benchmark: assembles generated programs of 10k to 60k lines with valtoris-asm and the RV32I
# ones also with GNU as, several runs each, and prints a table of median wall times, their
# ratio, peak memory and the growth of time with size. It prints figures; it never fails on
# them.
#
# Usage: bench/run.sh [PATH/TO/valtoris-asm]
#   Without an argument a Release build of the command-line tool is made in build-bench/.
#   RUNS=N sets the runs per measurement (default 5); SIZES="10000 60000" the program sizes.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
RUNS="${RUNS:-5}"
SIZES="${SIZES:-10000 20000 30000 40000 60000}"

# Tools a new machine may lack, with the Debian packages that provide them.
need=()
command -v python3 >/dev/null || need+=(python3)
# GNU time reports the peak memory of the measured program alone.
[ -x /usr/bin/time ] || need+=(time)
command -v riscv64-linux-gnu-as >/dev/null || need+=(binutils-riscv64-linux-gnu)
if [ $# -eq 0 ]; then
    command -v cmake >/dev/null || need+=(cmake)
    command -v g++ >/dev/null || need+=(g++)
fi
if [ ${#need[@]} -gt 0 ]; then
    echo "Installing ${need[*]} ..."
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq "${need[@]}"
fi

if [ $# -ge 1 ]; then
    ASM="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
else
    # The engine alone: the editor is not needed to assemble.
    cmake -S "$ROOT" -B "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DVALTORIS_BUILD_APP=OFF \
        >/dev/null
    cmake --build "$ROOT/build-bench" --target valtoris-asm -j2 >/dev/null
    ASM="$ROOT/build-bench/bin/valtoris-asm"
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Our syntax to GNU syntax, as the RV32I model comparison rewrites it.
to_gas() {
    bash "$HERE/../tests/models/rv32i/to_gas.sh" "$1"
}

for size in $SIZES; do
    python3 "$HERE/gen_programs.py" rv32i "$size" "$WORK/rv32i_$size.a"
    to_gas "$WORK/rv32i_$size.a" > "$WORK/rv32i_$size.s"
    python3 "$HERE/gen_programs.py" mos6502 "$size" "$WORK/mos6502_$size.a"
done

python3 - "$ASM" "$ROOT" "$WORK" "$RUNS" $SIZES <<'PY'
import math, os, statistics, subprocess, sys, time

asm, root, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
sizes = [int(s) for s in sys.argv[5:]]


def measure(command):
    """Median wall time (s) and the largest peak resident set (MiB) over the runs."""
    times, peak = [], 0
    rss = os.path.join(work, "rss")
    for _ in range(runs):
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        times.append(time.perf_counter() - start)
        if proc.returncode != 0:
            sys.exit(f"{' '.join(command)} failed ({proc.returncode}):\n"
                     + proc.stderr.decode(errors="replace"))
        with open(rss) as f:
            peak = max(peak, int(f.read().split()[-1]) / 1024)
    return statistics.median(times), peak


def ours(model, size):
    definition = os.path.join(root, "models", model, model + ".assembler")
    return measure([asm, "--definition", definition, os.path.join(work, f"{model}_{size}.a")])


def gas(size):
    return measure(["riscv64-linux-gnu-as", "-march=rv32i", "-mabi=ilp32", "-mno-relax",
                    "-o", os.path.join(work, f"rv32i_{size}.o"),
                    os.path.join(work, f"rv32i_{size}.s")])


def growth(rows):
    """Exponent k in time ~ lines^k between the smallest and the largest size."""
    (n0, t0), (n1, t1) = rows[0], rows[-1]
    return math.log(t1 / t0) / math.log(n1 / n0) if n1 != n0 and t0 > 0 else float("nan")


print(f"valtoris-asm: {asm}")
print(f"median of {runs} runs; wall time includes loading the definition\n")
print("RV32I             valtoris-asm             riscv64-linux-gnu-as")
print(f"{'lines':>8} {'time s':>9} {'peak MiB':>9} {'time s':>12} {'peak MiB':>9} {'ratio':>7}")
ours_rows, gas_rows = [], []
for size in sizes:
    t, m = ours("rv32i", size)
    g, gm = gas(size)
    ours_rows.append((size, t))
    gas_rows.append((size, g))
    print(f"{size:>8} {t:>9.3f} {m:>9.1f} {g:>12.3f} {gm:>9.1f} {t / g:>7.2f}")
print(f"growth exponent {sizes[0]}->{sizes[-1]}: valtoris-asm {growth(ours_rows):.2f}, "
      f"GNU as {growth(gas_rows):.2f}")
times = dict(ours_rows)
if 30000 in times and 60000 in times:
    print(f"time(60000) / time(30000): valtoris-asm {times[60000] / times[30000]:.2f}")

print("\nMOS 6502          valtoris-asm")
print(f"{'lines':>8} {'time s':>9} {'peak MiB':>9}")
rows = []
for size in sizes:
    t, m = ours("mos6502", size)
    rows.append((size, t))
    print(f"{size:>8} {t:>9.3f} {m:>9.1f}")
print(f"growth exponent {sizes[0]}->{sizes[-1]}: valtoris-asm {growth(rows):.2f}")
PY
