#!/usr/bin/env bash
# Byte-for-byte comparison of the Z80 model with z80asm (the Debian package of that name).
#
# Every program of corpus/, the example program(s) of examples/z80/, every program that
# gen_corpus.py writes and the C programs of corpus/c/ compiled by sdcc (and rewritten into
# this model's syntax by sdcc_to_a.py) is assembled twice:
#   - by valtoris-asm with models/z80/z80.assembler; the listing becomes a binary image with
#     listing_to_bin.py, starting at the program's first .org address (or 0);
#   - by z80asm, after to_z80asm.py has rewritten the spellings that differ (label colons,
#     directive names, later .org lines, strings, (IX) without displacement).
# The images must be equal; the first difference is printed with its source line.  Then
# check_errors.py checks the exact messages for the programs of errors.txt, which the model
# must refuse: operands one past their limits, forms the processor does not have, names.
#
# Usage: compare.sh PATH-TO-valtoris-asm
set -uo pipefail
shopt -s nullglob

ASM="${1:?usage: compare.sh PATH-TO-valtoris-asm}"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/z80/z80.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

# The reference assembler, and sdcc for the compiler-written part of the corpus.
missing=()
command -v z80asm > /dev/null || missing+=(z80asm)
command -v sdcc > /dev/null || missing+=(sdcc)
if [ ${#missing[@]} -gt 0 ]; then
    echo "compare.sh: installing ${missing[*]}" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" > /dev/null
fi
for tool in z80asm sdcc python3 cmp; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is not installed (packages z80asm, sdcc, python3, diffutils)"
        exit 1
    fi
done

failed=0
# The highlighter is kept in two places, and the example only includes the model.
cmp -s "$ROOT/models/z80/z80.xml" "$ROOT/syntax-highlighters/z80.xml" || {
    echo "FAIL syntax-highlighters/z80.xml differs from models/z80/z80.xml"
    failed=1
}
[ "$(cat "$ROOT/examples/z80/z80.assembler")" = '#include "$/z80/z80.assembler"' ] || {
    echo "FAIL examples/z80/z80.assembler must only include the shipped model"
    failed=1
}

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/generated"
if ! python3 "$HERE/gen_corpus.py" "$WORK/generated"; then
    echo "compare.sh: gen_corpus.py failed"
    exit 1
fi

count=0

# Compiler output: each corpus/c/*.c compiled by sdcc and rewritten into this model's syntax.
for source in "$HERE"/corpus/c/*.c; do
    name="$(basename "$source" .c)"
    if ! sdcc -mz80 -S --no-std-crt0 -o "$WORK/$name.asm" "$source" > "$WORK/$name.sdcc" 2>&1 ||
       ! python3 "$HERE/sdcc_to_a.py" "$WORK/$name.asm" "$WORK/generated/sdcc_$name.a" \
           >> "$WORK/$name.sdcc" 2>&1; then
        echo "FAIL sdcc_$name: compiling or rewriting the C program failed:"
        sed 's/^/  /' "$WORK/$name.sdcc" | head -20
        failed=1
    fi
done
for program in "$HERE"/corpus/*.a "$ROOT"/examples/z80/*.a "$WORK"/generated/*.a; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/$name.a"
    count=$((count + 1))

    if ! "$ASM" --definition "$MODEL" "$dir/$name.a" > "$dir/model.out" 2>&1; then
        echo "FAIL $name: valtoris-asm did not assemble it:"
        sed 's/^/  /' "$dir/model.out" | head -20
        failed=1
        continue
    fi

    python3 "$HERE/to_z80asm.py" "$dir/$name.a" "$dir/$name.asm" "$dir/base"
    if ! z80asm -o "$dir/ref.bin" "$dir/$name.asm" > "$dir/ref.out" 2>&1 ||
       grep -q . "$dir/ref.out"; then
        # z80asm only warns when it truncates a value; any message means the programs differ.
        echo "FAIL $name: the reference assembler refused it or warned:"
        sed 's/^/  /' "$dir/ref.out" | head -20
        failed=1
        continue
    fi
    base="$(cat "$dir/base")"
    python3 "$TO_BIN" "$dir/$name.e" "$dir/model.bin" --base "$base"

    if cmp -s "$dir/model.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(stat -c %s "$dir/ref.bin") bytes)"
    else
        echo "FAIL $name: the images differ"
        python3 "$HERE/first_diff.py" "$dir/$name.e" "$dir/model.bin" "$dir/ref.bin" "$base"
        failed=1
    fi
done

if [ "$count" -eq 0 ]; then
    echo "compare.sh: no programs found"
    exit 1
fi

python3 "$HERE/check_errors.py" "$ASM" "$MODEL" "$HERE/errors.txt" || failed=1
exit $failed
