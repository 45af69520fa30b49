"""Pieces shared by the rewrites of our programs into the reference assemblers' syntax.

Our programs put a label in the first column without a colon, a constant's name in the label
column ("NAME .equ value"), and fold letters outside strings to upper case; inside a string a
backslash escapes the next character.
"""
import re

LABEL = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(.*)$")
EQU = re.compile(r"^\s+\.equ\s+(.*)$")


def _outside_strings(text, quotes):
    """Yields (index, character, inside a string) for every character of text."""
    quote = None
    escaped = False
    for i, ch in enumerate(text):
        if quote:
            yield i, ch, True
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == quote:
                quote = None
        elif ch in quotes:
            quote = ch
            yield i, ch, True
        else:
            yield i, ch, False


def split_comment(line, sign, quotes='"'):
    """The code and the comment (from the comment sign on) of a line; a sign inside a string
    is text."""
    for i, ch, quoted in _outside_strings(line, quotes):
        if ch == sign and not quoted:
            return line[:i], line[i:]
    return line, ""


def fold(code, quotes='"'):
    """Upper-cases the letters outside strings, as our assembler reads them."""
    return "".join(ch if quoted else ch.upper() for _, ch, quoted in _outside_strings(code, quotes))


def split_items(text, quotes='"'):
    """A data list split at the commas outside strings, each item stripped."""
    items, start = [], 0
    for i, ch, quoted in _outside_strings(text, quotes):
        if ch == "," and not quoted:
            items.append(text[start:i].strip())
            start = i + 1
    items.append(text[start:].strip())
    return items


def gas_label_column(code):
    """The label column of a line's code in GNU as syntax: "label rest" becomes "label: rest",
    "NAME .equ value" becomes ".equ NAME, value"."""
    m = LABEL.match(code)
    if not m:
        return code
    name, rest = m.groups()
    equ = EQU.match(rest)
    if equ:
        return f"\t.equ {name}, {equ.group(1).strip()}"
    return f"{name}:{rest}"


def gas_rewriter(sign, pattern=None, replacement=None):
    """A rewrite of one line into GNU as syntax: the label column as gas_label_column makes
    it, then re.sub(pattern, replacement) over the code when a pattern is given; the comment
    (from the comment sign on) stays as it is."""
    def rewrite(line):
        code, comment = split_comment(line.rstrip("\n"), sign)
        code = gas_label_column(code)
        if pattern:
            code = re.sub(pattern, replacement, code)
        return code + comment
    return rewrite


def number_value(text):
    """The value of a number as the programs write it: 0x or $ hexadecimal, % binary, else
    decimal."""
    text = text.strip()
    if text[:2] in ("0x", "0X"):
        return int(text[2:], 16)
    if text.startswith("$"):
        return int(text[1:], 16)
    if text.startswith("%"):
        return int(text[1:], 2)
    return int(text, 10)


GAS_ESCAPES = {"n": 10, "t": 9, "r": 13, "b": 8, "f": 12, '"': 34, "\\": 92, "'": 39}


def gas_string_bytes(body):
    """The bytes of a GNU as string literal between its quotes, as compilers write them
    (octal escapes such as \\000 and \\012). Raises ValueError on an escape it does not know."""
    out = bytearray()
    i = 0
    while i < len(body):
        if body[i] != "\\":
            out.append(ord(body[i]))
            i += 1
            continue
        octal = re.match(r"[0-7]{1,3}", body[i + 1:])
        if octal:
            out.append(int(octal.group(0), 8) & 255)
            i += 1 + len(octal.group(0))
        elif body[i + 1:i + 2] in GAS_ESCAPES:
            out.append(GAS_ESCAPES[body[i + 1]])
            i += 2
        else:
            raise ValueError(f"string escape \\{body[i + 1:i + 2]}")
    return bytes(out)


def rewrite_file(source, target, rewrite, prologue=""):
    """Writes target with every line of source rewritten, after the prologue."""
    with open(source, encoding="ascii") as f:
        lines = [rewrite(line) for line in f]
    with open(target, "w", encoding="ascii") as f:
        f.write(prologue + "\n".join(lines) + "\n")
