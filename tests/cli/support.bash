# Shared by the shell checks of valtoris-asm, sourced with the tool's path as $1: the tool's
# absolute path in ASM, the source tree in ROOT, a work folder removed at exit in WORK, the
# failure bookkeeping, and `need` (from scripts/setup.sh) for the tools a check runs.
ASM="${1:?usage: $(basename "$0") PATH/TO/valtoris-asm}"
ASM="$(cd "$(dirname "$ASM")" && pwd)/$(basename "$ASM")"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh"
# A check goes on after a failure, so that one run lists every problem.
set +e -uo pipefail
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

# run_entry "ARGS|MESSAGE": runs the tool with the words of ARGS in the current folder, its
# output in out.txt and err.txt; sets args, message and status.
run_entry() {
    args="${1%%|*}"
    message="${1#*|}"
    # shellcheck disable=SC2086
    "$ASM" $args > out.txt 2> err.txt
    status=$?
}
