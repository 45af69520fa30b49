#!/usr/bin/env bash
# Seeds the corpora from the tree and runs every fuzz target of build-fuzz for a bounded time,
# as many at once as there are processors.
# Usage: scripts/fuzz.sh FUZZ_BUILD_DIR [SECONDS_PER_TARGET]
# A crash, leak or timeout fails the run; the input that caused it is left in the work folder
# (its path is printed) to become a regression case.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "$1" && pwd)"
FUZZ_DIR="$BUILD/fuzz"
SECONDS_PER_TARGET="${2:-60}"
WORK="${VALTORIS_FUZZ_WORK:-$BUILD/fuzz-work}"

# Each corpus is made afresh from the files it stands for; inputs the fuzzer found earlier stay.
seed() {
    local target="$1"
    shift
    mkdir -p "$WORK/$target/corpus"
    local file
    for file in "$@"; do
        [ -f "$file" ] && cp "$file" "$WORK/$target/corpus/seed-$(echo "$file" | md5sum | cut -c1-12)"
    done
    return 0
}

shopt -s nullglob globstar
# The golden folder's own files are the definitions its cases share by include.
seed fuzz_definition "$ROOT"/models/*/*.{vsk,assembler} "$ROOT"/examples/**/*.{vsk,assembler} \
    "$ROOT"/tests/golden/*.{vsk,assembler} "$ROOT"/tests/golden/*/*.{vsk,assembler}
seed fuzz_highlighter "$ROOT"/models/*/*.xml "$ROOT"/syntax-highlighters/*.xml
mkdir -p "$WORK/fuzz_include/corpus"
for file in "$ROOT"/tests/golden/*/*.{vsk,assembler} "$ROOT"/models/*/*.{vsk,assembler}; do
    head -n 1 "$file" > "$WORK/fuzz_include/corpus/seed-$(echo "$file" | md5sum | cut -c1-12)"
done
printf '#include "$/cpu/x.assembler"\n' > "$WORK/fuzz_include/corpus/seed-models"
printf '#include "base.assembler"\r\n' > "$WORK/fuzz_include/corpus/seed-relative"
# Each model's assembling target starts from the programs written for it; the TOY model's
# example is examples/simple, and every golden case's program suits it as a start.
for model_dir in "$ROOT"/models/*/; do
    model="$(basename "$model_dir")"
    seed "fuzz_assemble_$model" "$ROOT"/examples/"$model"/*.a "$ROOT"/tests/models/"$model"/corpus/*.a \
        "$ROOT"/tests/golden/"$model"-*/*.a
done
seed fuzz_assemble_toy "$ROOT"/examples/simple/*.a "$ROOT"/tests/golden/*/*.a
# An expression input is a syntax byte, a start byte and the operand text (printf %b reads the
# escapes of the first two).
mkdir -p "$WORK/fuzz_expression/corpus"
for expression in '\x50\x01.L3+4*(SIZE-1)' '\x00\x02%hi(sym+4)' '\x21\x03(0FFH+101B)>>2' \
    "\\x16\\x02'\\\\x41'+\$10" '\xb2\x0200101$-<table' '\x04\x02MAX(-1,~2)<=3&&1||!0'; do
    printf '%b' "$expression" > "$WORK/fuzz_expression/corpus/seed-$(echo "$expression" | md5sum | cut -c1-12)"
done

# Leaks inside system libraries that the project cannot free.
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"

# One target runs on each processor at a time; the reports follow in the targets' order.
run_target() {
    local binary="$1" target
    target="$(basename "$binary")"
    mkdir -p "$WORK/$target/corpus" "$WORK/$target/findings"
    # -timeout: a single input running this long is a hang; -rss_limit_mb: runaway memory.
    (cd "$WORK/$target" && "$binary" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=2048 -max_len=32768 -print_final_stats=1 \
        -artifact_prefix=findings/ corpus > log.txt 2>&1)
}

targets=()
for binary in "$FUZZ_DIR"/fuzz_*; do
    [ -x "$binary" ] && targets+=("$binary")
done
echo "== ${#targets[@]} targets, ${SECONDS_PER_TARGET}s each, $(nproc) at a time" >&2
declare -A pids
for binary in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    run_target "$binary" &
    pids[$binary]=$!
done

status=0
for binary in "${targets[@]}"; do
    target="$(basename "$binary")"
    if wait "${pids[$binary]}"; then
        echo "== $target" >&2
    else
        echo "FAILED: $target; input and log in $WORK/$target" >&2
        tail -n 40 "$WORK/$target/log.txt" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$WORK/$target/log.txt" >&2 || true
done
exit $status
