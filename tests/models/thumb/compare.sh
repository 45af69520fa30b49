#!/usr/bin/env bash
# Byte-for-byte comparison of the Thumb model with the GNU assembler for ARM (binutils).
#
# Every program is assembled twice:
#   - by valtoris-asm with models/thumb/thumb.assembler; the listing becomes a binary image
#     from address 0 (listing_to_bin.py);
#   - by arm-none-eabi-as -mcpu=cortex-m0 -mthumb after to_gas.py has added the label colons
#     and rewritten .equ, then linked at 0 and dumped with objcopy -O binary.
# The images must be equal; the first difference is printed with its source line.
#
# Programs: the hand-written corpus/*.a; the compiler output corpus/compiled/*.s (written by
# arm-none-eabi-gcc -S -mcpu=cortex-m0 -mthumb -O2 from the .c files beside it, see
# compile.sh), rewritten into the model's syntax by from_gcc.py; the programs gen_corpus.py
# writes (every form, extreme operands and offsets); and the example of examples/thumb,
# assembled with the definition its folder names, as the editor does. Then refusals.py checks
# that operands GNU as refuses are refused here too, each with the model's message.
#
# Usage: compare.sh PATH-TO-valtoris-asm
set -uo pipefail
shopt -s nullglob

ASM="${1:?usage: compare.sh PATH-TO-valtoris-asm}"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/thumb/thumb.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

# The reference tools come from Debian's binutils-arm-none-eabi; install them when missing.
if ! command -v arm-none-eabi-as > /dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "compare.sh: arm-none-eabi-as is missing (package binutils-arm-none-eabi)"
        exit 1
    fi
    echo "compare.sh: installing binutils-arm-none-eabi"
    apt-get update -qq > /dev/null && \
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq binutils-arm-none-eabi > /dev/null
fi
for tool in arm-none-eabi-as arm-none-eabi-ld arm-none-eabi-objcopy python3; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is not installed"
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

if ! cmp -s "$ROOT/models/thumb/thumb.xml" "$ROOT/syntax-highlighters/thumb.xml"; then
    fail "models/thumb/thumb.xml differs from syntax-highlighters/thumb.xml"
fi

mkdir -p "$WORK/generated" "$WORK/compiled"
python3 "$HERE/gen_corpus.py" "$WORK/generated" || fail "gen_corpus.py"
for source in "$HERE"/corpus/compiled/*.s; do
    python3 "$HERE/from_gcc.py" "$source" "$WORK/compiled/gcc_$(basename "$source" .s).a" ||
        fail "from_gcc.py $(basename "$source")"
done

count=0
for program in "$HERE"/corpus/*.a "$WORK"/compiled/*.a "$WORK"/generated/*.a \
               "$ROOT"/examples/thumb/*.a; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/$name.a"
    count=$((count + 1))

    definition=(--definition "$MODEL")
    if [ "$(dirname "$program")" = "$ROOT/examples/thumb" ]; then
        definition=(--definition "$ROOT/examples/thumb/thumb.assembler")
    fi
    if ! "$ASM" "${definition[@]}" "$dir/$name.a" > "$dir/model.out" 2>&1; then
        fail "$name: valtoris-asm did not assemble it:"
        sed 's/^/  /' "$dir/model.out" | head -20
        continue
    fi
    python3 "$TO_BIN" "$dir/$name.e" "$dir/model.bin" --base 0 || { fail "$name: listing_to_bin"; continue; }

    python3 "$HERE/to_gas.py" "$dir/$name.a" "$dir/$name.s"
    # -e 0 only names the entry point, so that ld does not look for _start.
    if ! arm-none-eabi-as -mcpu=cortex-m0 -mthumb -o "$dir/$name.o" "$dir/$name.s" > "$dir/ref.out" 2>&1 ||
       ! arm-none-eabi-ld -Ttext=0 -e 0 -o "$dir/$name.elf" "$dir/$name.o" >> "$dir/ref.out" 2>&1 ||
       ! arm-none-eabi-objcopy -O binary "$dir/$name.elf" "$dir/ref.bin" >> "$dir/ref.out" 2>&1; then
        fail "$name: the reference assembler refused it:"
        grep -v -e "deprecated" -e "Assembler messages" "$dir/ref.out" | sed 's/^/  /' | head -20
        continue
    fi

    if cmp -s "$dir/model.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(stat -c %s "$dir/ref.bin") bytes)"
    else
        fail "$name: the images differ"
        python3 "$HERE/first_diff.py" "$dir/$name.e" "$dir/model.bin" "$dir/ref.bin"
    fi
done

# What GNU as refuses, the model must refuse too, with its own message for the line.
if ! python3 "$HERE/refusals.py" "$ASM" "$MODEL"; then
    failed=1
fi

if [ "$count" -eq 0 ]; then
    echo "compare.sh: no programs found"
    exit 1
fi
if [ "$failed" -ne 0 ]; then
    echo "thumb: at least one program differs from GNU as"
    exit 1
fi
echo "thumb: all $count programs identical to GNU as"
