#!/usr/bin/env bash
# Byte-for-byte comparison of the MIPS32 model with the GNU assembler (binutils-mipsel-linux-gnu).
#
# Every program of corpus/ (hand-written programs and converted compiler output), the example
# programs of examples/mips32/ (through their one-line include of the model, as the editor
# assembles them) and every program that gen_corpus.py writes is assembled twice:
#   - by valtoris-asm with models/mips32/mips32.assembler; listing_to_bin.py turns the listing
#     into the image from address 0;
#   - by mipsel-linux-gnu-as -march=mips32 -mno-pdr -mno-fix-loongson3-llsc after to_gas.py
#     has rewritten the few spellings that differ (label colons, .equ, string escapes,
#     ".set noreorder" in front), linked at 0 and dumped with objcopy -O binary -j .text.
# -mno-fix-loongson3-llsc: Debian's GNU as puts a sync before every ll by default, a workaround
# for an erratum of one processor family that is not part of MIPS32; the model emits ll alone.
# GNU as ends .text on a multiple of 16 bytes; our image is padded with zeros to the same
# boundary before the comparison. A program that uses a larger .align ends on that boundary.
# The images must be equal; the first difference is printed with its source line and GNU's
# disassembly of the reference word (first_diff.py).
# Then every case of refusals.txt: a line the model refuses, with its exact message, and
# whether GNU as refuses it too, expands it as a macro or takes it (check_refusals.py).
#
# Usage: compare.sh PATH-TO-valtoris-asm
set -uo pipefail
shopt -s nullglob

ASM="${1:?usage: compare.sh PATH-TO-valtoris-asm}"
ASM="$(cd "$(dirname "$ASM")" && pwd)/$(basename "$ASM")"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
MODEL="$ROOT/models/mips32/mips32.assembler"
TO_BIN="$ROOT/tests/models/listing_to_bin.py"
AS=mipsel-linux-gnu-as
LD=mipsel-linux-gnu-ld
OBJCOPY=mipsel-linux-gnu-objcopy

# The reference toolchain is a Debian package; install it when it is missing.
if ! command -v "$AS" > /dev/null || ! command -v python3 > /dev/null; then
    echo "compare.sh: installing binutils-mipsel-linux-gnu" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq > /dev/null &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            binutils-mipsel-linux-gnu python3 > /dev/null
fi
for tool in "$AS" "$LD" "$OBJCOPY" python3 cmp; do
    if ! command -v "$tool" > /dev/null; then
        echo "compare.sh: $tool is not installed (packages binutils-mipsel-linux-gnu, python3, diffutils)"
        exit 1
    fi
done

failed=0
# The highlighter is kept in two places, and the example only includes the model.
cmp -s "$ROOT/models/mips32/mips32.xml" "$ROOT/syntax-highlighters/mips32.xml" || {
    echo "FAIL syntax-highlighters/mips32.xml differs from models/mips32/mips32.xml"
    failed=1
}
[ "$(cat "$ROOT/examples/mips32/mips32.assembler")" = '#include "$/mips32/mips32.assembler"' ] || {
    echo "FAIL examples/mips32/mips32.assembler must only include the shipped model"
    failed=1
}

# The examples reach the model through the include rule, in the models folder beside the
# executable: that copy must be this model, or the examples would test another one.
if ! cmp -s "$MODEL" "$(dirname "$ASM")/models/mips32/mips32.assembler"; then
    echo "compare.sh: $(dirname "$ASM")/models/mips32/mips32.assembler is not a copy of models/mips32/mips32.assembler (build again)"
    exit 1
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/generated"
if ! python3 "$HERE/gen_corpus.py" "$WORK/generated"; then
    echo "compare.sh: gen_corpus.py failed"
    exit 1
fi

count=0
for program in "$HERE"/corpus/*.a "$ROOT"/examples/mips32/*.a "$WORK"/generated/*.a; do
    name="$(basename "$program" .a)"
    dir="$WORK/run/$name"
    mkdir -p "$dir"
    cp "$program" "$dir/$name.a"
    count=$((count + 1))
    definition=(--definition "$MODEL")
    if [ "$(dirname "$program")" = "$ROOT/examples/mips32" ]; then
        # As the editor would: the one-line definition beside the example includes the model
        # from the models folder beside the executable.
        cp "$ROOT/examples/mips32/mips32.assembler" "$dir/"
        definition=()
    fi

    if ! "$ASM" "${definition[@]}" "$dir/$name.a" > "$dir/model.out" 2>&1; then
        echo "FAIL $name: valtoris-asm did not assemble it:"
        sed 's/^/  /' "$dir/model.out" | head -20
        failed=1
        continue
    fi
    python3 "$TO_BIN" "$dir/$name.e" "$dir/model.bin" --base 0 || { failed=1; continue; }
    # GNU as rounds the size of .text up to a multiple of 16, its alignment there, with zeros
    # (which are also nops); pad our image the same way.
    python3 -c 'import sys; p = sys.argv[1]; b = open(p, "rb").read(); open(p, "wb").write(b + bytes(-len(b) % 16))' "$dir/model.bin"

    python3 "$HERE/to_gas.py" "$dir/$name.a" "$dir/$name.s"
    if ! "$AS" -march=mips32 -mno-pdr -mno-fix-loongson3-llsc -o "$dir/$name.o" "$dir/$name.s" > "$dir/ref.out" 2>&1 ||
       # -e 0 only names the entry point, so that ld does not warn about a missing __start.
       ! "$LD" -m elf32ltsmip -Ttext=0 -e 0 -o "$dir/$name.elf" "$dir/$name.o" >> "$dir/ref.out" 2>&1 ||
       ! "$OBJCOPY" -O binary -j .text "$dir/$name.elf" "$dir/ref.bin" >> "$dir/ref.out" 2>&1; then
        echo "FAIL $name: the reference toolchain refused it:"
        grep -v 'Warning:' "$dir/ref.out" | sed 's/^/  /' | head -20
        failed=1
        continue
    fi

    if cmp -s "$dir/model.bin" "$dir/ref.bin"; then
        echo "ok   $name ($(stat -c %s "$dir/ref.bin") bytes)"
    else
        echo "FAIL $name: the images differ"
        python3 "$HERE/first_diff.py" "$dir/$name.e" "$dir/model.bin" "$dir/ref.bin" "$dir/$name.elf"
        failed=1
    fi
done

# The lines the model refuses, with their messages, beside what GNU as does with them.
if ! python3 "$HERE/check_refusals.py" "$ASM" "$MODEL" "$WORK/refusals"; then
    failed=1
fi

if [ "$count" -eq 0 ]; then
    echo "compare.sh: no programs found"
    exit 1
fi
if [ "$failed" -ne 0 ]; then
    echo "mips32: at least one program differs from GNU as"
    exit 1
fi
echo "mips32: all $count programs identical to GNU as"
