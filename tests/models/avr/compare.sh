#!/usr/bin/env bash
# Byte-for-byte comparison of the AVR model with the GNU assembler (binutils-avr).
#
# Every program of corpus/, the example program(s) of examples/avr/ and every program that
# gen_corpus.py writes is assembled twice:
#   - by valtoris-asm with models/avr/avr.assembler; the listing becomes a binary image with
#     listing_to_bin.py (16-bit words stored little-endian, image from address 0);
#   - by avr-as -mmcu=atmega328p, after to_gas.py has rewritten the few spellings that differ
#     (label colons, .equ, .org in bytes), then avr-ld and avr-objcopy -O binary.
# The images must be equal; the first difference is printed with its source line.
#
# Usage: compare.sh PATH-TO-valtoris-asm
set -uo pipefail
shopt -s nullglob

ASM="${1:?usage: compare.sh PATH-TO-valtoris-asm}"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/avr/avr.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

for tool in avr-as avr-ld avr-objcopy python3; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is not installed (package binutils-avr / python3)"
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/generated"
if ! python3 "$HERE/gen_corpus.py" "$WORK/generated"; then
    echo "compare.sh: gen_corpus.py failed"
    exit 1
fi

failed=0
count=0
for program in "$HERE"/corpus/*.a "$ROOT"/examples/avr/*.a "$WORK"/generated/*.a; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    # The engine picks the one definition file in the program's folder.
    cp "$program" "$dir/$name.a"
    cp "$MODEL" "$dir/avr.assembler"
    count=$((count + 1))

    if ! "$ASM" "$dir/$name.a" > "$dir/model.out" 2>&1; then
        echo "FAIL $name: valtoris-asm did not assemble it:"
        sed 's/^/  /' "$dir/model.out"
        failed=1
        continue
    fi
    python3 "$TO_BIN" "$dir/$name.e" "$dir/model.bin" --base 0 --word-order le

    python3 "$HERE/to_gas.py" "$dir/$name.a" "$dir/$name.s"
    if ! avr-as -mmcu=atmega328p -o "$dir/$name.o" "$dir/$name.s" > "$dir/ref.out" 2>&1 ||
       ! avr-ld -mavr5 -o "$dir/$name.elf" "$dir/$name.o" >> "$dir/ref.out" 2>&1 ||
       ! avr-objcopy -O binary -j .text "$dir/$name.elf" "$dir/ref.bin" >> "$dir/ref.out" 2>&1; then
        echo "FAIL $name: the reference assembler refused it:"
        sed 's/^/  /' "$dir/ref.out"
        failed=1
        continue
    fi

    if cmp -s "$dir/model.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(stat -c %s "$dir/ref.bin") bytes)"
    else
        echo "FAIL $name: the images differ"
        python3 "$HERE/first_diff.py" "$dir/$name.e" "$dir/model.bin" "$dir/ref.bin"
        failed=1
    fi
done

if [ "$count" -eq 0 ]; then
    echo "compare.sh: no programs found"
    exit 1
fi
exit $failed
