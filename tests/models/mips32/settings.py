"""MIPS32 against GNU as for little-endian MIPS, linked at 0 and dumped with objcopy.

-mno-fix-loongson3-llsc: Debian's GNU as puts a sync before every ll by default, a workaround
for an erratum of one processor family that is not part of MIPS32; the model emits ll alone.
"""
REFERENCE = "GNU as"
TOOLS = ("mipsel-linux-gnu-as", "mipsel-linux-gnu-ld", "mipsel-linux-gnu-objcopy",
         "mipsel-linux-gnu-objdump")
PACKAGES = ("binutils-mipsel-linux-gnu",)
# Label colons, .equ, string escapes in octal, and ".set noreorder", the model's only mode.
REWRITE = ("to_gas.py", "{name}.a", "{name}.s")
ASSEMBLE = (
    ("mipsel-linux-gnu-as", "-march=mips32", "-mno-pdr", "-mno-fix-loongson3-llsc", "-o",
     "{name}.o", "{name}.s"),
    # -e 0 only names the entry point, so that ld does not warn about a missing __start.
    ("mipsel-linux-gnu-ld", "-m", "elf32ltsmip", "-Ttext=0", "-e", "0", "-o", "{name}.elf",
     "{name}.o"),
    ("mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", "{name}.elf", "ref.bin"),
)
NOISE = "Warning:"
# GNU as rounds the size of .text up to a multiple of 16, its alignment there, with zeros
# (which are also nops). A program that uses a larger .align ends on that boundary itself.
ALIGN_IMAGE = 16
UNIT = 4
DISASSEMBLE = ("mipsel-linux-gnu-objdump", "-d", "--start-address={start}",
               "--stop-address={stop}", "{name}.elf")
CHECKS = (("check_refusals.py", "{asm}", "{model}"),)
