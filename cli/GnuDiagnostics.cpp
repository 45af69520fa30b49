/*
 * Renders diagnostics as lines of the form FILE:LINE: error: MESSAGE or FILE:LINE: warning:
 * MESSAGE, dropping notes and folding each message onto one line. A diagnostic with no file and a
 * positive macroLine is reported at its macroLine, with a following note line at its line.
 */
#include "GnuDiagnostics.h"

using valtoris::Diagnostic;
using valtoris::Severity;

namespace {

// One line: the message's line breaks and the blanks around them become one blank.
std::string oneLine(const std::string& message) {
    std::string line;
    bool blank = false;
    for (const char c : message) {
        // A run of blanks becomes one space only when more text follows, so leading and trailing
        // blanks vanish: "a\n  b " gives "a b".
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !line.empty()) {
            line += ' ';
        }
        blank = false;
        line += c;
    }
    return line;
}

std::string location(const std::string& file, int line) {
    // A line of 0 or below prints the file alone.
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

std::string gnuDiagnosticLines(const std::vector<Diagnostic>& diagnostics,
                               const std::string& programName) {
    std::string lines;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == Severity::Note) {
            continue;
        }
        // An empty file name means the program itself.
        const std::string& file = diagnostic.file.empty() ? programName : diagnostic.file;
        const bool expanded = diagnostic.file.empty() && diagnostic.macroLine > 0;
        const char* kind = diagnostic.severity == Severity::Error ? "error" : "warning";
        lines += location(file, expanded ? diagnostic.macroLine : diagnostic.line) + ": " + kind +
                 ": " + oneLine(diagnostic.message) + "\n";
        if (expanded) {
            lines += location(file, diagnostic.line) +
                     ": note: in the expansion of the macro call in this line\n";
        }
    }
    return lines;
}
