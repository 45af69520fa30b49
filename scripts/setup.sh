# Shared by run.sh, test.sh and the scripts of the tests: install what is missing (Debian
# packages), then configure and build. Quick when everything is in place.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# What building the two executables needs.
PACKAGES=(cmake ninja-build g++ qtbase5-dev)
# What the tests need besides: GoogleTest, the reference tools of the model comparisons and
# of the command-line checks, and clang with its runtime libraries (libFuzzer, the sanitizers)
# for the fuzz stage of test.sh; the last but one line serves the checks of the installed tree
# and the Debian package, the last one the web page's build and browser tests (node and npm are
# installed by web/build.sh when missing). Every test also makes sure of its own tools with
# `need` below, so that it runs alone; installing them all here first keeps tests that run side
# by side from waiting for each other's apt-get.
TEST_PACKAGES=(libgtest-dev libgmock-dev python3 binutils-riscv64-linux-gnu cc65 binutils-avr
               clang libclang-rt-14-dev
               binutils-mipsel-linux-gnu binutils-arm-none-eabi z80asm as31 sdcc iverilog
               git dpkg-dev file desktop-file-utils man-db shared-mime-info lintian
               emscripten chromium)

# Installs the packages named, by default PACKAGES, that are not installed yet. Tests that
# run side by side may install at the same time: each waits for the other's lock.
install_missing() {
    local missing=()
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
    for pkg in "${wanted[@]}"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq -o DPkg::Lock::Timeout=300
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
            "${missing[@]}" >/dev/null
    fi
}

# need TOOL... -- PACKAGE...: installs the packages when a tool is missing, then insists on
# every tool. The tests call it, so that each of them also runs alone on a fresh machine.
need() {
    local tools=() tool
    while [ "$1" != "--" ]; do
        tools+=("$1")
        shift
    done
    shift
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" >/dev/null && [ $# -gt 0 ]; then
            install_missing "$@"
            break
        fi
    done
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is not installed" >&2; exit 1; }
    done
}

# Configures (every time, so that the options given always take effect; quick when nothing
# changed) and builds BUILD_TARGET (a space-separated list; default: everything).
build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    local targets=()
    for target in ${BUILD_TARGET:-}; do
        targets+=(--target "$target")
    done
    cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
}
