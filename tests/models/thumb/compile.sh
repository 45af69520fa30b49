#!/usr/bin/env bash
# Writes the compiler-output corpus: corpus/compiled/NAME.s from each corpus/compiled/NAME.c,
# as arm-none-eabi-gcc writes it for a Cortex-M0. compare.sh reads the .s files only, so the
# comparison needs no compiler; run this after changing a .c file (it installs the compiler
# when it is missing) and commit the .s files it writes.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../../scripts/setup.sh"
need arm-none-eabi-gcc -- gcc-arm-none-eabi
for source in "$HERE"/corpus/compiled/*.c; do
    # -ffreestanding: the programs call no library; -fno-ident keeps the version out.
    arm-none-eabi-gcc -S -mcpu=cortex-m0 -mthumb -O2 -ffreestanding -fno-ident \
        -o "${source%.c}.s" "$source"
done
