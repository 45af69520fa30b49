#!/usr/bin/env bash
# The editor holding a program must remove its lock file when it is ended by SIGTERM or SIGINT.
# Usage: lock_removed_on_signal.sh EDITOR EXAMPLE_FOLDER
set -uo pipefail

EDITOR_BIN="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail=0

for signal in TERM INT; do
    rm -rf "$WORK/case"
    mkdir -p "$WORK/case/home"
    cp "$2"/* "$WORK/case/"
    HOME="$WORK/case/home" QT_QPA_PLATFORM=offscreen "$EDITOR_BIN" "$WORK/case/program.a" \
        >"$WORK/case/out.txt" 2>&1 &
    pid=$!
    for _ in $(seq 1 200); do
        [ -e "$WORK/case/program.a.lock" ] && break
        sleep 0.1
    done
    if [ ! -e "$WORK/case/program.a.lock" ]; then
        echo "SIG$signal: the editor never locked the program" >&2
        kill -KILL "$pid" 2>/dev/null
        fail=1
        continue
    fi
    kill -"$signal" "$pid"
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "SIG$signal: the editor did not quit" >&2
        kill -KILL "$pid"
        fail=1
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "SIG$signal: exit status $status" >&2
        cat "$WORK/case/out.txt" >&2
        fail=1
    fi
    if [ -e "$WORK/case/program.a.lock" ]; then
        echo "SIG$signal: the lock file was left behind" >&2
        fail=1
    fi
done
exit $fail
