#!/usr/bin/env bash
# Rebuilds the compiler-output programs of corpus/ (cc_*.a) from the C sources in csrc/:
# mipsel-linux-gnu-gcc -S with the flags below, then from_gcc.py into the model's syntax.
# The results are kept in the repository, so that the comparison needs only the assembler;
# run this after changing a C source or the converter (it installs the compiler if missing).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../../scripts/setup.sh"
CC=mipsel-linux-gnu-gcc
need "$CC" -- gcc-mipsel-linux-gnu
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for source in "$HERE"/csrc/*.c; do
    name="$(basename "$source" .c)"
    "$CC" -S -march=mips32 -mno-abicalls -fno-pic -O2 -o "$WORK/$name.s" "$source"
    python3 "$HERE/from_gcc.py" "$WORK/$name.s" "$HERE/corpus/cc_$name.a"
    echo "corpus/cc_$name.a"
done
