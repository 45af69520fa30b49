"""MOS 6502 against ca65 and ld65 (cc65) with a flat memory map."""
REFERENCE = "ca65"
TOOLS = ("ca65", "ld65")
PACKAGES = ("cc65",)
# The first .org of a program gives the image's first address; later ones become fills.
REWRITE = ("to_ca65.py", "{name}.a", "{name}.s", "base")
BASE_FILE = "base"
ASSEMBLE = (
    ("ca65", "-o", "{name}.o", "{name}.s"),
    ("ld65", "-C", "{here}/flat.cfg", "-o", "ref.bin", "{name}.o"),
)
NOISE = "Warning"
