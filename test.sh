#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Non-zero exit on any failure.
# With CI set, or VALTORIS_FULL_TESTS=1, two more stages follow: the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and every fuzz target for
# VALTORIS_FUZZ_SECONDS (default 60) each (build-fuzz/).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

stage_start=$SECONDS
stage_done() {
    echo "== stage $1: $((SECONDS - stage_start)) s" >&2
    stage_start=$SECONDS
}

install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DVALTORIS_BUILD_TESTS=ON
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
stage_done "build and tests"

if [ -z "${CI:-}" ] && [ "${VALTORIS_FULL_TESTS:-0}" != 1 ]; then
    exit 0
fi

SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
BUILD_DIR="$ROOT/build-asan" build -DVALTORIS_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS="$SANITIZE" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
# The install checks package and install the programs, and the web checks build the page with
# Emscripten; they ran in the first stage and say nothing more under the sanitizers.
(cd "$ROOT/build-asan" &&
    QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$(nproc)" -E '^(install|web)\.')
stage_done "sanitizer build and tests"

BUILD_DIR="$ROOT/build-fuzz" BUILD_TARGET=fuzzers build -DVALTORIS_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DVALTORIS_FUZZ=ON
"$ROOT/scripts/fuzz.sh" "$ROOT/build-fuzz" "${VALTORIS_FUZZ_SECONDS:-60}"
stage_done "fuzz build and run"
