/*
 * Renders a syntax error's text once, then uses that same string both for the diagnostics log
 * entry and as the message of the thrown exception.
 */
#include "vesk/front/SyntaxError.h"

#include "base/Diagnostics.h"
#include "base/Exceptions.h"

namespace valtoris {

std::string syntaxErrorText(int line, const std::string& message) {
    return "VESK-Syntax error, line " + std::to_string(line) + ": " + message + "\n";
}

void throwSyntaxError(Diagnostics& diagnostics, int line, const std::string& message) {
    std::string text = syntaxErrorText(line, message);
    diagnostics.logSyntaxError(text, line, message);
    throw SyntaxException{std::move(text)};
}

}  // namespace valtoris
