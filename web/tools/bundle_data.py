#!/usr/bin/env python3
"""Gathers what the page bundles from the tree: every model of models/ with its definition
text and highlighter, every example of examples/ under the model it includes, and the
highlighter files turned into rules for the browser's regular expressions.

Usage: bundle_data.py ROOT OUTPUT.json
"""
import json
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

DEFINITION_SUFFIXES = (".assembler", ".vsk")
INCLUDE = re.compile(r'^#include[ \t]+"\$/([^/"]+)/([^"]+)"[ \t]*$')
PROCESSOR_NAME = re.compile(r'setProcessorName\s*\(\s*"([^"]*)"\s*\)')


def javascript_pattern(pattern):
    """A classic Qt regular expression in the syntax of JavaScript's: the two differ in the
    four-digit hexadecimal escape, which JavaScript writes \\uHHHH."""
    out = []
    i = 0
    while i < len(pattern):
        c = pattern[i]
        if c == "\\" and i + 1 < len(pattern):
            following = pattern[i + 1]
            digits = re.match(r"[0-9A-Fa-f]{1,4}", pattern[i + 2:]) if following == "x" else None
            if digits:
                out.append("\\u" + digits.group(0).rjust(4, "0"))
                i += 2 + len(digits.group(0))
                continue
            out.append(c + following)
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def csv_pattern(words, delimiter):
    # As the editor builds it: only the last word is closed by a word boundary.
    return "\\b" + words.replace(delimiter, "|\\b") + "\\b"


def highlighter_rules(path):
    """The rules of one highlighter file, in file order, or None when it is not one."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError:
        return None
    if root.tag != "language":
        return None
    rules = []
    for highlight in root.findall("highlight"):
        style = {}
        patterns = []
        for child in highlight:
            if child.tag == "style":
                style = {
                    "color": child.get("color", ""),
                    "bold": child.get("bold") == "yes",
                    "italic": child.get("italic") == "yes",
                    "underline": child.get("underline") == "yes",
                }
            elif child.tag == "patterns":
                kind = child.get("type")
                text = child.text or ""
                if kind == "csv":
                    pattern = csv_pattern(text, child.get("delimiter") or ";")
                elif kind == "regexp":
                    pattern = javascript_pattern(text)
                else:
                    continue
                patterns.append({"source": pattern,
                                 "ignoreCase": child.get("case") == "insensitive"})
        for pattern in patterns:
            rules.append({"style": style, **pattern})
    return {"title": root.get("name", path.stem), "rules": rules}


def definition_file(folder):
    files = sorted(p for p in folder.iterdir() if p.suffix in DEFINITION_SUFFIXES)
    return files[0] if len(files) == 1 else None


def main():
    root = Path(sys.argv[1]).resolve()
    output = Path(sys.argv[2])

    highlighters = {}
    for path in sorted((root / "syntax-highlighters").glob("*.xml")):
        rules = highlighter_rules(path)
        if rules is not None:
            highlighters[path.stem] = rules

    models = []
    for folder in sorted(p for p in (root / "models").iterdir() if p.is_dir()):
        definition = definition_file(folder)
        if definition is None:
            continue
        text = definition.read_text(encoding="utf-8")
        name = PROCESSOR_NAME.search(text)
        # A model's own highlighter beside it wins over the shipped one of the same name.
        own = highlighter_rules(definition.with_suffix(".xml")) \
            if definition.with_suffix(".xml").exists() else None
        if own is not None:
            highlighters[definition.stem] = own
        models.append({
            "name": folder.name,
            "file": definition.name,
            "title": name.group(1) if name else folder.name,
            "definition": text,
            "highlighter": definition.stem if definition.stem in highlighters else "",
            "examples": [],
        })

    by_name = {model["name"]: model for model in models}
    for folder in sorted(p for p in (root / "examples").iterdir() if p.is_dir()):
        definition = definition_file(folder)
        if definition is None:
            continue
        first = definition.read_text(encoding="utf-8").split("\n", 1)[0].rstrip("\r")
        included = INCLUDE.match(first)
        if not included or included.group(1) not in by_name:
            continue
        for program in sorted(folder.glob("*.a")):
            by_name[included.group(1)]["examples"].append({
                "name": program.stem if program.stem != "program" else folder.name,
                "file": program.name,
                "folder": folder.name,
                "text": program.read_text(encoding="utf-8"),
            })

    vesk = root / "syntax-highlighters" / "definitions" / "vesk.xml"
    data = {
        "models": models,
        "highlighters": highlighters,
        "definitionHighlighter": highlighter_rules(vesk) if vesk.exists() else None,
    }
    output.write_text(json.dumps(data, ensure_ascii=False, separators=(",", ":")),
                      encoding="utf-8")


if __name__ == "__main__":
    main()
