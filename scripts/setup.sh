# Shared by run.sh and test.sh: install what is missing (Debian packages), then configure and
# build. Quick when everything is in place.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# clang and its runtime libraries (libFuzzer, the sanitizers) serve the fuzz stage of test.sh;
# the last line serves the checks of the installed tree and the Debian package.
PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev qtbase5-dev
          python3 binutils-riscv64-linux-gnu cc65 binutils-avr clang libclang-rt-14-dev
          git dpkg-dev file desktop-file-utils man-db shared-mime-info)

install_missing() {
    local missing=()
    for pkg in "${PACKAGES[@]}" "$@"; do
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

build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    fi
    cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}
