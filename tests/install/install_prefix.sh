#!/usr/bin/env bash
# Installs a build into a temporary prefix with `cmake --install` and checks the result.
#
#   install_prefix.sh BUILD_DIR [--without-editor]
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$1"
shift
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" ||
    { cat "$WORK/install.log"; exit 1; }
bash "$HERE/check_installed.sh" "$WORK/prefix" "$@"
