#!/usr/bin/env python3
"""Converts the output of mipsel-linux-gnu-gcc -S into a program in the MIPS32 model's syntax.

The model knows one location counter and no sections, so the sections are laid out one after
the other: code (.text), read-only data (.rdata, .rodata*), data (.data, .sdata) and zero-filled
data (.bss, .sbss, .comm), each in the order the compiler wrote it. The rest is spelling:
  name:                  ->  name                 (a label in the first column, no colon)
  $L12, CSWTCH.3         ->  _L12, CSWTCH_3       (label names of letters, digits and '_')
  .ascii "a\\011\\000"   ->  .ascii / .byte lines (escapes the model reads; see below)
  .comm name,size,align  ->  .balign align, name, .space size   (in the zero-filled data)
Directives that only describe the object file (.globl, .ent, .frame, .type, .size ...) are
dropped. The compiler writes its functions under ".set noreorder"; an instruction outside that
mode would be reordered by GNU as and is refused here, as is anything else the model does not
take (another section, another relocation operator, .align 0).

Usage: from_gcc.py IN.s OUT.a
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from syntax import gas_string_bytes  # noqa: E402

DROPPED = {".file", ".nan", ".module", ".globl", ".global", ".local", ".ent", ".end", ".frame",
           ".mask", ".fmask", ".type", ".size", ".ident", ".insn", ".gnu_attribute",
           ".abicalls", ".option", ".weak", ".hidden", ".cfi_startproc", ".cfi_endproc"}
KEPT_DATA = {".align", ".word", ".half", ".byte", ".space"}
ORDER = ["text", "rodata", "data", "bss"]
SYMBOL = re.compile(r"[A-Za-z_.$][A-Za-z0-9_.$]*")


class Unsupported(Exception):
    pass


def section_of(name):
    if name == ".text" or name.startswith(".text."):
        return "text"
    if name in (".rdata",) or name.startswith(".rodata"):
        return "rodata"
    if name in (".data", ".sdata") or name.startswith(".data."):
        return "data"
    if name in (".bss", ".sbss") or name.startswith(".bss."):
        return "bss"
    if name.startswith(".note") or name.startswith(".mdebug") or name == ".gnu.attributes":
        return None     # nothing of these reaches the image
    raise Unsupported(f"section {name}")


def string_lines(data):
    """.ascii lines for bytes the model's strings can hold, .byte lines for the others.

    A string escape takes \\n, \\r, \\\\, \\", \\' and \\HH; a backslash, zero and another
    digit reads as the zero escape, which may only end a string, so bytes below 0x10 other
    than line feed and carriage return go to .byte lines (a final zero ends its string as
    \\0). Data that is mostly such bytes, like a bytecode program, is all .byte lines.
    """
    control = sum(1 for b in data if b < 32 and b not in (10, 13)) + sum(1 for b in data if b > 126)
    if control * 2 > len(data):
        return [f"    .byte {', '.join(str(b) for b in data[k:k + 8])}" for k in range(0, len(data), 8)]
    lines, text, pending = [], "", []

    def flush():
        nonlocal text, pending
        if text:
            lines.append(f'    .ascii "{text}"')
        if pending:
            lines.append(f"    .byte {', '.join(pending)}")
        text, pending = "", []

    for k, b in enumerate(data):
        if b < 16 and b not in (10, 13) and not (b == 0 and k == len(data) - 1 and text):
            if text:
                flush()
            pending.append(str(b))
            if len(pending) == 8:
                flush()
            continue
        if pending:
            flush()
        if b == 0:
            text += "\\0"
        elif b in (10, 13):
            text += "\\n" if b == 10 else "\\r"
        elif b in (34, 39, 92):
            text += "\\" + chr(b)
        elif 32 <= b < 127:
            text += chr(b)
        else:
            text += "\\%02x" % b
    flush()
    return lines


def convert(lines):
    sections = {name: [] for name in ORDER}
    current, previous = "text", "text"
    noreorder = False
    names = {}

    def rename(symbol):
        if symbol not in names:
            new = symbol.replace("$", "_").replace(".", "_")
            if len(new) > 32:
                raise Unsupported(f"label {symbol} is longer than 32 characters")
            names[symbol] = new
        return names[symbol]

    # First every label and common symbol, so that operands can be told from registers.
    for raw in lines:
        line = raw.split("#", 1)[0] if '"' not in raw else raw
        m = re.match(r"^([A-Za-z_.$][A-Za-z0-9_.$]*):", line)
        if m:
            rename(m.group(1))
        m = re.match(r"^\s*\.(?:l?comm)\s+([A-Za-z_.$][A-Za-z0-9_.$]*)", line)
        if m:
            rename(m.group(1))

    def operands(text):
        return SYMBOL.sub(lambda m: names.get(m.group(0), m.group(0)), text)

    for number, raw in enumerate(lines, 1):
        line = raw.rstrip("\n")
        if '"' not in line:
            line = line.split("#", 1)[0]
        line = line.rstrip()
        if not line.strip():
            continue
        try:
            m = re.match(r"^([A-Za-z_.$][A-Za-z0-9_.$]*):\s*$", line)
            if m:
                sections[current].append(names[m.group(1)])
                continue
            fields = line.split(None, 1)
            word, rest = fields[0], (fields[1].strip() if len(fields) > 1 else "")
            if word in DROPPED:
                continue
            if word == ".set":
                if rest == "noreorder":
                    noreorder = True
                elif rest == "reorder":
                    noreorder = False
                continue
            if word in (".text", ".data", ".rdata", ".bss", ".sdata", ".sbss"):
                previous, current = current, section_of(word)
                continue
            if word == ".section":
                target = section_of(rest.split(",")[0].strip())
                previous, current = current, target
                continue
            if word == ".previous":
                previous, current = current, previous
                continue
            if current is None:
                continue
            if word in (".comm", ".lcomm"):
                parts = [p.strip() for p in rest.split(",")]
                align = int(parts[2], 0) if len(parts) > 2 else 4
                sections["bss"] += [f"    .balign {align}", names[parts[0]], f"    .space {parts[1]}"]
                continue
            if word == ".align" and int(rest, 0) == 0:
                raise Unsupported(".align 0")
            if word in KEPT_DATA:
                sections[current].append(f"    {word} {operands(rest)}")
                continue
            if word in (".ascii", ".asciz", ".string"):
                try:
                    data = gas_string_bytes(rest.strip()[1:-1])
                except ValueError as e:
                    raise Unsupported(str(e))
                if word != ".ascii":
                    data += b"\0"
                sections[current] += string_lines(data)
                continue
            if word.startswith("."):
                raise Unsupported(f"directive {word}")
            # An instruction.
            if current != "text":
                raise Unsupported("an instruction outside the code section")
            if not noreorder:
                raise Unsupported("an instruction outside .set noreorder")
            if "%" in re.sub(r"%(hi|lo)\(", "", rest):
                raise Unsupported(f"relocation operator in {rest}")
            sections["text"].append(f"    {word} {operands(rest)}".rstrip())
        except Unsupported as e:
            sys.exit(f"line {number}: {e}: {raw.strip()}")

    out = []
    for name in ORDER:
        if sections[name]:
            out.append(f"# {name}")
            out += sections[name]
    return out


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="ascii") as f:
        lines = f.readlines()
    out = convert(lines)
    with open(dst, "w", encoding="ascii") as f:
        f.write(f"# Converted by from_gcc.py from {src.split('/')[-1]}, the output of\n")
        f.write("# mipsel-linux-gnu-gcc -S -march=mips32 -mno-abicalls -fno-pic -O2\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
