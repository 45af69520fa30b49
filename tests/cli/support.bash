# Shared by the shell checks of valtoris-asm, sourced with the tool's path as $1: the tool's
# absolute path in ASM, the source tree in ROOT, a work folder removed at exit in WORK, and
# the failure bookkeeping.
set -uo pipefail

ASM="${1:?usage: $(basename "$0") PATH/TO/valtoris-asm}"
ASM="$(cd "$(dirname "$ASM")" && pwd)/$(basename "$ASM")"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

# need TOOL... -- PACKAGE...: installs the packages when a tool is missing, then insists on
# every tool.
need() {
    local tools=() packages=() tool
    while [ "$1" != "--" ]; do tools+=("$1"); shift; done
    shift
    packages=("$@")
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" > /dev/null; then
            echo "$(basename "$0"): installing ${packages[*]}" >&2
            local sudo=""
            [ "$(id -u)" -eq 0 ] || sudo="sudo"
            $sudo apt-get update -qq > /dev/null &&
                DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
                    --no-install-recommends "${packages[@]}" > /dev/null
            break
        fi
    done
    for tool in "${tools[@]}"; do
        command -v "$tool" > /dev/null || { echo "$(basename "$0"): $tool is not installed"; exit 1; }
    done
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
