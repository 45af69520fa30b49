#!/usr/bin/env bash
# Byte-for-byte comparison of the Intel 8051 model with as31 (Debian package as31).
#
# usage: compare.sh PATH/TO/valtoris-asm
#
# Programs: every corpus/*.a (hand-written: sorting, strings, arithmetic, a bytecode
# interpreter), compiler output (every c/*.c through sdcc -mmcs51 -S and sdcc_to_a.py, which
# links the areas of the one file), the programs that gen_corpus.py writes (every mnemonic
# with every operand form, jumps at their limits, data directives) and the example in
# examples/i8051/, which is assembled beside its one-line definition that includes the
# model, as the editor would.
#   ours:      valtoris-asm -> listing -> image from address 0 (listing_to_bin.py);
#   reference: to_as31.py rewrites the program (label colons, .equ, case) -> as31 -Fhex ->
#              image from address 0 (hex_to_bin.py).
# A difference prints the first differing address with the source line that produced it.
# Then errors.txt: lines that both assemblers must refuse, each with the message this model
# must give.
set -uo pipefail
shopt -s nullglob

ASM="${1:?usage: compare.sh PATH/TO/valtoris-asm}"
ASM="$(cd "$(dirname "$ASM")" && pwd)/$(basename "$ASM")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/i8051/i8051.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

