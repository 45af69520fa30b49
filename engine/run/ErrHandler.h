#pragma once

#include <string>

#include "definition/interp/BinaryNumber.h"

class ConsoleSink;

// What the engine shares across one assembling or definition load, kept in one place so that
// one process can load and assemble many times. Reset at the start of every load and
// assembling.
struct DiagnosticState {
    ConsoleSink* console = nullptr;
    // The definition's built-in errorCounter while an assembling runs; otherwise the spare.
    BinaryNumber* errorCounter = nullptr;
    BinaryNumber spareCounter;
    std::string programPathLocal;
    std::string programPathUtf8;

    // Definition error logs, filled while a definition loads.
    std::string syntaxLog;
    int syntaxCount = 0;
    std::string semanticLog;
    int semanticCount = 0;
};

// Reporting for every engine class that speaks about program lines. The operations are
// class-wide: messages go to the one console of the running assembling.
class ErrHandler {
public:
    virtual ~ErrHandler() = default;

    static DiagnosticState& state();
    static void setConsole(ConsoleSink* console) { state().console = console; }
    static void setErrorCounter(BinaryNumber* counter);
    static BinaryNumber& errorCounter();
    static void clearDefinitionLogs();

    // append(0, text + "\n").
    static void print(const std::string& text);
    static void printAndCount(const std::string& text);
    [[noreturn]] static void printAndFail(const std::string& text);

    // Located messages; line numbers are decimal texts, macroLine "0" for a line of the file.
    static void error(const std::string& positionWord, const std::string& line,
                      const std::string& macroLine, const std::string& message);
    [[noreturn]] static void fatalError(const std::string& positionWord, const std::string& line,
                                        const std::string& macroLine, const std::string& message);
    static void warning(const std::string& line, const std::string& macroLine,
                        const std::string& message);
    // A message written by the definition's own `error` / `warning` (text still escaped);
    // nothing is counted and no line break is added.
    static void definitionMessage(const std::string& prefix, const std::string& line,
                                  const std::string& macroLine, const std::string& text);

    static bool hasErrors();
    // Adds one error; the tenth ends the phase with TenErrorsAppeard.
    static void countError();

    // Plain text straight to the console (no line break added).
    static void append(int line, const std::string& text);

    // Turns the escape pairs \n, \\ and \" of a definition string into their characters.
    static std::string unescape(const std::string& text);

private:
    static void writeLocation(const std::string& prefix, const std::string& line,
                              const std::string& macroLine);
    static void writeLocated(const std::string& prefix, const std::string& line,
                             const std::string& macroLine, const std::string& message);
};

// Read access to the definition error counts for the parser's and checker's limits.
struct DefinitionLogs {
    static int syntaxErrorCount();
    static int semanticErrorCount();
};
