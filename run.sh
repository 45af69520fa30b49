#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on the bundled example. Without a
# display, assembles the example with valtoris-asm and prints the listing instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

install_missing
BUILD_TARGET="valtoris-asm valtoris-assembler valtoris_data" build

EXAMPLE="$ROOT/examples/simple/program.a"
BIN="$BUILD_DIR/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$BIN/valtoris-assembler" ]; then
    exec "$BIN/valtoris-assembler" "$EXAMPLE"
fi

echo "No display: assembling $EXAMPLE with valtoris-asm" >&2
status=0
"$BIN/valtoris-asm" "$EXAMPLE" || status=$?
LISTING="${EXAMPLE%?}e"
if [ -f "$LISTING" ]; then
    echo "----- $LISTING -----"
    cat "$LISTING"
    echo
fi
exit "$status"
