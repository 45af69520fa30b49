#!/usr/bin/env bash
# valtoris-asm with several programs: a batch, with -j 1 and -j 2, prints exactly the console
# texts of one-at-a-time runs in the order given, each after a heading line that names its
# program, writes byte-identical listings and combines
# the exit statuses; -q keeps only the failures' errors; images are written for the programs
# that assembled and stale ones removed for the others; usage errors assemble nothing.
#
# Usage: batch.sh PATH/TO/valtoris-asm
source "$(dirname "$0")/support.bash" "$@"

# Programs in folders of several processors, each folder with its one definition; a failing
# program and one without machine code among them.
SOURCE="$WORK/source"
mkdir -p "$SOURCE"
for example in simple rv32i mos6502 avr z80 i8051; do
    cp -r "$ROOT/examples/$example" "$SOURCE/$example"
done
for copy in 1 2 3; do
    mkdir "$SOURCE/corpus$copy"
    cp "$ROOT/models/rv32i/rv32i.assembler" "$ROOT"/tests/models/rv32i/corpus/*.a "$SOURCE/corpus$copy/"
done
cp "$ROOT/tests/golden/err-duplicate-label/program.a" "$SOURCE/simple/broken.a"
printf '; nothing but a comment\n' > "$SOURCE/simple/empty.a"
programs=()
for program in "$SOURCE"/*/*.a; do
    programs+=("${program#"$SOURCE"/}")
done
[ ${#programs[@]} -ge 16 ] || fail "only ${#programs[@]} programs found"

# The reference: one call per program, the outputs kept aside, each after the heading that
# names its program in a batch. Every run happens in the same folder, since listings and
# messages name the program's full path.
TREE="$WORK/tree"
cp -r "$SOURCE" "$TREE"
: > "$WORK/single.out"
expected_status=0
any_failed=0
any_empty=0
for program in "${programs[@]}"; do
    (cd "$TREE" && "$ASM" "$program") > "$WORK/one.out" 2> /dev/null
    case $? in
        1) any_failed=1 ;;
        3) any_empty=1 ;;
    esac
    if [ -s "$WORK/one.out" ]; then
        printf '==> %s <==\n' "$program" >> "$WORK/single.out"
        cat "$WORK/one.out" >> "$WORK/single.out"
    fi
done
mv "$TREE" "$WORK/single"
[ $any_empty -eq 1 ] && expected_status=3
[ $any_failed -eq 1 ] && expected_status=1
[ "$expected_status" = 1 ] || fail "the reference runs should include a failure"

for jobs in 1 2; do
    rm -rf "$TREE"
    cp -r "$SOURCE" "$TREE"
    (cd "$TREE" && "$ASM" -j "$jobs" "${programs[@]}") > "$WORK/batch.out" 2> "$WORK/batch.err"
    status=$?
    [ "$status" = "$expected_status" ] || fail "-j $jobs: exit status $status, expected $expected_status"
    diff -u "$WORK/single.out" "$WORK/batch.out" > "$WORK/diff" ||
        { fail "-j $jobs: console text differs from one-at-a-time runs"; head -20 "$WORK/diff"; }
    for program in "${programs[@]}"; do
        listing="${program%?}e"
        if [ -f "$WORK/single/$listing" ]; then
            cmp -s "$WORK/single/$listing" "$TREE/$listing" ||
                fail "-j $jobs: listing $listing differs"
        elif [ -f "$TREE/$listing" ]; then
            fail "-j $jobs: listing $listing written, none by the single run"
        fi
    done
    [ -s "$WORK/batch.err" ] && fail "-j $jobs: unexpected remarks: $(cat "$WORK/batch.err")"
done

# The exit status of a batch without failures is 3 as soon as one listing lacks machine code.
(cd "$TREE" && "$ASM" -j 2 simple/program.a simple/empty.a rv32i/primes.a) > /dev/null
[ $? = 3 ] || fail "a batch with a listing without machine code should exit with 3"
(cd "$TREE" && "$ASM" -j 2 simple/program.a rv32i/primes.a) > /dev/null
[ $? = 0 ] || fail "a batch of good programs should exit with 0"

# Quiet: only the failing program's errors under its heading, without its definition's ready
# line; the programs that assembled print nothing, not even a heading.
(cd "$TREE" && "$ASM" -q -j 2 rv32i/primes.a simple/broken.a simple/empty.a) \
    > "$WORK/quiet.out" 2> "$WORK/quiet.err"
[ $? = 1 ] || fail "-q: exit status should stay 1"
{
    echo "==> simple/broken.a <=="
    (cd "$TREE" && "$ASM" simple/broken.a) 2> /dev/null | tail -n +2
} > "$WORK/broken.errors"
cmp -s "$WORK/quiet.out" "$WORK/broken.errors" ||
    { fail "-q: expected only the errors of broken.a:"; diff "$WORK/broken.errors" "$WORK/quiet.out"; }
[ -s "$WORK/quiet.err" ] && fail "-q: remarks on standard error: $(cat "$WORK/quiet.err")"

# Images beside the programs that assembled; none, and no stale one, for the others.
cd "$TREE"
echo stale > simple/broken.hex
echo stale > simple/empty.hex
"$ASM" -q -j 2 --format ihex rv32i/primes.a simple/broken.a avr/blink.a simple/empty.a > /dev/null
[ $? = 1 ] || fail "--format with a failing program should exit with 1"
for image in rv32i/primes.hex avr/blink.hex; do
    head -c 1 "$image" 2> /dev/null | grep -q ':' || fail "no Intel HEX image $image"
done
for stale in simple/broken.hex simple/empty.hex; do
    [ -e "$stale" ] && fail "stale image $stale was not removed"
done

# Usage errors: status 2, nothing on standard output, no listing, no image.
rm -f simple/program.e simple/program.bin
cp simple/program.a simple/program.hex
usage_cases=(
    "--format bin -o one.bin simple/program.a rv32i/primes.a"
    "simple/program.a simple/program.a"
    "--format ihex simple/program.hex"
    "--format elf simple/program.a"
    "-j 0 simple/program.a"
    "--fill 00 simple/program.a"
    "simple/program.a --bogus"
)
for args in "${usage_cases[@]}"; do
    # shellcheck disable=SC2086
    "$ASM" $args > usage.out 2> usage.err
    status=$?
    [ "$status" = 2 ] || fail "'$args': exit status $status, expected 2"
    [ -s usage.out ] && fail "'$args': printed on standard output"
    grep -q '^valtoris-asm: ' usage.err || fail "'$args': no message on standard error"
    [ -e simple/program.e ] && { fail "'$args': a listing was written"; rm -f simple/program.e; }
    [ -e simple/program.bin ] || [ -e one.bin ] && fail "'$args': an image was written"
done
cmp -s simple/program.a simple/program.hex || fail "the program named like its image was overwritten"

# The version is CMake's project version; the help names every option.
version="$(sed -n 's/^project(valtoris VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ "$("$ASM" --version)" = "valtoris-asm $version" ] || fail "--version: $("$ASM" --version)"
help="$("$ASM" --help)"
for option in --check --definition --format -o --output --fill --word-order --memh-width \
              -j --jobs -q --quiet --diagnostics-format --help --version bin ihex memh \
              logisim; do
    grep -q -- "$option" <<< "$help" || fail "--help does not mention $option"
done

[ "$failed" -eq 0 ] || { echo "batch: at least one check failed"; exit 1; }
echo "batch: ${#programs[@]} programs; -j 1 and -j 2 match one-at-a-time runs"
