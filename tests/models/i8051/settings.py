"""Intel 8051 against as31; sdcc compiles the C programs of c/ for the corpus."""
REFERENCE = "as31"
TOOLS = ("as31", "sdcc")
PACKAGES = ("as31", "sdcc")
# sdcc_to_a.py links the areas of the one file.
COMPILE = ("c/*.c", "c_{stem}", (
    ("sdcc", "-mmcs51", "-S", "-o", "{stem}.asm", "{source}"),
    ("sdcc_to_a.py", "{stem}.asm", "{program}"),
))
REWRITE = ("to_as31.py", "{name}.a", "{name}.asm")
ASSEMBLE = (
    ("as31", "-Fhex", "{name}.asm"),
    ("hex_to_bin.py", "{name}.hex", "ref.bin"),
)
NOISE = "^Begin Pass|^incLineCount"
CHECKS = (("check_refusals.py", "{asm}", "{model}"),)
