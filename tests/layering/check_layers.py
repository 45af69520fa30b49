#!/usr/bin/env python3
"""Checks the shape of the engine: each layer includes only itself and the layers below it,
and no source keeps mutable state for the whole process (a static or namespace-scope variable
that is not const), since loads and assemblings must be able to run side by side.

Usage: check_layers.py ENGINE_DIR   (prints every violation; exit status 1 if there is one)
"""
import pathlib
import re
import sys

LAYERS = ["base", "vesk", "translation", "driver"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A declaration that starts with `static` (or `thread_local`) and is a variable: no opening
# parenthesis before its initialiser or semicolon, or a braced initialiser.
STATIC_VARIABLE = re.compile(r'^\s*(static|thread_local)\b(?!.*\b(const|constexpr)\b)[^()]*[;={]')
STATIC_FUNCTION = re.compile(r'^\s*static\b[^=;{]*\(')


def strip_comments(text):
    """Comments, string and character literals out, line numbers kept."""
    def blank(match):
        token = match.group(0)
        if token.startswith("/*"):
            return "\n" * token.count("\n")
        if token.startswith("//"):
            return ""
        if token.startswith("R\""):
            return '""' + "\n" * token.count("\n")
        return token[0] * 2
    return re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"|/\*(?:.|\n)*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"'
                  r"|'(?:\\.|[^'\\\n])*'", blank, text)


def namespace_scope_variables(lines):
    """Variables declared outside any class or function body (brace depth 0 inside namespaces)."""
    found = []
    depth = 0
    namespace_depths = set()
    for number, line in lines:
        stripped = line.strip()
        scope_is_namespace = depth == 0 or depth in namespace_depths
        if (scope_is_namespace and stripped and not stripped.startswith("#")
                and re.match(r"^[A-Za-z_][\w:<>,\s\*&]*\s+[A-Za-z_]\w*\s*(=|\{|;)", stripped)
                and not re.match(r"^(using|typedef|class|struct|enum|namespace|template|return|"
                                 r"extern|friend|public|private|protected)\b", stripped)
                and not re.search(r"\b(const|constexpr)\b", stripped)
                and "(" not in stripped.split("=")[0]):
            found.append((number, stripped))
        for char in line:
            if char == "{":
                depth += 1
                if re.match(r"^\s*namespace\b", line) or re.match(r"^\s*extern\s+\"C", line):
                    namespace_depths.add(depth)
            elif char == "}":
                namespace_depths.discard(depth)
                depth -= 1
    return found


def main():
    engine = pathlib.Path(sys.argv[1])
    problems = []
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(engine).parts[0]
        if layer not in LAYERS:
            problems.append(f"{path}: outside the four layer folders")
            continue
        allowed = LAYERS[: LAYERS.index(layer) + 1]
        raw = path.read_text(encoding="utf-8")
        for number, line in enumerate(raw.splitlines(), start=1):
            match = INCLUDE.match(line)
            if match and "/" in match.group(1):
                target = match.group(1).split("/")[0]
                if target in LAYERS and target not in allowed:
                    problems.append(f"{path}:{number}: {layer} includes {match.group(1)}")
        lines = list(enumerate(strip_comments(raw).splitlines(), start=1))
        for number, line in lines:
            if STATIC_VARIABLE.match(line) and not STATIC_FUNCTION.match(line):
                problems.append(f"{path}:{number}: mutable static: {line.strip()}")
        for number, declaration in namespace_scope_variables(lines):
            problems.append(f"{path}:{number}: mutable namespace-scope variable: {declaration}")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} layering problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
