#!/usr/bin/env bash
# Builds the page and serves it on this machine only: http://127.0.0.1:PORT/ (default 8037).
#
#   web/serve.sh [PORT]
set -euo pipefail
WEB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$WEB/build.sh"
exec node "$WEB/tools/serve.mjs" "$WEB/dist" "${1:-8037}"
