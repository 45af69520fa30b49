#pragma once

#include <string>

// "VESK-Syntax error, line " + line + ": " + message + "\n": the one place that renders the
// text of a syntax error.
std::string syntaxErrorText(int line, const std::string& message);

// Throws a SyntaxException with that text; constructing it logs and counts the error.
[[noreturn]] void throwSyntaxError(int line, const std::string& message);
