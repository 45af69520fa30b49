#!/usr/bin/env bash
# Builds the web page into web/dist/ (or the folder given): static files that any web server
# can serve. Installs what is missing from Debian (emscripten, node and npm) first.
#
#   web/build.sh [OUTPUT_DIR]
#
# The engine is compiled with Emscripten in build-web/ (BUILD_WEB_DIR changes it); the npm
# packages come from the lockfile.
set -euo pipefail

WEB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$WEB/.." && pwd)"
OUT="$(realpath -m "${1:-$WEB/dist}")"
BUILD_WEB_DIR="${BUILD_WEB_DIR:-$ROOT/build-web}"
source "$ROOT/scripts/setup.sh"

install_missing cmake ninja-build python3 emscripten
# A node of another origin (as nodesource's) brings npm itself and conflicts with Debian's.
command -v node >/dev/null || install_missing nodejs
command -v npm >/dev/null || install_missing npm
# Debian's emscripten finds its JavaScript tools (acorn) there; Debian's node looks there by
# itself, other nodes need to be told.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S "$ROOT" -B "$BUILD_WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-fwasm-exceptions" -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions" >/dev/null
cmake --build "$BUILD_WEB_DIR" -j"$(nproc)" --target valtoris_web

cd "$WEB"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
python3 tools/bundle_data.py "$ROOT" "$BUILD_WEB_DIR/data.json"
# The output folder is emptied first, so it must be one this script made (or new).
MARK="$OUT/.valtoris-web"
if [ -e "$OUT" ] && [ -n "$(ls -A "$OUT")" ] && [ ! -e "$MARK" ]; then
    echo "web/build.sh: $OUT is not empty and not a page built here; give a new folder" >&2
    exit 2
fi
rm -rf "$OUT"
node tools/bundle.mjs "$BUILD_WEB_DIR/wasm" "$BUILD_WEB_DIR/data.json" "$OUT"
touch "$MARK"
echo "The page is in $OUT" >&2
