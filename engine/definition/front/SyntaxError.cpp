/*
 * Renders a syntax error's text from its line and message, and throws it wrapped in a
 * SyntaxException.
 */
#include "definition/front/SyntaxError.h"

#include "run/Exceptions.h"

std::string syntaxErrorText(int line, const std::string& message) {
    return "VESK-Syntax error, line " + std::to_string(line) + ": " + message + "\n";
}

void throwSyntaxError(int line, const std::string& message) {
    throw SyntaxException(syntaxErrorText(line, message));
}
