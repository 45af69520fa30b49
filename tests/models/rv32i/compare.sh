#!/usr/bin/env bash
# Assembles every RV32I corpus program with valtoris-asm and with GNU as, and compares the
# binary images byte for byte.
#
# Usage: compare.sh PATH/TO/valtoris-asm
#
# Programs: tests/models/rv32i/corpus/*.a, the program that gen_corpus.py writes (every
# mnemonic and operand form, boundary immediates and branch/jump offsets at both limits), and
# the example in examples/rv32i, assembled with the definition beside it as the editor would
# (a one-line include of the model, resolved under the models folder beside valtoris-asm).
#
# Our side: valtoris-asm writes the listing PROGRAM.e, listing_to_bin.py turns it into the
# image from address 0.
# Reference side: the program is rewritten for GNU as (rules in to_gas.sh), assembled with
# -march=rv32i -mabi=ilp32 -mno-relax, linked at address 0 and dumped with objcopy.
set -uo pipefail

ASM="${1:?usage: compare.sh PATH/TO/valtoris-asm}"
ASM="$(cd "$(dirname "$ASM")" && pwd)/$(basename "$ASM")"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
DEFINITION="$ROOT/models/rv32i/rv32i.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

for tool in riscv64-linux-gnu-as riscv64-linux-gnu-ld riscv64-linux-gnu-objcopy python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool (package binutils-riscv64-linux-gnu / python3)"
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Our syntax to GNU syntax (to_gas.sh). GNU as also rounds the size of .text up to the
# section's alignment (4, or the largest .balign), so every program ends on that boundary.
to_gas() {
    bash "$(dirname "${BASH_SOURCE[0]}")/to_gas.sh" "$1"
}

# Prints the first differing byte with the source line that produced it.
explain() {
    python3 - "$@" <<'PY'
import re, sys
listing, ours, ref = sys.argv[1:4]
a, b = open(ours, "rb").read(), open(ref, "rb").read()
n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
if n < min(len(a), len(b)):
    print(f"  first difference at address 0x{n:x}: valtoris-asm {a[n]:02x}, GNU as {b[n]:02x}")
else:
    print(f"  images differ in length: valtoris-asm {len(a)} bytes, GNU as {len(b)} bytes")
record = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)!? +([0-9A-F ]*?) *;(.*)$")
best = None
for line in open(listing, encoding="utf-8", errors="replace"):
    m = record.match(line.rstrip("\n"))
    if m and int(m.group(2), 16) <= n:
        best = (int(m.group(2), 16), m.group(1), m.group(4))
if best:
    print(f"  source line {best[1]} (at 0x{best[0]:x}): {best[2].strip()}")
PY
}

failed=0
EXAMPLES="$ROOT/examples/rv32i"

python3 "$HERE/gen_corpus.py" "$WORK/generated.a" || { echo "gen_corpus.py failed"; exit 1; }
cp "$HERE"/corpus/*.a "$WORK"/
mkdir "$WORK/example"
cp "$EXAMPLES"/*.a "$EXAMPLES/rv32i.assembler" "$WORK/example/"

count=0
for program in "$WORK"/*.a "$WORK"/example/*.a; do
    name="$(basename "$program" .a)"
    count=$((count + 1))
    definition=(--definition "$DEFINITION")
    [ "$(dirname "$program")" = "$WORK/example" ] && definition=()

    if ! "$ASM" "${definition[@]}" "$program" > "$WORK/$name.console" 2>&1; then
        echo "FAIL $name: valtoris-asm did not assemble it:"
        sed 's/^/  /' "$WORK/$name.console"
        failed=1
        continue
    fi
    python3 "$TO_BIN" "${program%.a}.e" "$WORK/$name.ours.bin" --base 0 || { failed=1; continue; }

    to_gas "$program" > "$WORK/$name.s"
    if ! riscv64-linux-gnu-as -march=rv32i -mabi=ilp32 -mno-relax \
            -o "$WORK/$name.o" "$WORK/$name.s" 2> "$WORK/$name.as.err" ||
       # -e 0 only names the entry point, so that ld does not warn about a missing _start.
       ! riscv64-linux-gnu-ld -m elf32lriscv -Ttext=0 -e 0 \
            -o "$WORK/$name.elf" "$WORK/$name.o" 2> "$WORK/$name.ld.err" ||
       ! riscv64-linux-gnu-objcopy -O binary "$WORK/$name.elf" "$WORK/$name.ref.bin"; then
        echo "FAIL $name: the reference toolchain rejected it:"
        cat "$WORK/$name.as.err" "$WORK/$name.ld.err" 2>/dev/null | sed 's/^/  /'
        failed=1
        continue
    fi

    if cmp -s "$WORK/$name.ours.bin" "$WORK/$name.ref.bin"; then
        echo "ok   $name ($(stat -c %s "$WORK/$name.ref.bin") bytes)"
    else
        echo "FAIL $name: images differ"
        explain "${program%.a}.e" "$WORK/$name.ours.bin" "$WORK/$name.ref.bin"
        failed=1
    fi
done

if [ "$failed" -ne 0 ]; then
    echo "rv32i: at least one program differs from GNU as"
    exit 1
fi
echo "rv32i: all $count programs identical to GNU as"
