/*
 * Renders the one-line semantic error text, logs it with its line and bare message, and throws the
 * same text as a SemanticException, so the logged and thrown texts never differ.
 */
#include "vesk/check/SemanticError.h"

#include "base/Diagnostics.h"
#include "base/Exceptions.h"

namespace valtoris {

std::string semanticErrorText(int line, const std::string& message) {
    return "VESK-Semantic error, line " + std::to_string(line) + ": " + message + "\n";
}

void throwSemanticError(Diagnostics& diagnostics, int line, const std::string& message) {
    std::string text = semanticErrorText(line, message);
    diagnostics.logSemanticError(text, line, message);
    throw SemanticException{std::move(text)};
}

}  // namespace valtoris
