#!/usr/bin/env bash
# valtoris-asm says what went wrong where it used to be silent or misleading, and keeps every
# console text as it was: usage errors give their reason and a pointer to --help; a failed
# standard output fails the call; --diagnostics-format=gnu adds FILE:LINE lines on standard
# error and leaves standard output alone; the C array's name is a valid C identifier.
#
# Usage: messages.sh PATH/TO/valtoris-asm
source "$(dirname "$0")/support.bash" "$@"

cd "$WORK"
cp "$ROOT/models/toy/toy.vsk" .
cat > good.a <<'EOF'
        LD R1, 5
        ADD R1, R2
EOF
cat > bad.a <<'EOF'
        LD R1, 5
        FROB R1
        LD R1, 300
EOF

# Usage errors: the reason and the pointer to --help, not the whole help.
usage=(
    "--format=|--format needs a format, not an empty value"
    "--format bin --fill= good.a|--fill needs a byte, not an empty value"
    "--format bin --format ihex good.a|--format is given more than once"
    "--bogus good.a|unknown option --bogus"
)
for entry in "${usage[@]}"; do
    run_entry "$entry"
    [ "$status" = 2 ] || fail "'$args': exit status $status, expected 2"
    printf 'valtoris-asm: %s\nTry '\''valtoris-asm --help'\'' for more information.\n' "$message" > expected.txt
    cmp -s expected.txt err.txt || fail "'$args': standard error is: $(cat err.txt)"
    [ -s out.txt ] && fail "'$args': printed on standard output"
done

# A standard output that cannot be written fails the call, whatever it printed.
for args in "good.a" "--help" "--version" "--check toy.vsk"; do
    # shellcheck disable=SC2086
    "$ASM" $args > /dev/full 2> err.txt
    status=$?
    [ "$status" = 1 ] || fail "'$args' > /dev/full: exit status $status, expected 1"
    grep -qx 'valtoris-asm: cannot write standard output: No space left on device' err.txt ||
        fail "'$args' > /dev/full: $(cat err.txt)"
done

# GNU diagnostics: one line per error on standard error; standard output unchanged.
"$ASM" bad.a > plain.out 2> plain.err
plain_status=$?
"$ASM" --diagnostics-format=gnu bad.a > gnu.out 2> gnu.err
[ $? = "$plain_status" ] || fail "--diagnostics-format=gnu changed the exit status"
cmp -s plain.out gnu.out || fail "--diagnostics-format=gnu changed standard output"
cat > expected.err <<'EOF'
bad.a:2: error: Unrecognized assembly instruction (or assembler directive)!
bad.a:3: error: The number is out of range. Allowed range is[-128, 255].
EOF
diff -u expected.err gnu.err > diff.txt || { fail "--diagnostics-format=gnu:"; cat diff.txt; }
# A definition's errors name the definition file.
mkdir defs
printf 'init {\n    setProcessorName("X")\n}\n' > defs/broken.vsk
"$ASM" --diagnostics-format=gnu --check defs/broken.vsk > /dev/null 2> check.err
grep -qx "$WORK/defs/broken.vsk:3: error: expected ;, but got }" check.err ||
    fail "--diagnostics-format=gnu --check: $(cat check.err)"

# The C array is named after the file, but never a keyword.
"$ASM" --format c -o int.h good.a > /dev/null || fail "--format c -o int.h failed"
grep -q 'static const uint8_t int_image\[' int.h || fail "int.h: $(grep 'static const' int.h)"
if command -v cc > /dev/null; then
    printf '#include "int.h"\nint main(void) { return int_image[0] == 0; }\n' > use.c
    cc -Wall -Werror -c use.c -o use.o 2> cc.err || fail "int.h does not compile: $(cat cc.err)"
fi

[ "$failed" -eq 0 ] || { echo "messages: at least one check failed"; exit 1; }
echo "messages: usage errors, standard output failures, GNU diagnostics and C names checked"
