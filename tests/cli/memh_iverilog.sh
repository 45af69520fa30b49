#!/usr/bin/env bash
# valtoris-asm's $readmemh files read back by Icarus Verilog: a testbench loads the file into
# a memory and prints every address that the file set; that must be exactly the machine code
# of the listing, at the right addresses, with nothing set in the gaps.
# Cases: an RV32I program with gaps (bytes), and the AVR example (16-bit words, a gap after
# the reset vector) as bytes in either order and as whole words.
#
# Usage: memh_iverilog.sh PATH/TO/valtoris-asm
source "$(dirname "$0")/support.bash" "$@"
need iverilog vvp python3 -- iverilog python3
mkdir "$WORK/rv32i" "$WORK/avr"
cp "$ROOT/models/rv32i/rv32i.assembler" "$WORK/rv32i/"
cat > "$WORK/rv32i/gaps.a" <<'EOF'
    addi a0, zero, 1
    .org 0x40
    .byte 1, 2, 3
    .org 0x80
    .word 0xdeadbeef
EOF
cp "$ROOT/examples/avr/blink.a" "$ROOT/examples/avr/avr.assembler" "$WORK/avr/"

# What the file must set, from the listing: "address value" in hexadecimal per entry.
expected() {  # LISTING byte|word little|big
    python3 - "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from listing import parse
width, memory = parse(sys.argv[1])
per_word = (width + 7) // 8
for address in sorted(memory):
    value = memory[address]
    if sys.argv[2] == "word":
        print(f"{address:x} {value:x}")
        continue
    order = range(per_word) if sys.argv[3] == "little" else reversed(range(per_word))
    for i, shift in enumerate(order):
        print(f"{address * per_word + i:x} {(value >> (8 * shift)) & 0xff:x}")
PY
}

check() {  # NAME PROGRAM WIDTH(bits per entry) MEMH-WIDTH WORD-ORDER
    local name="$1" program="$2" bits="$3" unit="$4" order="$5"
    local mem="$WORK/$name.mem"
    if ! "$ASM" -q --format memh --memh-width "$unit" --word-order "$order" -o "$mem" \
            "$program"; then
        fail "$name: valtoris-asm did not export it"
        return
    fi
    expected "${program%.a}.e" "$unit" "$order" "$ROOT/tests/models/common" > "$WORK/$name.expected"
    local size
    size=$(( 16#$(tail -1 "$WORK/$name.expected" | cut -d' ' -f1) + 1 ))
    cat > "$WORK/$name.v" <<EOF
module tb;
    reg [$((bits - 1)):0] memory [0:$((size - 1))];
    integer i;
    initial begin
        \$readmemh("$mem", memory);
        for (i = 0; i < $size; i = i + 1)
            if (memory[i] !== {$bits{1'bx}}) \$display("SET %0h %0h", i, memory[i]);
        \$finish;
    end
endmodule
EOF
    if ! iverilog -o "$WORK/$name.vvp" "$WORK/$name.v" ||
       ! vvp -n "$WORK/$name.vvp" > "$WORK/$name.run"; then
        fail "$name: Icarus Verilog could not run the testbench"
        return
    fi
    grep '^SET ' "$WORK/$name.run" | cut -d' ' -f2- > "$WORK/$name.read"
    if diff -u "$WORK/$name.expected" "$WORK/$name.read" > "$WORK/$name.diff"; then
        echo "ok   $name ($(wc -l < "$WORK/$name.read") entries)"
    else
        echo "FAIL $name: read back differs (expected vs read):"
        head -20 "$WORK/$name.diff"
        failed=1
    fi
}

check rv32i-bytes "$WORK/rv32i/gaps.a" 8 byte little
check avr-bytes-little "$WORK/avr/blink.a" 8 byte little
check avr-bytes-big "$WORK/avr/blink.a" 8 byte big
check avr-words "$WORK/avr/blink.a" 16 word little

[ "$failed" -eq 0 ] || { echo "memh: at least one file was not read back exactly"; exit 1; }
echo "memh: every file read back exactly by Icarus Verilog"
