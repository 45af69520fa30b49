#!/usr/bin/env bash
# valtoris-asm never destroys a file: no output replaces an input of the call (compared as
# files: through links, other folder names, hard links), a program named like its listing is
# refused, a link is followed and kept, a FIFO is written in place, -o - writes the image to
# standard output, and a failed write keeps the old file whole, leaves no temporary file and
# names the file and the system's reason.
#
# Usage: files.sh PATH/TO/valtoris-asm
source "$(dirname "$0")/support.bash" "$@"

cd "$WORK"
cp "$ROOT/models/rv32i/rv32i.assembler" .
cat > small.a <<'EOF'
start   addi a0, zero, 5
        addi a1, zero, 7
        add  a2, a0, a1
        jal  zero, start
EOF
# A definition that includes the model from another folder, and more names for files.
mkdir defs listings
printf '#include "../rv32i.assembler"\n' > defs/cpu.vsk
cp small.a inc.a
cp small.a prog.e
ln -s . here
ln rv32i.assembler hard.bin
ln -s defs/cpu.vsk linked.e
cp small.a linked.a

fingerprint() { md5sum rv32i.assembler small.a prog.e defs/cpu.vsk inc.a linked.a; }
before="$(fingerprint)"

# Calls that would replace an input: each is a usage error that writes nothing.
refused=(
    "--format bin -o rv32i.assembler small.a|would overwrite the definition of small.a"
    "--format bin -o here/small.a small.a|would overwrite the program small.a"
    "--format bin -o hard.bin small.a|would overwrite the definition of small.a"
    "--definition defs/cpu.vsk --format bin -o rv32i.assembler inc.a|would overwrite the file that the definition of inc.a includes"
    "--definition defs/cpu.vsk linked.a|the listing of linked.a would overwrite the definition of linked.a"
    "prog.e|the listing of prog.e would replace the program itself"
    "small.a here/small.a|two outputs of this call would be the same file"
)
for entry in "${refused[@]}"; do
    run_entry "$entry"
    [ "$status" = 2 ] || fail "'$args': exit status $status, expected 2"
    grep -qF "$message" err.txt || fail "'$args': expected '$message', got: $(cat err.txt)"
    [ -s out.txt ] && fail "'$args': printed on standard output"
    [ "$(fingerprint)" = "$before" ] || { fail "'$args': an input changed"; before="$(fingerprint)"; }
    [ -e small.e ] || [ -e small.bin ] && { fail "'$args': wrote an output"; rm -f small.e small.bin; }
done

# A link is followed and stays a link; the file it names gets the output.
ln -s listings/small.e small.e
ln -s listings/image.bin link.bin
"$ASM" --format bin -o link.bin small.a > /dev/null || fail "writing through links failed"
[ -L small.e ] && [ -L link.bin ] || fail "a link was replaced by a file"
grep -q '^# Assembling: OK' listings/small.e || fail "the listing did not reach the link's file"
[ "$(stat -c %s listings/image.bin)" = 16 ] || fail "the image did not reach the link's file"

# A FIFO is written in place, not replaced by a file.
mkfifo pipe.bin
cat pipe.bin > from-pipe.bin &
reader=$!
"$ASM" --format bin -o pipe.bin small.a > /dev/null || fail "writing into a FIFO failed"
wait $reader
[ -p pipe.bin ] || fail "the FIFO was replaced"
cmp -s from-pipe.bin listings/image.bin || fail "the FIFO did not carry the image"

# -o -: the image on standard output, the console text on standard error, the listing beside
# the program as always.
rm -f listings/small.e
"$ASM" --format bin -o - small.a > stdout.bin 2> stderr.txt || fail "-o - failed"
cmp -s stdout.bin listings/image.bin || fail "-o -: standard output is not the image"
grep -q 'Output file successfully generated!' stderr.txt || fail "-o -: no console text on standard error"
[ -s listings/small.e ] || fail "-o -: no listing"

# A write that fails half-way (the file size limit stands in for a full disk): the old
# listing stays whole, no temporary file is left, and the file and the reason are named.
python3 -c "print('\n'.join('        addi a0, a0, 1' for _ in range(3000)))" > big.a
printf 'old listing\n' > big.e
(trap '' XFSZ; ulimit -f 8; "$ASM" big.a > out.txt 2> err.txt)
status=$?
[ "$status" = 1 ] || fail "a failed listing: exit status $status, expected 1"
grep -qx 'Writing to the output file failed!' out.txt || fail "a failed listing: $(cat out.txt)"
grep -qx "valtoris-asm: $WORK/big.e: File too large" err.txt ||
    fail "a failed listing does not name its file and reason: $(cat err.txt)"
[ "$(cat big.e)" = "old listing" ] || fail "a failed listing damaged the old one"
ls ./*.part > /dev/null 2>&1 && fail "a temporary file was left: $(ls ./*.part)"

[ "$failed" -eq 0 ] || { echo "files: at least one check failed"; exit 1; }
echo "files: ${#refused[@]} refusals, links, FIFO, standard output and a failed write checked"
