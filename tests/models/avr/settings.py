"""AVR against GNU as for AVR (binutils-avr): 16-bit words stored little-endian."""
REFERENCE = "GNU as"
TOOLS = ("avr-as", "avr-ld", "avr-objcopy")
PACKAGES = ("binutils-avr",)
# .org counts program words here and bytes in GNU as.
REWRITE = ("to_gas.py", "{name}.a", "{name}.s")
ASSEMBLE = (
    ("avr-as", "-mmcu=atmega328p", "-o", "{name}.o", "{name}.s"),
    ("avr-ld", "-mavr5", "-o", "{name}.elf", "{name}.o"),
    ("avr-objcopy", "-O", "binary", "-j", ".text", "{name}.elf", "ref.bin"),
)
UNIT = 2
