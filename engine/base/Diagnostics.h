#pragma once

#include <string>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class ConsoleSink;

// How much a diagnostic weighs: an error counts towards the limit of ten (or ends the phase),
// a warning never does, a note is any other text the engine prints (phase results, the
// definition's own printing).
enum class Severity { Error, Warning, Note };

// One diagnostic as data, for front ends that show messages beside the text instead of in a
// console. `text` is exactly what the console shows for it; `message` is the message alone.
struct Diagnostic {
    Severity severity = Severity::Note;
    int line = 0;       // the line the message is about; 0 for none
    int macroLine = 0;  // the macro body line for a line of an expansion; else 0
    std::string message;
    std::string text;
    // Empty for a message about the program; else the definition file that `line` counts in.
    std::string file;
};

// The diagnostics of one definition load or one assembling: the console the messages go to,
// the error counter with its limit of ten, the definition error logs and the program paths.
// Every engine part that reports gets it by reference, so that loads and assemblings that run
// at the same time keep their messages apart.
class Diagnostics {
public:
    explicit Diagnostics(ConsoleSink* console = nullptr) : m_console(console) {}
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    ConsoleSink* console() const { return m_console; }

    // The definition's built-in errorCounter while an assembling runs, so that the
    // definition's own code reads the count; null to count in a counter of our own.
    void setErrorCounter(BinaryNumber* counter) { m_errorCounter = counter; }
    BinaryNumber& errorCounter() { return m_errorCounter ? *m_errorCounter : m_spareCounter; }
    bool hasErrors();
    // Adds one error; the tenth throws TenErrorsAppeard.
    void countError();

    // The program being assembled, in the local 8-bit encoding (to open files) and in UTF-8
    // (for messages and the listing's header).
    void setProgramPath(const std::string& local, const std::string& utf8);
    const std::string& programPathLocal() const { return m_programPathLocal; }
    const std::string& programPathUtf8() const { return m_programPathUtf8; }

    // The definition file that messages about definition lines name.
    void setDefinitionPath(const std::string& path) { m_definitionPath = path; }
    const std::string& definitionPath() const { return m_definitionPath; }
    // An error about line `line` of the definition (0: the file as a whole). Its console text
    // is printed by whoever loads the definition; this hands the message to the console's
    // report only.
    void definitionError(int line, const std::string& message);

    // Definition error logs, filled while a definition loads; `text` is the console text of
    // the error at definition line `line`.
    void logSyntaxError(const std::string& text, int line, const std::string& message);
    void logSemanticError(const std::string& text, int line, const std::string& message);
    int syntaxErrorCount() const { return m_syntaxCount; }
    int semanticErrorCount() const { return m_semanticCount; }
    const std::string& syntaxLog() const { return m_syntaxLog; }
    const std::string& semanticLog() const { return m_semanticLog; }
    void clearDefinitionLogs();

    // Plain text straight to the console (no line break added); recorded as a note.
    void append(int line, const std::string& text);
    // append(0, text + "\n").
    void print(const std::string& text);
    void printAndCount(const std::string& text);
    [[noreturn]] void printAndFail(const std::string& text);

    // Located messages; line numbers are decimal texts, macroLine "0" for a line of the file.
    void error(const std::string& positionWord, const std::string& line,
               const std::string& macroLine, const std::string& message);
    [[noreturn]] void fatalError(const std::string& positionWord, const std::string& line,
                                 const std::string& macroLine, const std::string& message);
    void warning(const std::string& line, const std::string& macroLine, const std::string& message);
    // A message written by the definition's own `error` / `warning` (text still escaped);
    // nothing is counted and no line break is added.
    void definitionMessage(const std::string& prefix, const std::string& line,
                           const std::string& macroLine, const std::string& text);

    // Every message so far, in console order.
    const std::vector<Diagnostic>& recorded() const { return m_recorded; }

    // Turns the escape pairs \n, \\ and \" of a definition string into their characters.
    static std::string unescape(const std::string& text);
    // Longer than this, a word of a message (a label, an operand, a line without blanks) is
    // shortened with an ellipsis in its middle.
    static constexpr std::size_t kLongestWord = 200;
    static std::string shortenLongWords(const std::string& message);

private:
    // Writes the location pieces and the message; returns the whole console text.
    std::string writeLocated(const std::string& prefix, const std::string& line,
                             const std::string& macroLine, const std::string& message);
    void record(Severity severity, const std::string& line, const std::string& macroLine,
                const std::string& message, std::string text);
    void reportLast();
    void toConsole(int line, const std::string& text);

    ConsoleSink* m_console;
    BinaryNumber* m_errorCounter = nullptr;
    BinaryNumber m_spareCounter;
    std::string m_programPathLocal;
    std::string m_programPathUtf8;
    std::string m_definitionPath;
    std::string m_syntaxLog;
    int m_syntaxCount = 0;
    std::string m_semanticLog;
    int m_semanticCount = 0;
    std::vector<Diagnostic> m_recorded;
};

}  // namespace valtoris
