#!/usr/bin/env bash
# valtoris-asm's machine-code files checked against the reference tools, on RV32I programs:
#   bin   equals GNU as's image (assembled, linked at 0, objcopy -O binary);
#   ihex  equals objcopy -I binary -O ihex of our bin, placed at the image's first address;
#   c     compiled by the C compiler, its array equals our bin and its start address the
#         first address of the image.
# Programs: the RV32I corpus, the generated all-formats program, the example, and programs
# placed by .org across the 64 KiB and 1 MiB boundaries of Intel HEX addressing.
#
# Usage: export_rv32i.sh PATH/TO/valtoris-asm
source "$(dirname "$0")/support.bash" "$@"
DEFINITION="$ROOT/models/rv32i/rv32i.assembler"
RV="$ROOT/tests/models/rv32i"
need riscv64-linux-gnu-as riscv64-linux-gnu-ld riscv64-linux-gnu-objcopy cc python3 cmp -- \
    binutils-riscv64-linux-gnu gcc python3 diffutils
mkdir "$WORK/example"
python3 "$RV/gen_corpus.py" "$WORK/generated.a" || { echo "gen_corpus.py failed"; exit 1; }
cp "$RV"/corpus/*.a "$WORK"/
cp "$ROOT"/examples/rv32i/*.a "$ROOT/examples/rv32i/rv32i.assembler" "$WORK/example/"

# Placed programs: code and data on both sides of the boundaries where Intel HEX changes
# its segment or linear base. GNU places .org relative to address 0 the same way.
cat > "$WORK/across64k.a" <<'EOF'
    .org 0xfff0
    addi a0, a0, 1
    addi a1, a1, 2
    addi a2, a2, 3
    addi a3, a3, 4
    addi a4, a4, 5
    addi a5, a5, 6
    .zero 70000
    .word 0x12345678, 0x9abcdef0
EOF
cat > "$WORK/across1m.a" <<'EOF'
    .org 0xfffe8
    .word 1, 2, 3, 4, 5, 6, 7, 8
    .string "across the first megabyte"
    .balign 4
    addi t0, t0, -1
EOF
cat > "$WORK/gaps.a" <<'EOF'
    addi a0, zero, 1
    .org 0x100
    addi a0, zero, 2
    .org 0x1fffc
    .word 0xdeadbeef
EOF

cat > "$WORK/dump.c" <<'EOF'
#include <stdio.h>
#include "image.h"
int main(void) {
    fwrite(image, 1, sizeof image, stdout);
    fprintf(stderr, "%lx", (unsigned long)IMAGE_START);
    return IMAGE_LENGTH == sizeof image ? 0 : 1;
}
EOF

count=0
for program in "$WORK"/*.a "$WORK"/example/*.a; do
    name="$(basename "$program" .a)"
    base="${program%.a}"
    count=$((count + 1))
    definition=(--definition "$DEFINITION")
    [ "$(dirname "$program")" = "$WORK/example" ] && definition=()

    # bin beside the program, the others under names of our own.
    if ! "$ASM" -q "${definition[@]}" --format bin "$program" > "$WORK/$name.console" 2>&1 ||
       ! "$ASM" -q "${definition[@]}" --format ihex -o "$WORK/$name.ours.hex" "$program" ||
       ! "$ASM" -q "${definition[@]}" --format memh -o "$WORK/$name.mem" "$program" ||
       ! "$ASM" -q "${definition[@]}" --format c -o "$WORK/image.h" "$program"; then
        fail "$name: valtoris-asm did not export it"
        sed 's/^/  /' "$WORK/$name.console"
        continue
    fi
    [ -s "$base.e" ] || fail "$name: no listing written beside the export"
    # The byte address where the image starts, from the memh file's first line.
    first=$((16#$(head -1 "$WORK/$name.mem" | tr -d '@')))

    python3 "$RV/to_gas.py" "$program" "$WORK/$name.s"
    if riscv64-linux-gnu-as -march=rv32i -mabi=ilp32 -mno-relax -o "$WORK/$name.o" "$WORK/$name.s" &&
       riscv64-linux-gnu-ld -m elf32lriscv -Ttext=0 -e 0 -o "$WORK/$name.elf" "$WORK/$name.o" &&
       riscv64-linux-gnu-objcopy -O binary "$WORK/$name.elf" "$WORK/$name.gnu.bin"; then
        # GNU's image starts at 0; ours at the first filled address.
        tail -c +$((first + 1)) "$WORK/$name.gnu.bin" > "$WORK/$name.gnu.from-first.bin"
        cmp -s "$base.bin" "$WORK/$name.gnu.from-first.bin" ||
            fail "$name: bin differs from GNU as ($(stat -c %s "$base.bin") vs $(stat -c %s "$WORK/$name.gnu.from-first.bin") bytes)"
    else
        fail "$name: the reference toolchain rejected it"
    fi

    riscv64-linux-gnu-objcopy -I binary -O ihex --change-section-address ".data+$first" \
        "$base.bin" "$WORK/$name.ref.hex"
    cmp -s "$WORK/$name.ours.hex" "$WORK/$name.ref.hex" || {
        fail "$name: ihex differs from objcopy"
        diff "$WORK/$name.ours.hex" "$WORK/$name.ref.hex" | head -5
    }

    if cc -Wall -Werror -I"$WORK" -o "$WORK/dump" "$WORK/dump.c" &&
       "$WORK/dump" > "$WORK/$name.c.bin" 2> "$WORK/$name.c.start"; then
        cmp -s "$base.bin" "$WORK/$name.c.bin" || fail "$name: the C array differs from the bin"
        [ "$((16#$(cat "$WORK/$name.c.start")))" = "$first" ] ||
            fail "$name: C start address $(cat "$WORK/$name.c.start"), image starts at $first"
    else
        fail "$name: the C header does not compile or its length is wrong"
    fi
    [ "$failed" -eq 0 ] && echo "ok   $name (from 0x$(printf %x "$first"), $(stat -c %s "$base.bin") bytes)"
done

if [ "$failed" -ne 0 ]; then
    echo "export: at least one image differs from the reference tools"
    exit 1
fi
echo "export: all $count programs' bin, ihex and C images match the reference tools"
