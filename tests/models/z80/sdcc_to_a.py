#!/usr/bin/env python3
"""Rewrites the assembly that sdcc -mz80 -S writes (asxxxx syntax) into this model's syntax.

usage: sdcc_to_a.py IN.asm OUT.a

  - .module, .optsdcc, .globl and .area go: the areas stay in the order sdcc wrote them,
    one after the other from address 0;
  - "name::" and "name:" become a label in the first column; a local label "00101$" becomes
    "L<n>_00101", n counting the ordinary labels before it (its scope);
  - "name = value" becomes "name .equ value";
  - the immediate mark "#" goes; "d (ix)" becomes "(ix+d)"; "#<(sym)" and "#>(sym)" become
    LOW(sym) and HIGH(sym);
  - "and a, x", "or a, x", "xor a, x" and "cp a, x" lose the "a,": Zilog (and z80asm) write
    these with one operand;
  - .db, .dw and .ascii become .byte, .word and .byte;
  - "sym + k", an address inside a block that .ds reserves, becomes a label of its own,
    "sym__k", placed by splitting that .ds, since operands are single numbers or labels here.
Anything else that this rewrite does not know stops it with a message.
"""
import re
import sys

LOCAL = re.compile(r"\b(\d{5})\$")
OFFSET = re.compile(r"\(?\s*(\w+)\s*\+\s*(\d+)\s*\)?")


def code_part(line):
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"':
            quoted = not quoted
        elif ch == ";" and not quoted:
            return line[:i].rstrip()
    return line.rstrip()


def main():
    src, dst = sys.argv[1:3]
    scope = 0
    lines = []          # (label, instruction) in order
    splits = {}         # symbol -> offsets that need a label
    with open(src, encoding="ascii") as f:
        raw_lines = f.read().split("\n")
    for number, raw in enumerate(raw_lines, 1):
        code = code_part(raw)
        if not code.strip():
            continue
        m = re.match(r"^(\w+|\d{5}\$)::?\s*(.*)$", code)
        label = ""
        if m:
            label, code = m.group(1), m.group(2)
            if LOCAL.fullmatch(label):
                label = f"L{scope}_{label[:-1]}"
            else:
                scope += 1
        m = re.match(r"^(\w+)\s*=\s*(\S+)$", code.strip())
        if m and not label:
            lines.append((m.group(1), f".equ {m.group(2)}"))
            continue
        parts = code.split(None, 1)
        op = parts[0].lower() if parts else ""
        args = parts[1].strip() if len(parts) > 1 else ""
        if op in (".module", ".optsdcc", ".globl", ".area"):
            op = ""
        elif op in (".db", ".byte"):
            op = ".byte"
        elif op in (".dw", ".word"):
            op = ".word"
        elif op == ".ascii":
            op = ".byte"
        elif op and not re.fullmatch(r"[a-z]+|\.ds", op):
            sys.exit(f"sdcc_to_a.py: line {number}: unknown directive {raw.strip()!r}")
        args = LOCAL.sub(lambda m: f"L{scope}_{m.group(1)}", args)
        args = re.sub(r"#<\((\w+)\)", r"LOW(\1)", args)
        args = re.sub(r"#>\((\w+)\)", r"HIGH(\1)", args)
        args = args.replace("#", "")

        def offset_label(m):
            symbol, offset = m.group(1), int(m.group(2))
            splits.setdefault(symbol, set()).add(offset)
            return f"{symbol}__{offset}"

        if not args.startswith('"'):
            args = re.sub(r"\(\s*\(?\s*(\w+)\s*\+\s*(\d+)\s*\)?\s*\)",
                          lambda m: "(" + offset_label(m) + ")", args)
            args = re.sub(r"(\w+)\s*\+\s*(\d+)", offset_label, args)
            args = re.sub(r"(-?\d+)\s*\((i[xy])\)",
                          lambda m: f"({m.group(2)}{'+' if int(m.group(1)) >= 0 else ''}{m.group(1)})",
                          args)
        if op in ("and", "or", "xor", "cp"):
            args = re.sub(r"^a\s*,\s*", "", args)
        if re.search(r"[<>*/&|]", args) and not args.startswith('"'):
            sys.exit(f"sdcc_to_a.py: line {number}: expression not supported: {raw.strip()!r}")
        lines.append((label, f"{op} {args}".strip() if op else ""))

    # Split the .ds blocks that have addresses inside them.
    out = []
    pending = None      # the symbol whose .ds comes next
    for label, instr in lines:
        if label and not instr:
            pending = label if label in splits else None
            out.append(label)
            continue
        m = re.fullmatch(r"\.ds (\d+)", instr)
        symbol = label if label in splits else pending
        if m and symbol:
            size, start = int(m.group(1)), 0
            here = label
            for offset in sorted(splits.pop(symbol)) + [size]:
                if offset > size:
                    sys.exit(f"sdcc_to_a.py: {symbol} + {offset} lies outside its .ds {size}")
                if offset > start or offset == size:
                    if offset > start:
                        out.append(f"{here:<15} .ds {offset - start}")
                    elif here:
                        out.append(here)
                here, start = f"{symbol}__{offset}", offset
            pending = None
            continue
        pending = None
        out.append(f"{label:<15} {instr}" if instr else label)
    if splits:
        sys.exit(f"sdcc_to_a.py: no .ds block found for {', '.join(sorted(splits))}")
    with open(dst, "w", encoding="ascii") as f:
        f.write("; rewritten from sdcc output by sdcc_to_a.py\n" + "\n".join(out) + "\n")


if __name__ == "__main__":
    main()
