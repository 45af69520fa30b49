"""ARMv6-M Thumb against GNU as for ARM (Cortex-M0), linked at 0 and dumped with objcopy.

The compiler output in corpus/compiled/*.s is what arm-none-eabi-gcc writes from the .c files
beside it (compile.sh); from_gcc.py turns it into the model's syntax.
"""
REFERENCE = "GNU as"
TOOLS = ("arm-none-eabi-as", "arm-none-eabi-ld", "arm-none-eabi-objcopy")
PACKAGES = ("binutils-arm-none-eabi",)
COMPILE = ("corpus/compiled/*.s", "gcc_{stem}", (("from_gcc.py", "{source}", "{program}"),))
REWRITE = ("to_gas.py", "{name}.a", "{name}.s")
ASSEMBLE = (
    ("arm-none-eabi-as", "-mcpu=cortex-m0", "-mthumb", "-o", "{name}.o", "{name}.s"),
    # -e 0 only names the entry point, so that ld does not look for _start.
    ("arm-none-eabi-ld", "-Ttext=0", "-e", "0", "-o", "{name}.elf", "{name}.o"),
    ("arm-none-eabi-objcopy", "-O", "binary", "{name}.elf", "ref.bin"),
)
NOISE = "deprecated|Assembler messages"
UNIT = 2
CHECKS = (("refusals.py", "{asm}", "{model}"),)
