#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"

namespace valtoris {

// What lexing, parsing and checking one definition text left behind.
struct CheckOutcome {
    std::unique_ptr<Program> tree;
    std::unique_ptr<ProcessorSyntax> settings = std::make_unique<ProcessorSyntax>();
    std::string log;       // the semantic-error log
    int count = 0;         // the semantic-error count
    bool escaped = false;  // a SemanticException left check()
    std::optional<FatalError> fatal;
    std::string syntaxLog;  // must stay empty: the cases are about the checker
};

// Runs the checker over a parsed tree, with fresh definition logs.
inline void runChecker(CheckOutcome& outcome) {
    if (!outcome.tree) {
        return;
    }
    Diagnostics diagnostics;
    try {
        DefinitionChecker(*outcome.tree, *outcome.settings, diagnostics).check();
    } catch (const SemanticException&) {
        outcome.escaped = true;
    } catch (const FatalError& e) {
        outcome.fatal = e;
    }
    outcome.log = diagnostics.semanticLog();
    outcome.count = diagnostics.semanticErrorCount();
}

// Null when the text does not parse; `syntaxLog` then says why.
inline std::unique_ptr<Program> parseDefinition(const std::string& text, std::string& syntaxLog) {
    Diagnostics diagnostics;
    std::istringstream in(text);
    std::unique_ptr<Program> tree;
    std::string extra;
    try {
        tree = Parser(Lexer().tokenise(in), diagnostics).parseProgram();
    } catch (const FatalError& e) {
        extra = "fatal: " + e.message + "\n";
    } catch (const SyntaxException&) {
    } catch (const LexicalException& e) {
        extra = e.text;
    }
    syntaxLog = diagnostics.syntaxLog() + extra;
    return tree;
}

// The lexer drops the last byte of a file, so a text should end with a line break.
inline CheckOutcome checkDefinition(const std::string& text) {
    CheckOutcome outcome;
    outcome.tree = parseDefinition(text, outcome.syntaxLog);
    runChecker(outcome);
    return outcome;
}

inline std::string semanticError(int line, const std::string& message) {
    return "VESK-Semantic error, line " + std::to_string(line) + ": " + message + "\n";
}

// An init block on one line that sets what every definition must set.
inline const char* const kSoundInitLine =
    "init { setProcessorName(\"T\"); setAddressWidth(16); setMemoryWordWidth(8); "
    "setCodeAlign(1); }\n";

// A definition whose line 1 holds `globals` (may be empty), line 2 the sound init block, and
// line 3 on the rest.
inline std::string withSoundInit(const std::string& globals, const std::string& rest) {
    return globals + "\n" + kSoundInitLine + rest;
}

}  // namespace valtoris
