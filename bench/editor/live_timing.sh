#!/usr/bin/env bash
# Live assembling in the editor on generated RV32I programs of 5,000 and 60,000 lines: prints
# the delay of the marks after the typing pause, the keystroke times and the longest freeze.
# usage: bench/editor/live_timing.sh [BUILD_DIR]   (figures only; nothing passes or fails)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target valtoris_live_timing >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/models/rv32i/rv32i.assembler" "$work/"
for lines in ${SIZES:-5000 60000}; do
    python3 "$root/bench/gen_programs.py" rv32i "$lines" "$work/p$lines.a"
done
for lines in ${SIZES:-5000 60000}; do
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
        "$build/bin/valtoris_live_timing" "$work/p$lines.a"
done
