"""RV32I against GNU as for RISC-V, linked at 0 and dumped with objcopy."""
REFERENCE = "GNU as"
TOOLS = ("riscv64-linux-gnu-as", "riscv64-linux-gnu-ld", "riscv64-linux-gnu-objcopy")
PACKAGES = ("binutils-riscv64-linux-gnu",)
GENERATE = ("gen_corpus.py", "{generated}/generated.a")
REWRITE = ("to_gas.py", "{name}.a", "{name}.s")
ASSEMBLE = (
    ("riscv64-linux-gnu-as", "-march=rv32i", "-mabi=ilp32", "-mno-relax", "-o", "{name}.o",
     "{name}.s"),
    # -e 0 only names the entry point, so that ld does not warn about a missing _start.
    ("riscv64-linux-gnu-ld", "-m", "elf32lriscv", "-Ttext=0", "-e", "0", "-o", "{name}.elf",
     "{name}.o"),
    ("riscv64-linux-gnu-objcopy", "-O", "binary", "{name}.elf", "ref.bin"),
)
UNIT = 4
