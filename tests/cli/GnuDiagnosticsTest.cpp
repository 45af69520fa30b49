#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GnuDiagnostics.h"

using valtoris::Diagnostic;
using valtoris::Severity;

namespace {

// Sets the fields the cases vary. An empty file makes the output name the program path passed to
// the formatter, as the contrast with the "/defs/cpu.vsk" case shows.
Diagnostic make(Severity severity, int line, int macroLine, const std::string& message,
                const std::string& file = "") {
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.line = line;
    diagnostic.macroLine = macroLine;
    diagnostic.message = message;
    diagnostic.file = file;
    return diagnostic;
}

TEST(GnuDiagnosticsTest, OneLinePerMessageInTheFormEditorsRead) {
    const std::pair<Diagnostic, std::string> cases[] = {
        {make(Severity::Error, 12, 0,
              "Unrecognized assembly instruction (or assembler directive)!"),
         "src/p.a:12: error: Unrecognized assembly instruction (or assembler directive)!\n"},
        {make(Severity::Warning, 3, 0, "value cut\n"), "src/p.a:3: warning: value cut\n"},
        // Messages of several lines become one.
        {make(Severity::Error, 7, 0, "The number is out of range.\nAllowed range is[0, 31]."),
         "src/p.a:7: error: The number is out of range. Allowed range is[0, 31].\n"},
        // A line that a macro call expanded: the body line, then the call.
        {make(Severity::Error, 75, 43, "Label already defined"),
         "src/p.a:43: error: Label already defined\n"
         "src/p.a:75: note: in the expansion of the macro call in this line\n"},
        // About the whole program, and about the definition.
        {make(Severity::Error, 0, 0, "Error!  Cannot open mnemonic file:\n    \"/x/p.a\"\n"),
         "src/p.a: error: Error! Cannot open mnemonic file: \"/x/p.a\"\n"},
        {make(Severity::Error, 9, 0, "missing ';'", "/defs/cpu.vsk"),
         "/defs/cpu.vsk:9: error: missing ';'\n"},
        {make(Severity::Note, 0, 0, "Output file successfully generated!\n"), ""},
    };
    for (const auto& [diagnostic, expected] : cases) {
        // The message is streamed after a failure so the report shows which case broke.
        EXPECT_EQ(gnuDiagnosticLines({diagnostic}, "src/p.a"), expected) << diagnostic.message;
    }
}

}  // namespace
