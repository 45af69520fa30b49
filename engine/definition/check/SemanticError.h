#pragma once

#include <string>

// "VESK-Semantic error, line " + line + ": " + message + "\n": the one place that renders the
// text of a semantic error of a definition.
std::string semanticErrorText(int line, const std::string& message);

// Throws a SemanticException with that text; constructing it logs and counts the error.
[[noreturn]] void throwSemanticError(int line, const std::string& message);
