#!/usr/bin/env bash
# Runs one golden case through valtoris-asm and compares console text, exit status and listing.
#
# A case folder holds the inputs (a definition and usually program.a) and:
#   args             optional; the command-line arguments (default: program.a)
#   expected.out     the exact standard output
#   expected.status  the exit status
#   expected.e       optional; the exact listing program.e (absent: no listing may be written)
# In the expected files @DIR@ stands for the folder the case runs in.
#
# Definitions that several cases share are plain files beside the case folders (a folder there
# would be taken for a case); a case reaches one with a first line such as
# #include "../toy-reversed-words.vsk". The case runs in a temporary folder whose parent gets
# copies of those files, so the relative include resolves the same there as in the source tree.
set -uo pipefail

ASM="$1"
# Absolute, since the expected files are read after moving into the work folder.
CASE="$(cd "$2" && pwd)"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
WORK="$ROOT/$(basename "$CASE")"
mkdir "$WORK"
cp -r "$CASE"/. "$WORK"/
find "$(dirname "$CASE")" -maxdepth 1 -type f \( -name '*.vsk' -o -name '*.assembler' \) -exec cp {} "$ROOT"/ \;
rm -f "$WORK"/expected.* "$WORK"/program.e
cd "$WORK"

args=(program.a)
if [ -f "$CASE/args" ]; then
    read -r -a args < "$CASE/args"
fi

"$ASM" "${args[@]}" > actual.out 2> actual.err
status=$?

fail=0
expand() { sed "s|@DIR@|$WORK|g" "$1"; }

if ! diff -u <(expand "$CASE/expected.out") actual.out > diff.out; then
    echo "Console text differs (expected vs actual):"
    cat diff.out
    fail=1
fi
expected_status="$(tr -d '[:space:]' < "$CASE/expected.status")"
if [ "$status" != "$expected_status" ]; then
    echo "Exit status $status, expected $expected_status"
    [ -s actual.err ] && { echo "stderr:"; cat actual.err; }
    fail=1
fi
if [ -f "$CASE/expected.e" ]; then
    if [ ! -f program.e ]; then
        echo "No listing written"
        fail=1
    elif ! cmp -s <(expand "$CASE/expected.e") program.e; then
        echo "Listing differs (expected vs actual):"
        diff -u <(expand "$CASE/expected.e") program.e
        fail=1
    fi
elif [ -f program.e ]; then
    echo "A listing was written, none expected:"
    cat program.e
    fail=1
fi
exit $fail
