#!/usr/bin/env bash
# Benchmark: assembles generated programs of 10k to 60k lines for the RV32I, 6502 and AVR
# models with valtoris-asm and with each model's reference assembler (GNU as for RISC-V, ca65,
# GNU as for AVR), several runs each, and prints per model a table of median wall times, peak
# memory, their ratio, the time per line and the growth of time with size; the RV32I table also
# has the model comparison's corpus repeated to the same sizes. Once per program it checks that
# both assemblers produce the same bytes (a difference is a warning). It prints figures; it
# never fails on them.
#
# Usage: bench/run.sh [PATH/TO/valtoris-asm]
#   Without an argument a Release build of the command-line tool is made in build-bench/.
#   RUNS=N sets the runs per measurement (default 5); SIZES="10000 60000" the program sizes.
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../scripts/setup.sh"
RUNS="${RUNS:-5}"
SIZES="${SIZES:-10000 20000 30000 40000 60000}"

# The reference assemblers, and GNU time, which reports the peak memory of the measured
# program alone.
tools=(python3 time binutils-riscv64-linux-gnu binutils-avr cc65)
[ $# -eq 0 ] && tools+=(cmake g++)
install_missing "${tools[@]}"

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

# Each program also in its reference assembler's syntax, by the model comparisons' rewrites.
MODELS="$ROOT/tests/models"
for size in $SIZES; do
    for kind in rv32i rv32i-corpus mos6502 avr; do
        python3 "$HERE/gen_programs.py" "$kind" "$size" "$WORK/${kind}_$size.a"
    done
    for kind in rv32i rv32i-corpus; do
        python3 "$MODELS/rv32i/to_gas.py" "$WORK/${kind}_$size.a" "$WORK/${kind}_$size.s"
    done
    python3 "$MODELS/mos6502/to_ca65.py" "$WORK/mos6502_$size.a" "$WORK/mos6502_$size.s" \
        "$WORK/mos6502_$size.base"
    python3 "$MODELS/avr/to_gas.py" "$WORK/avr_$size.a" "$WORK/avr_$size.s"
done

python3 "$HERE/measure.py" "$ASM" "$ROOT" "$WORK" "$RUNS" $SIZES
