/*
 * Class-wide reporting built on one function-local static DiagnosticState, so every load and
 * assembling in the process shares the console, the error counter and the definition logs. Every
 * message ends in append, which drops the text when no console is set. Counted errors go to the
 * installed counter, or to the spare one when none is installed, and reaching ten throws
 * TenErrorsAppeard. Fatal reports print and then throw AsmFatalError. The exception constructors
 * below fill the definition logs that DefinitionLogs reads back.
 */
#include "run/ErrHandler.h"

#include <cstdlib>

#include "run/ConsoleSink.h"
#include "run/Exceptions.h"

DiagnosticState& ErrHandler::state() {
    static DiagnosticState s;
    return s;
}

void ErrHandler::setErrorCounter(BinaryNumber* counter) {
    state().errorCounter = counter;
}

BinaryNumber& ErrHandler::errorCounter() {
    DiagnosticState& s = state();
    return s.errorCounter ? *s.errorCounter : s.spareCounter;
}

void ErrHandler::clearDefinitionLogs() {
    DiagnosticState& s = state();
    s.syntaxLog.clear();
    s.syntaxCount = 0;
    s.semanticLog.clear();
    s.semanticCount = 0;
}

void ErrHandler::append(int line, const std::string& text) {
    if (ConsoleSink* console = state().console) {
        console->append(line, text);
    }
}

void ErrHandler::print(const std::string& text) {
    append(0, text + "\n");
}

void ErrHandler::printAndCount(const std::string& text) {
    print(text);
    countError();
}

void ErrHandler::printAndFail(const std::string& text) {
    print(text);
    throw AsmFatalError();
}

void ErrHandler::writeLocation(const std::string& prefix, const std::string& line,
                              const std::string& macroLine) {
    if (macroLine == "0") {
        append(std::atoi(line.c_str()), prefix + line + ":");
    } else {
        append(std::atoi(macroLine.c_str()), prefix + macroLine + " in macro:");
        append(0, "\n    ");
        append(std::atoi(line.c_str()), "Expanded from macro-call in line " + line + ":");
    }
}

void ErrHandler::writeLocated(const std::string& prefix, const std::string& line,
                              const std::string& macroLine, const std::string& message) {
    writeLocation(prefix, line, macroLine);
    append(0, " " + message + "\n");
}

void ErrHandler::error(const std::string& positionWord, const std::string& line,
                       const std::string& macroLine, const std::string& message) {
    writeLocated("Error " + positionWord + " line ", line, macroLine, message);
    countError();
}

void ErrHandler::fatalError(const std::string& positionWord, const std::string& line,
                            const std::string& macroLine, const std::string& message) {
    writeLocated("Error " + positionWord + " line ", line, macroLine, message);
    throw AsmFatalError();
}

void ErrHandler::warning(const std::string& line, const std::string& macroLine,
                         const std::string& message) {
    writeLocated("Warning for line ", line, macroLine, message);
}

void ErrHandler::definitionMessage(const std::string& prefix, const std::string& line,
                                   const std::string& macroLine, const std::string& text) {
    writeLocation(prefix, line, macroLine);
    append(0, " " + unescape(text));
}

bool ErrHandler::hasErrors() {
    return errorCounter().toInt32() >= 1;
}

void ErrHandler::countError() {
    BinaryNumber& counter = errorCounter();
    counter = counter + BinaryNumber::fromInt(1);
    // The check follows the increment, so the counter reads 10 when the phase ends.
    if (counter.toInt32() >= 10) {
        throw TenErrorsAppeard();
    }
}

std::string ErrHandler::unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == '\\' || next == '"') {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Constructing the exception records it, whether or not it is thrown: the text joins the syntax
// log and the count grows by one; SemanticException does the same for the semantic log.
SyntaxException::SyntaxException(std::string t) : text(std::move(t)) {
    DiagnosticState& s = ErrHandler::state();
    s.syntaxLog += text;
    ++s.syntaxCount;
}

SemanticException::SemanticException(std::string t) : text(std::move(t)) {
    DiagnosticState& s = ErrHandler::state();
    s.semanticLog += text;
    ++s.semanticCount;
}

int DefinitionLogs::syntaxErrorCount() {
    return ErrHandler::state().syntaxCount;
}

int DefinitionLogs::semanticErrorCount() {
    return ErrHandler::state().semanticCount;
}
