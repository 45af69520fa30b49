/*
 * Tests how Diagnostics formats each kind of message on a RecordingConsole, which kinds bump the
 * error counter, when errors end a phase, how over-long words are cut, and that every message is
 * also kept as data. Each fixture test gets a fresh console, counter and Diagnostics, with the
 * counter attached in SetUp before any message is sent. Console output is read either as `pieces`,
 * pairs of a line to link and text, or as the joined string `all`. The definition logs form a
 * separate path, with their own counts and a clear call.
 */
#include <gtest/gtest.h>

#include "RecordingConsole.h"
#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/check/SemanticError.h"
#include "vesk/front/SyntaxError.h"

using namespace valtoris;

namespace {

using Pieces = std::vector<std::pair<int, std::string>>;

class DiagnosticsTest : public ::testing::Test {
protected:
    // Attached before each test so that counted messages land in `counter`. Tests read it back
    // with toInt32 and expect 0 when nothing was counted.
    void SetUp() override { diagnostics.setErrorCounter(&counter); }

    RecordingConsole console;
    BinaryNumber counter;
    // Declared after `console` because members are built in declaration order, so `console`
    // already exists when its address is passed here.
    Diagnostics diagnostics{&console};
};

TEST_F(DiagnosticsTest, ErrorOnFileLineIsOneLinkThenMessage) {
    diagnostics.error("in", "12", "0", "Unknown instruction!");
    EXPECT_EQ(console.pieces, (Pieces{{12, "Error in line 12:"}, {0, " Unknown instruction!\n"}}));
    EXPECT_EQ(counter.toInt32(), 1);
}

TEST_F(DiagnosticsTest, ErrorInMacroLinksBodyLineAndCallLine) {
    diagnostics.error("in", "75", "43", "Bad operand!");
    EXPECT_EQ(console.pieces, (Pieces{{43, "Error in line 43 in macro:"},
                                      {0, "\n    "},
                                      {75, "Expanded from macro-call in line 75:"},
                                      {0, " Bad operand!\n"}}));
}

TEST_F(DiagnosticsTest, WarningIsNotCountedAndUsesItsOwnPrefix) {
    diagnostics.warning("12", "0", "Label is long.");
    EXPECT_EQ(console.all, "Warning for line 12: Label is long.\n");
    EXPECT_EQ(counter.toInt32(), 0);
    EXPECT_FALSE(diagnostics.hasErrors());
}

TEST_F(DiagnosticsTest, PositionWordAppearsInThePrefix) {
    diagnostics.error("after", "3", "0", "Macro is not terminated!");
    EXPECT_EQ(console.all, "Error after line 3: Macro is not terminated!\n");
}

TEST_F(DiagnosticsTest, FatalErrorPrintsAndThrowsWithoutCounting) {
    try {
        diagnostics.fatalError("in", "4", "0", "Label table is broken!");
        FAIL() << "fatal error returned";
    } catch (const AsmFatalError& e) {
        EXPECT_EQ(e.text, "Fatal error occurred\n");
    }
    EXPECT_EQ(console.all, "Error in line 4: Label table is broken!\n");
    EXPECT_EQ(counter.toInt32(), 0);
}

// Errors one to nine only print and count. The tenth is the one that throws.
TEST_F(DiagnosticsTest, NineErrorsPassTheTenthEndsThePhase) {
    for (int i = 1; i <= 9; ++i) {
        EXPECT_NO_THROW(diagnostics.error("in", std::to_string(i), "0", "x"));
    }
    EXPECT_TRUE(diagnostics.hasErrors());
    try {
        diagnostics.error("in", "10", "0", "x");
        FAIL() << "tenth error did not end the phase";
    } catch (const TenErrorsAppeard& e) {
        EXPECT_EQ(e.text, "\nAssembling failed: too many errors ");
    }
    // The tenth message is still shown before the phase ends.
    EXPECT_NE(console.all.find("Error in line 10: x\n"), std::string::npos);
}

TEST_F(DiagnosticsTest, DefinitionMessagesAreUnescapedWithoutLineBreak) {
    diagnostics.definitionMessage("Error in line ", "7", "0", "a\\nb \\\\ \\\" \\t");
    EXPECT_EQ(console.all, "Error in line 7: a\nb \\ \" \\t");
    EXPECT_EQ(counter.toInt32(), 0);
}

TEST_F(DiagnosticsTest, PrintFormsAddALineBreak) {
    diagnostics.printAndCount("counted");
    EXPECT_EQ(counter.toInt32(), 1);
    EXPECT_THROW(diagnostics.printAndFail("fatal"), AsmFatalError);
    EXPECT_EQ(console.all, "counted\nfatal\n");
}

TEST(LongWordsTest, WordsBeyondTwoHundredCharactersKeepTheirEnds) {
    const std::string label = "L" + std::string(250, 'x') + "Z";
    const std::string ellipsis = "\xE2\x80\xA6";
    // A character of several bytes is never cut in two.
    const std::string accents = std::string(99, 'a') + "\xC3\xA9\xC3\xA9" + std::string(150, 'b');
    // The label word is 253 bytes with its period, and it keeps its first 100 and last 100 bytes
    // around the ellipsis. The quoted form is 254 bytes and keeps the same 100 and 100. A word of
    // exactly 200 bytes is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"Found usage of undefined label " + label + ".", "Found usage of undefined label L" +
                                                              std::string(99, 'x') + ellipsis +
                                                              std::string(98, 'x') + "Z."},
        {"Label \"" + label + "\" already exists", "Label \"L" + std::string(98, 'x') + ellipsis +
                                                       std::string(98, 'x') + "Z\" already exists"},
        {"short words\n  stay  as they are", "short words\n  stay  as they are"},
        {std::string(200, 'y'), std::string(200, 'y')},
        {accents, std::string(99, 'a') + ellipsis + std::string(100, 'b')},
    };
    // In the accented case the word is 253 bytes, and byte 100 falls inside the first two-byte
    // character. The head therefore stops at the 99 'a's, and the tail keeps the last 100 'b's.
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(Diagnostics::shortenLongWords(message), shown);
    }
}

