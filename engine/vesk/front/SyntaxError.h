#pragma once

#include <string>

namespace valtoris {

class Diagnostics;

// "VESK-Syntax error, line " + line + ": " + message + "\n": the one place that renders the
// text of a syntax error.
std::string syntaxErrorText(int line, const std::string& message);

// Logs and counts the error in the definition error log, then throws a SyntaxException.
[[noreturn]] void throwSyntaxError(Diagnostics& diagnostics, int line, const std::string& message);

}  // namespace valtoris
