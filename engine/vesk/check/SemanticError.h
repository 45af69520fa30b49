#pragma once

#include <string>

namespace valtoris {

class Diagnostics;

// "VESK-Semantic error, line " + line + ": " + message + "\n": the one place that renders the
// text of a semantic error of a definition.
std::string semanticErrorText(int line, const std::string& message);

// Logs and counts the error in the definition error log, then throws a SemanticException.
[[noreturn]] void throwSemanticError(Diagnostics& diagnostics, int line,
                                     const std::string& message);

}  // namespace valtoris
