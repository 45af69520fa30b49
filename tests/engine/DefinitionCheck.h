#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "definition/check/MyChecker.h"
#include "definition/front/Ast.h"
#include "definition/front/Lexer.h"
#include "definition/front/Parser.h"
#include "definition/interp/Settings.h"
#include "run/ErrHandler.h"
#include "run/Exceptions.h"

// What lexing, parsing and checking one definition text left behind.
struct CheckOutcome {
    std::unique_ptr<Program> tree;
    std::unique_ptr<Settings> settings = std::make_unique<Settings>();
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
    ErrHandler::clearDefinitionLogs();
    try {
        MyChecker(*outcome.tree, *outcome.settings).check();
    } catch (const SemanticException&) {
        outcome.escaped = true;
    } catch (const FatalError& e) {
        outcome.fatal = e;
    }
    outcome.log = ErrHandler::state().semanticLog;
    outcome.count = DefinitionLogs::semanticErrorCount();
    ErrHandler::clearDefinitionLogs();
}

// Null when the text does not parse; `syntaxLog` then says why.
inline std::unique_ptr<Program> parseDefinition(const std::string& text, std::string& syntaxLog) {
    ErrHandler::clearDefinitionLogs();
    std::istringstream in(text);
    std::unique_ptr<Program> tree;
    try {
        tree = Parser(Lexer().tokenise(in)).parseProgram();
    } catch (const FatalError& e) {
        ErrHandler::state().syntaxLog += "fatal: " + e.message + "\n";
    } catch (const SyntaxException&) {
    } catch (const LexicalException& e) {
        ErrHandler::state().syntaxLog += e.text;
    }
    syntaxLog = ErrHandler::state().syntaxLog;
    ErrHandler::clearDefinitionLogs();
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
