#!/usr/bin/env bash
# Checks an installed tree: the layout under PREFIX, the command-line assembler run from an
# unrelated folder on a program whose definition is a "$" include, the libraries the
# executables need, the desktop entry, the icons, the man pages and the MIME type.
#
#   check_installed.sh PREFIX [--without-editor]
#
# Every problem is reported; the exit status is 1 when there was any.
set -uo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SOURCE="$(cd "$HERE/../.." && pwd)"
PREFIX="$(cd "$1" && pwd)"
WITH_EDITOR=1
[ "${2:-}" = --without-editor ] && WITH_EDITOR=0

source "$SOURCE/scripts/setup.sh"
PACKAGES=(desktop-file-utils man-db shared-mime-info file git)
install_missing
set +e  # keep going after a failed check, so that one run lists every problem

DATA="$PREFIX/share/valtoris-assembler"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

executables=(valtoris-asm)
[ "$WITH_EDITOR" = 1 ] && executables+=(valtoris-assembler)

# The shipped data is exactly the tracked files of those folders, byte for byte, with each
# model's highlighter file also in the highlighter menu's folder: "installed source" pairs.
git -C "$SOURCE" ls-files models syntax-highlighters examples | sed 's|.*|& &|' > "$WORK/pairs"
git -C "$SOURCE" ls-files 'models/*/*.xml' |
    sed 's|^models/[^/]*/\(.*\)$|syntax-highlighters/\1 &|' >> "$WORK/pairs"
cut -d' ' -f1 "$WORK/pairs" | sort > "$WORK/shipped"
[ -s "$WORK/shipped" ] || fail "no tracked data files found in $SOURCE"
while read -r file source; do
    cmp -s "$SOURCE/$source" "$DATA/$file" || fail "share/valtoris-assembler/$file missing or different"
done < "$WORK/pairs"
(cd "$DATA" && find . -type f | sed 's|^\./||' | sort) > "$WORK/installed"
comm -13 "$WORK/shipped" "$WORK/installed" | while read -r file; do
    echo "FAIL: share/valtoris-assembler/$file is not a shipped file"
done | grep . && failed=1

for exe in "${executables[@]}"; do
    [ -x "$PREFIX/bin/$exe" ] || { fail "bin/$exe missing or not executable"; continue; }
    missing="$(ldd "$PREFIX/bin/$exe" | grep 'not found')" && fail "bin/$exe lacks: $missing"
done

# The assembler finds the installed models from a folder of its own.
if ! bash "$SOURCE/tests/golden/run_case.sh" "$PREFIX/bin/valtoris-asm" \
    "$HERE/rv32i-include-from-any-folder"; then
    fail "the installed valtoris-asm does not assemble with a \"\$/\" include"
fi

entry="$PREFIX/share/applications/valtoris-assembler.desktop"
if [ ! -f "$entry" ]; then
    fail "share/applications/valtoris-assembler.desktop missing"
else
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
    icon_name="$(sed -n 's/^Icon=//p' "$entry")"
    mime_types="$(sed -n 's/^MimeType=//p' "$entry")"
    [ "$WITH_EDITOR" = 0 ] || [ -x "$PREFIX/bin/$exec_name" ] ||
        fail "the entry starts '$exec_name', which is not installed"
    [ -f "$PREFIX/share/icons/hicolor/scalable/apps/$icon_name.svg" ] ||
        fail "the entry's icon '$icon_name' is not installed"
fi

icons="$PREFIX/share/icons/hicolor"
[ -s "$icons/scalable/apps/valtoris-assembler.svg" ] || fail "the scalable icon is missing"
for size in 16 22 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/valtoris-assembler.png"
    file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
        fail "${png#$PREFIX/} is not a $size x $size PNG"
done

for exe in valtoris-asm valtoris-assembler; do
    page="$PREFIX/share/man/man1/$exe.1.gz"
    if [ ! -f "$page" ]; then
        fail "share/man/man1/$exe.1.gz missing"
        continue
    fi
    MANWIDTH=80 man --warnings -l "$page" > "$WORK/page" 2> "$WORK/warnings"
    [ -s "$WORK/warnings" ] && fail "man warns about $exe.1: $(cat "$WORK/warnings")"
    grep -A1 '^NAME' "$WORK/page" | grep -Eq "^ *$exe +- " || fail "$exe.1 does not render its NAME"
done

# Only definition files get the type; "*.a" stays with static libraries.
mime="$PREFIX/share/mime/packages/valtoris-assembler.xml"
if [ ! -f "$mime" ]; then
    fail "share/mime/packages/valtoris-assembler.xml missing"
else
    mkdir -p "$WORK/mime/packages"
    cp "$mime" "$WORK/mime/packages/"
    # It warns that the folder is not on the XDG search path, which is the point here.
    update-mime-database "$WORK/mime" > "$WORK/mime.log" 2>&1 ||
        fail "update-mime-database rejects the MIME type: $(cat "$WORK/mime.log")"
    globs="$(grep -v '^#' "$WORK/mime/globs2" | cut -d: -f2,3 | sort | tr '\n' ' ')"
    [ "$globs" = "text/x-vesk:*.assembler text/x-vesk:*.vsk " ] ||
        fail "the MIME type globs are '$globs'"
    [ "${mime_types:-}" = "text/x-vesk;" ] || fail "the entry opens '${mime_types:-}'"
fi

doc="$PREFIX/share/doc/valtoris-assembler"
[ -f "$doc/README.md" ] || fail "the README is not installed"
# The copyright file holds the licence of LICENSE, its terms as continuation lines.
copyright="$doc/copyright"
if [ ! -f "$copyright" ]; then
    fail "share/doc/valtoris-assembler/copyright missing"
else
    head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "the copyright file is not in the machine-readable format"
    holder="$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")"
    grep -qxF "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
    sed '1,/^Copyright (c)/d' "$SOURCE/LICENSE" | sed '1d' > "$WORK/terms"
    sed '1,/^License: MIT$/d' "$copyright" | sed 's/^ //; s/^\.$//' > "$WORK/copyright-terms"
    cmp -s "$WORK/terms" "$WORK/copyright-terms" ||
        fail "the copyright file's licence terms differ from LICENSE"
fi
gzip -t "$doc/changelog.Debian.gz" 2>/dev/null || fail "changelog.Debian.gz missing or damaged"

exit $failed
