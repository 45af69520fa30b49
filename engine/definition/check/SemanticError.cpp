/*
 * Renders a definition's semantic-error text in one fixed form and throws it.
 */
#include "definition/check/SemanticError.h"

#include "run/Exceptions.h"

std::string semanticErrorText(int line, const std::string& message) {
    return "VESK-Semantic error, line " + std::to_string(line) + ": " + message + "\n";
}

void throwSemanticError(int line, const std::string& message) {
    throw SemanticException(semanticErrorText(line, message));
}
