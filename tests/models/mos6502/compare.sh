#!/usr/bin/env bash
# Assembles the MOS 6502 corpus with valtoris-asm and with ca65/ld65 and compares the binary
# images byte for byte.
#
# usage: compare.sh PATH/TO/valtoris-asm
#
# The corpus is every corpus/*.a, the programs that gen_corpus.py writes (every mnemonic in
# every addressing mode with boundary operands) and the example program.  For each program:
#   ours:      valtoris-asm with models/mos6502/mos6502.assembler -> listing -> binary image
#              (listing_to_bin.py, starting at the program's first .org address);
#   reference: to_ca65.py derives the ca65 source (case folding, labels without colons, .org,
#              negative bytes) -> ca65 -> ld65 with a flat memory map -> binary image.
# A difference prints the first differing address with the source line that produced it.
# The copy of the highlighter beside the model must equal its original.
set -uo pipefail

ASM="${1:?usage: compare.sh PATH/TO/valtoris-asm}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/mos6502/mos6502.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"

for tool in ca65 ld65 python3 cmp; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is missing (the cc65 package provides ca65 and ld65)"
        exit 1
    fi
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The highlighter beside the model is a copy of the one in the menu folder; it must not drift.
cmp -s "$ROOT/syntax-highlighters/mos6502.xml" "$ROOT/models/mos6502/mos6502.xml" ||
    fail "models/mos6502/mos6502.xml differs from syntax-highlighters/mos6502.xml"

cat > "$WORK/flat.cfg" <<'EOF'
MEMORY { RAM: start = $0000, size = $10000, file = %O; }
SEGMENTS { CODE: load = RAM, type = rw; }
EOF

mkdir -p "$WORK/gen"
if ! python3 "$HERE/gen_corpus.py" "$WORK/gen"; then
    fail "gen_corpus.py"
fi

# Prints the listing line (source text) that holds the byte at ADDRESS.
source_line_at() {
    python3 - "$1" "$2" <<'EOF'
import re, sys
listing, want = sys.argv[1], int(sys.argv[2])
last = None
for raw in open(listing, encoding="utf-8", errors="replace"):
    m = re.match(r"^<(\d+),\d+>\t([0-9A-F]+)[ !] ((?:[0-9A-F]{2} ?)*)\s*;(.*)$", raw.rstrip("\n"))
    if m:
        addr, count = int(m.group(2), 16), len(m.group(3).split())
        last = (m.group(1), m.group(4), addr)
        if addr <= want < addr + count:
            print(f"line {m.group(1)}: {m.group(4)}")
            sys.exit()
        last = (m.group(1), m.group(4), addr + count)
    elif raw.startswith("|") and last:
        count = len(raw[1:].split())
        if last[2] <= want < last[2] + count:
            print(f"line {last[0]}: {last[1]}")
            sys.exit()
        last = (last[0], last[1], last[2] + count)
print("(no listing line holds this address)")
EOF
}

programs=("$HERE"/corpus/*.a "$WORK"/gen/*.a "$ROOT"/examples/mos6502/*.a)
for program in "${programs[@]}"; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/$name.a"

    # Reference side.
    python3 "$HERE/to_ca65.py" "$dir/$name.a" "$dir/$name.s" "$dir/base" || { fail "$name: rewrite"; continue; }
    if ! ca65 -o "$dir/$name.o" "$dir/$name.s" > "$dir/ca65.log" 2>&1 ||
       ! ld65 -C "$WORK/flat.cfg" -o "$dir/ref.bin" "$dir/$name.o" >> "$dir/ca65.log" 2>&1; then
        fail "$name: the reference assembler refused the program:"
        grep -v "Warning" "$dir/ca65.log" | head -5
        continue
    fi

    # Our side.
    if ! "$ASM" --definition "$MODEL" "$dir/$name.a" > "$dir/asm.log" 2>&1; then
        fail "$name: valtoris-asm failed:"
        head -20 "$dir/asm.log"
        continue
    fi
    base="$(cat "$dir/base")"
    python3 "$TO_BIN" "$dir/$name.e" "$dir/ours.bin" --base "$base" || { fail "$name: listing_to_bin"; continue; }

    if cmp -s "$dir/ours.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(wc -c < "$dir/ref.bin") bytes)"
        continue
    fi
    fail "$name: the images differ"
    # cmp -l: 1-based offset, then the two bytes in octal.
    read -r offset ours ref < <(cmp -l "$dir/ours.bin" "$dir/ref.bin" 2>/dev/null | head -1)
    if [ -n "${offset:-}" ]; then
        address=$((base + offset - 1))
        printf '     at $%04X: ours %02X, ca65 %02X\n' "$address" "$((8#$ours))" "$((8#$ref))"
        echo "     $(source_line_at "$dir/$name.e" "$address")"
    else
        echo "     lengths differ: ours $(wc -c < "$dir/ours.bin"), ca65 $(wc -c < "$dir/ref.bin") bytes"
    fi
done

echo "mos6502: ${#programs[@]} programs, $failures failure(s)"
[ "$failures" -eq 0 ]
