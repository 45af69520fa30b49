#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG. Run after changing the SVG and
# commit the results: the build then needs no SVG renderer.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/../../scripts/setup.sh"
PACKAGES=(librsvg2-bin)
install_missing
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$HERE/valtoris-assembler.svg" \
        -o "$HERE/valtoris-assembler-$size.png"
done
