"""Z80 against z80asm; sdcc compiles the C programs of corpus/c/ for the corpus."""
REFERENCE = "z80asm"
TOOLS = ("z80asm", "sdcc")
PACKAGES = ("z80asm", "sdcc")
COMPILE = ("corpus/c/*.c", "sdcc_{stem}", (
    ("sdcc", "-mz80", "-S", "--no-std-crt0", "-o", "{stem}.asm", "{source}"),
    ("sdcc_to_a.py", "{stem}.asm", "{program}"),
))
# The first .org of a program gives the image's first address; later ones become fills.
REWRITE = ("to_z80asm.py", "{name}.a", "{name}.asm", "base")
BASE_FILE = "base"
ASSEMBLE = (("z80asm", "-o", "ref.bin", "{name}.asm"),)
# z80asm only warns when it truncates a value; any message means the programs differ.
SILENT_REFERENCE = True
CHECKS = (("check_errors.py", "{asm}", "{model}", "{here}/errors.txt"),)
