#!/usr/bin/env python3
"""Rewrites the assembly output of sdcc -mmcs51 -S into a program for the i8051 model.

Usage: sdcc_to_a.py IN.asm OUT.a

sdcc writes for its own assembler and linker: relocatable areas, "name::" labels, local labels
"00101$", equates "ar7 = 0x07", and data variables reached as "(_x + 1)". The rewrite links
the one file itself:
  - variables of the data areas get fixed addresses (register bank 0 at 0, then DSEG, OSEG
    and ISEG from 0x08 on, XSEG from 0 in external RAM) and become constants, so that
    "(_x + 1)" turns into a plain number;
  - the code areas are laid out from address 0 in the order of their first appearance, as
    the linker does;
  - local labels get the name of the label that opens their scope;
  - .db and .ascii become .byte (at most 16 items a line), .ds in code becomes .skip.
Anything else that needs the linker (a code label inside an expression, .dw, bit variables)
stops the rewrite with a message: such C code is kept out of the corpus.
"""
import ast
import operator
import re
import sys

DATA_START = {"REG_BANK_0": 0x00, "DSEG": 0x08, "XSEG": 0x0000}
EXPRESSION = re.compile(r"\(\s*([A-Za-z_]\w*)\s*\+\s*(0x[0-9A-Fa-f]+|\d+)\s*\)")
LOCAL = re.compile(r"\b(\d+)\$")
# A whole operand of numbers and operators ("#0xff - 0x7a"), which the compiler folds no further.
ARITHMETIC = re.compile(r"^(#?)([0-9A-Fa-fx\s()+\-*/%&|^~<>]+)$")
OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
             ast.FloorDiv: operator.floordiv, ast.Mod: operator.mod, ast.BitAnd: operator.and_,
             ast.BitOr: operator.or_, ast.BitXor: operator.xor, ast.LShift: operator.lshift,
             ast.RShift: operator.rshift, ast.USub: operator.neg, ast.Invert: operator.invert}


def evaluate(node):
    """Value of a parsed expression made only of integer constants and operators."""
    if isinstance(node, ast.Constant) and isinstance(node.value, int):
        return node.value
    if isinstance(node, ast.BinOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](evaluate(node.left), evaluate(node.right))
    if isinstance(node, ast.UnaryOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](evaluate(node.operand))
    raise ValueError("not a constant expression")


def fold(operand):
    """"#0xff - 0x7a" -> "#0x85"; any other operand is returned as it is."""
    m = ARITHMETIC.match(operand.strip())
    if not m or not re.search(r"[\s()+\-*/%&|^~<>]", m.group(2).strip()):
        return operand
    try:
        value = evaluate(ast.parse(m.group(2).strip().replace("/", "//"), mode="eval").body)
    except (SyntaxError, ValueError):
        return operand
    return f"{m.group(1)}0x{value & 0xFFFF:X}" if value >= 0 else f"{m.group(1)}{value}"


def code_part(line):
    """The line without its comment (a ';' inside quotes is text)."""
    quote = None
    for i, ch in enumerate(line):
        if quote:
            if ch == quote and line[i - 1] != "\\":
                quote = None
        elif ch in "\"'":
            quote = ch
        elif ch == ";":
            return line[:i].rstrip()
    return line.rstrip()


def split_items(text):
    """Splits a .db list at the commas outside quotes."""
    items, current, quote = [], "", None
    for ch in text:
        if quote:
            current += ch
            if ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
            current += ch
        elif ch == ",":
            items.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        items.append(current.strip())
    return items


