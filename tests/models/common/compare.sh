#!/usr/bin/env bash
# Compares one processor model with its reference assembler (see comparison.py), after the
# shared `need` helper has made sure of the tools that the model's settings name.
#
#   compare.sh tests/models/MODEL PATH/TO/valtoris-asm
set -euo pipefail
COMMON="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$COMMON/../../../scripts/setup.sh"

[ $# -eq 2 ] || { echo "usage: $0 tests/models/MODEL PATH/TO/valtoris-asm" >&2; exit 2; }
need python3 -- python3
needs="$(python3 "$COMMON/comparison.py" --needs "$1")"
read -r -a needs <<< "$needs"
need "${needs[@]}"
exec python3 "$COMMON/comparison.py" "$1" "$2"