# The reference assembler and the compiler are Debian packages; CI runs this as root on a
# fresh machine. The lock timeout lets another install that is running finish first.
missing=()
command -v as31 > /dev/null || missing+=(as31)
command -v sdcc > /dev/null || missing+=(sdcc)
if [ ${#missing[@]} -gt 0 ]; then
    echo "compare.sh: installing ${missing[*]}"
    apt-get update -qq -o DPkg::Lock::Timeout=300 > /dev/null &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
            "${missing[@]}" > /dev/null
fi
for tool in as31 sdcc python3 cmp; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is missing (packages as31, sdcc, python3, diffutils)"
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

cmp -s "$ROOT/syntax-highlighters/i8051.xml" "$ROOT/models/i8051/i8051.xml" ||
    fail "models/i8051/i8051.xml differs from syntax-highlighters/i8051.xml"

mkdir -p "$WORK/gen"
python3 "$HERE/gen_corpus.py" "$WORK/gen" || fail "gen_corpus.py"

mkdir -p "$WORK/sdcc"
for source in "$HERE"/c/*.c; do
    name="c_$(basename "$source" .c)"
    if ! sdcc -mmcs51 -S -o "$WORK/sdcc/$name.asm" "$source" > "$WORK/sdcc/$name.log" 2>&1; then
        fail "$name: sdcc refused the program:"
        head -5 "$WORK/sdcc/$name.log"
    elif ! python3 "$HERE/sdcc_to_a.py" "$WORK/sdcc/$name.asm" "$WORK/sdcc/$name.a"; then
        fail "$name: sdcc_to_a.py"
        rm -f "$WORK/sdcc/$name.a"
    fi
done

# Prints the listing line whose code holds the byte at ADDRESS.
source_line_at() {
    python3 - "$1" "$2" <<'EOF'
import re, sys
listing, want = sys.argv[1], int(sys.argv[2])
record = re.compile(r"^<(-?\d+),-?\d+>\t([0-9A-F]+)[ !] ((?:[0-9A-F]{2} ?)*)\s*;(.*)$")
last = None
for raw in open(listing, encoding="utf-8", errors="replace"):
    m = record.match(raw.rstrip("\n"))
    if m:
        last = [m.group(1), m.group(4), int(m.group(2), 16), len(m.group(3).split())]
    elif raw.startswith("|") and last:
        last[3] += len(raw[1:].split())
    else:
        continue
    if last[2] <= want < last[2] + last[3]:
        print(f"line {last[0]}: {last[1].strip()}")
        sys.exit()
print("(no listing line holds this address)")
EOF
}

programs=("$HERE"/corpus/*.a "$WORK"/sdcc/*.a "$WORK"/gen/*.a "$ROOT"/examples/i8051/*.a)
for program in "${programs[@]}"; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/$name.a"
    definition=(--definition "$MODEL")
    if [ "$(dirname "$program")" = "$ROOT/examples/i8051" ]; then
        # The example's definition is an include of the model, resolved under models/
        # beside the executable: give it that layout.
        mkdir -p "$WORK/bin/models/i8051"
        cp "$ASM" "$WORK/bin/"
        cp "$MODEL" "$WORK/bin/models/i8051/"
        cp "$ROOT/examples/i8051/i8051.assembler" "$dir/"
        definition=()
        run_asm="$WORK/bin/$(basename "$ASM")"
    else
        run_asm="$ASM"
    fi

    python3 "$HERE/to_as31.py" "$dir/$name.a" "$dir/$name.asm" || { fail "$name: rewrite"; continue; }
    if ! (cd "$dir" && as31 -Fhex "$name.asm") > "$dir/as31.log" 2>&1 ||
       ! python3 "$HERE/hex_to_bin.py" "$dir/$name.hex" "$dir/ref.bin"; then
        fail "$name: the reference assembler refused the program:"
        grep -v -e '^Begin Pass' -e '^incLineCount' "$dir/as31.log" | head -5
        continue
    fi

    if ! "$run_asm" "${definition[@]}" "$dir/$name.a" > "$dir/asm.log" 2>&1; then
        fail "$name: valtoris-asm failed:"
        head -20 "$dir/asm.log"
        continue
    fi
    python3 "$TO_BIN" "$dir/$name.e" "$dir/ours.bin" --base 0 || { fail "$name: listing_to_bin"; continue; }

    if cmp -s "$dir/ours.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(wc -c < "$dir/ref.bin") bytes)"
        continue
    fi
    fail "$name: the images differ"
    # cmp -l: 1-based offset, then the two bytes in octal.
    read -r offset ours ref < <(cmp -l "$dir/ours.bin" "$dir/ref.bin" 2>/dev/null | head -1)
    if [ -n "${offset:-}" ]; then
        address=$((offset - 1))
        printf '     at 0x%04X: ours %02X, as31 %02X\n' "$address" "$((8#$ours))" "$((8#$ref))"
        echo "     $(source_line_at "$dir/$name.e" "$address")"
    else
        echo "     lengths differ: ours $(wc -c < "$dir/ours.bin"), as31 $(wc -c < "$dir/ref.bin") bytes"
    fi
done

# Refused lines. Each case of errors.txt is "program line<TAB>expected message"; the line is
# assembled alone after ".org 0x100" and a few labels, and must be refused by as31 as well.
errors=0
while IFS=$'\t' read -r line expected; do
    case "$line" in ''|'#'*) continue ;; esac
    errors=$((errors + 1))
    dir="$WORK/err/$errors"
    mkdir -p "$dir"
    printf 'NEAR    .equ 0x30\nBIG     .equ 0x1234\n        .org 0x100\nHOME    nop\n%s\n' "$line" > "$dir/e.a"
    python3 "$HERE/to_as31.py" "$dir/e.a" "$dir/e.asm"
    if (cd "$dir" && as31 -Fhex e.asm) > /dev/null 2>&1; then
        fail "as31 accepts the line that should be refused: $line"
    fi
    "$ASM" --definition "$MODEL" "$dir/e.a" > "$dir/out.txt" 2>&1
    if ! grep -qF -- "$expected" "$dir/out.txt"; then
        fail "line '$line': expected \"$expected\", got:"
        sed 's/^/     /' "$dir/out.txt" | head -6
    fi
done < "$HERE/errors.txt"

echo "i8051: ${#programs[@]} programs, $errors refused lines, $failures failure(s)"
[ "$failures" -eq 0 ]