TEST_F(DiagnosticsTest, EngineMessagesShortenLongWords) {
    const std::string label(300, 'q');
    diagnostics.error("in", "3", "0", "Found usage of undefined label " + label + ".");
    EXPECT_EQ(console.all, "Error in line 3: Found usage of undefined label " +
                               std::string(100, 'q') + "\xE2\x80\xA6" + std::string(99, 'q') +
                               ".\n");
    // The prefix "Found usage of undefined label " is 31 bytes. The word of 300 'q's plus its
    // period shrinks to 100 + 3 + 100 bytes, which shows the recorded message is shortened as
    // well.
    EXPECT_EQ(diagnostics.recorded().back().message.size(), 31u + 100u + 3u + 100u);
}

TEST(DefinitionLogsTest, ThrownErrorsAreLoggedAndCountedInTheirOwnLog) {
    Diagnostics diagnostics;
    // The thrown definition errors go to per-kind logs with their own counts. clearDefinitionLogs
    // then empties the syntax log and resets its count.
    EXPECT_THROW(throwSyntaxError(diagnostics, 3, "a"), SyntaxException);
    EXPECT_THROW(throwSyntaxError(diagnostics, 4, "b"), SyntaxException);
    EXPECT_THROW(throwSemanticError(diagnostics, 5, "c"), SemanticException);
    EXPECT_EQ(diagnostics.syntaxLog(),
              "VESK-Syntax error, line 3: a\nVESK-Syntax error, line 4: b\n");
    EXPECT_EQ(diagnostics.syntaxErrorCount(), 2);
    EXPECT_EQ(diagnostics.semanticLog(), "VESK-Semantic error, line 5: c\n");
    EXPECT_EQ(diagnostics.semanticErrorCount(), 1);
    diagnostics.clearDefinitionLogs();
    EXPECT_TRUE(diagnostics.syntaxLog().empty());
    EXPECT_EQ(diagnostics.syntaxErrorCount(), 0);
}

// Messages are also kept as data, with the text the console showed for each.
TEST_F(DiagnosticsTest, MessagesAreRecordedAsData) {
    diagnostics.error("in", "75", "43", "Bad operand!");
    diagnostics.warning("12", "0", "Label is long.");
    diagnostics.definitionMessage("Warning for line ", "7", "0", "a\\nb");
    diagnostics.print("done");
    const std::vector<Diagnostic>& recorded = diagnostics.recorded();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].severity, Severity::Error);
    EXPECT_EQ(recorded[0].line, 75);
    EXPECT_EQ(recorded[0].macroLine, 43);
    EXPECT_EQ(recorded[0].message, "Bad operand!");
    EXPECT_EQ(
        recorded[0].text,
        "Error in line 43 in macro:\n    Expanded from macro-call in line 75: Bad operand!\n");
    EXPECT_EQ(recorded[1].severity, Severity::Warning);
    EXPECT_EQ(recorded[1].text, "Warning for line 12: Label is long.\n");
    EXPECT_EQ(recorded[2].severity, Severity::Warning);
    // The severity here follows the "Warning" prefix passed to definitionMessage. A plain print is
    // recorded as a Note.
    EXPECT_EQ(recorded[2].text, "Warning for line 7: a\nb");
    EXPECT_EQ(recorded[3].severity, Severity::Note);
    EXPECT_EQ(recorded[3].text, "done\n");
    std::string all;
    for (const Diagnostic& d : recorded) {
        all += d.text;
    }
    // The recorded texts joined in order equal the console output, so nothing shown is missing
    // from the record.
    EXPECT_EQ(all, console.all);
}

}  // namespace
