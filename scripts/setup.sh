# Shared by run.sh and test.sh: install what is missing (Debian packages), then configure and
# build. Quick when everything is in place.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# What building the two executables needs.
PACKAGES=(cmake ninja-build g++ qtbase5-dev)
# What the tests need besides: GoogleTest, the reference assemblers of the model comparisons
# (those that install their own are listed too, so that comparisons running side by side never
# wait for each other's apt-get), and clang with its runtime libraries (libFuzzer, the
# sanitizers) for the fuzz stage of test.sh; the next line serves the checks of the installed
# tree and the Debian package; the last one the web page's build and browser tests (node and
# npm are installed by web/build.sh when missing).
TEST_PACKAGES=(libgtest-dev libgmock-dev python3 binutils-riscv64-linux-gnu cc65 binutils-avr
               clang libclang-rt-14-dev
               binutils-mipsel-linux-gnu binutils-arm-none-eabi z80asm as31 sdcc iverilog
               git dpkg-dev file desktop-file-utils man-db shared-mime-info
               emscripten chromium)

# Installs the packages named, by default PACKAGES, that are not installed yet.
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
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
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