class Rewriter:
    def __init__(self):
        self.constants = {}         # name -> value text, in order of definition
        self.data = {}              # data symbol -> address
        self.area = None
        self.area_kind = {}         # area -> "CODE", "DATA", "XDATA", "BIT"
        self.code = {}              # code area -> list of output lines
        self.next_data = None
        self.next_xdata = 0
        self.pending = []           # data labels waiting for their .ds
        self.scope = "TOP"

    def fail(self, number, text, why):
        sys.exit(f"sdcc_to_a.py: line {number}: {why}: {text.strip()}")

    def enter_area(self, name, flags):
        self.area = name
        if name not in self.area_kind:
            kind = "CODE" if "CODE" in flags else "XDATA" if "XDATA" in flags else \
                "BIT" if "BIT" in flags else "DATA"
            self.area_kind[name] = kind
            if kind == "CODE":
                self.code[name] = []
        if self.area_kind[name] == "DATA":
            if name == "REG_BANK_0":
                self.next_data = 0
            elif self.next_data is None or self.next_data < DATA_START["DSEG"]:
                self.next_data = DATA_START["DSEG"]

    def operand_text(self, number, text):
        def resolve(match):
            name, offset = match.group(1), int(match.group(2), 0)
            if name not in self.data:
                self.fail(number, text, f"'{name}' is not a data variable")
            return f"0x{self.data[name] + offset:02X}"

        text = EXPRESSION.sub(resolve, text)
        text = LOCAL.sub(lambda m: f"{self.scope}_{m.group(1)}", text)
        text = ",".join(fold(part) for part in split_items(text))
        if re.search(r"[()<>]", text.replace("'('", "").replace("')'", "")):
            self.fail(number, text, "expression that needs the linker")
        return text

    def line(self, number, raw):
        text = code_part(raw)
        if not text.strip():
            return
        stripped = text.strip()
        directive = stripped.split()[0].lower()
        if directive in (".module", ".optsdcc", ".globl"):
            return
        if directive == ".area":
            m = re.match(r"\.area\s+(\w+)\s*(\(([^)]*)\))?", stripped, re.I)
            self.enter_area(m.group(1), (m.group(3) or "").upper())
            return
        m = re.match(r"^([A-Za-z_]\w*)\s*=\s*(\S+)$", stripped)
        if m:
            name, value = m.groups()
            if self.constants.get(name, value) != value:
                self.fail(number, text, "constant defined twice with two values")
            self.constants[name] = value
            return
        kind = self.area_kind.get(self.area, "DATA")
        m = re.match(r"^([A-Za-z_]\w*|\d+\$)(::?)\s*(.*)$", stripped)
        if m:
            label, rest = m.group(1), m.group(3)
            if kind == "CODE":
                if label.endswith("$"):
                    label = f"{self.scope}_{label[:-1]}"
                else:
                    self.scope = label
                self.code[self.area].append(label)
            else:
                self.pending.append(label)
            if not rest:
                return
            stripped = rest
            directive = stripped.split()[0].lower()
        if kind != "CODE":
            if directive == ".org":
                return
            if directive != ".ds":
                self.fail(number, text, "only .ds can stand in a data area")
            if kind == "BIT":
                self.fail(number, text, "bit variables are not supported")
            size = int(stripped.split()[1], 0)
            for label in self.pending:
                address = self.next_xdata if kind == "XDATA" else self.next_data
                self.data[label] = address
                self.constants[label] = f"0x{address:04X}" if kind == "XDATA" else f"0x{address:02X}"
            self.pending = []
            if kind == "XDATA":
                self.next_xdata += size
            else:
                self.next_data += size
            return
        self.code[self.area].extend(self.code_line(number, stripped, directive))

    def code_line(self, number, stripped, directive):
        if directive in (".db", ".byte"):
            # sdcc writes data bytes as immediates: ".db #0x01".
            items = [item.lstrip("#") for item in split_items(stripped.split(None, 1)[1])]
            return [f"        .byte {', '.join(items[i:i + 16])}" for i in range(0, len(items), 16)]
        if directive == ".ascii":
            return [f"        .byte {stripped.split(None, 1)[1]}"]
        if directive == ".ds":
            return [f"        .skip {stripped.split()[1]}"]
        if directive.startswith("."):
            self.fail(number, stripped, "directive that the rewrite does not know")
        mnemonic, operands = (stripped.split(None, 1) + [""])[:2]
        return [f"        {mnemonic} {self.operand_text(number, operands.strip())}".rstrip()]

    def output(self):
        lines = ["; rewritten from the output of sdcc -mmcs51 -S"]
        lines += [f"{name:<15} .equ {value}" for name, value in self.constants.items()]
        lines.append("        .org 0")
        for area, body in self.code.items():
            lines += body
        return "\n".join(lines) + "\n"


def main():
    source, target = sys.argv[1:3]
    rewriter = Rewriter()
    with open(source, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            rewriter.line(number, raw)
    with open(target, "w", encoding="ascii") as out:
        out.write(rewriter.output())


if __name__ == "__main__":
    main()
