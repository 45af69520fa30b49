/*
 * Tests ErrHandler's static functions, which print through a console and count errors in a
 * BinaryNumber, both installed with static setters. SetUp points the handler at this fixture's
 * console and counter, and TearDown sets both back to nullptr. The tests check the message
 * prefixes for plain and macro lines, that warnings and fatal errors leave the counter alone, that
 * the tenth error still prints before throwing TenErrorsAppeard, and that definition messages are
 * unescaped. The last test needs no fixture, because definition logs are fed by exception
 * constructors.
 */
#include <gtest/gtest.h>

#include "RecordingConsole.h"
#include "run/ErrHandler.h"
#include "run/Exceptions.h"

namespace {

using Pieces = std::vector<std::pair<int, std::string>>;

class ErrHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrHandler::setConsole(&console);
        ErrHandler::setErrorCounter(&counter);
    }
    void TearDown() override {
        // The handler's state outlives the test, so pointers to these members are cleared before
        // the members are destroyed.
        ErrHandler::setConsole(nullptr);
        ErrHandler::setErrorCounter(nullptr);
    }

    RecordingConsole console;
    BinaryNumber counter;
};

TEST_F(ErrHandlerTest, ErrorOnFileLineIsOneLinkThenMessage) {
    ErrHandler::error("in", "12", "0", "Unknown instruction!");
    EXPECT_EQ(console.pieces, (Pieces{{12, "Error in line 12:"}, {0, " Unknown instruction!\n"}}));
    EXPECT_EQ(counter.toInt32(), 1);
}

TEST_F(ErrHandlerTest, ErrorInMacroLinksBodyLineAndCallLine) {
    ErrHandler::error("in", "75", "43", "Bad operand!");
    EXPECT_EQ(console.pieces, (Pieces{{43, "Error in line 43 in macro:"},
                                      {0, "\n    "},
                                      {75, "Expanded from macro-call in line 75:"},
                                      {0, " Bad operand!\n"}}));
}

TEST_F(ErrHandlerTest, WarningIsNotCountedAndUsesItsOwnPrefix) {
    ErrHandler::warning("12", "0", "Label is long.");
    EXPECT_EQ(console.all, "Warning for line 12: Label is long.\n");
    EXPECT_EQ(counter.toInt32(), 0);
    EXPECT_FALSE(ErrHandler::hasErrors());
}

TEST_F(ErrHandlerTest, PositionWordAppearsInThePrefix) {
    ErrHandler::error("after", "3", "0", "Macro is not terminated!");
    EXPECT_EQ(console.all, "Error after line 3: Macro is not terminated!\n");
}

TEST_F(ErrHandlerTest, FatalErrorPrintsAndThrowsWithoutCounting) {
    try {
        ErrHandler::fatalError("in", "4", "0", "Label table is broken!");
        FAIL() << "fatal error returned";
    } catch (const AsmFatalError& e) {
        EXPECT_EQ(e.text, "Fatal error occurred\n");
    }
    EXPECT_EQ(console.all, "Error in line 4: Label table is broken!\n");
    EXPECT_EQ(counter.toInt32(), 0);
}

TEST_F(ErrHandlerTest, NineErrorsPassTheTenthEndsThePhase) {
    for (int i = 1; i <= 9; ++i) {
        // The first nine errors are only counted; none of them throws.
        EXPECT_NO_THROW(ErrHandler::error("in", std::to_string(i), "0", "x"));
    }
    EXPECT_TRUE(ErrHandler::hasErrors());
    try {
        ErrHandler::error("in", "10", "0", "x");
        FAIL() << "tenth error did not end the phase";
    } catch (const TenErrorsAppeard& e) {
        // The exception carries only the start of the sentence; DriverTest shows the phase name
        // and line breaks being appended after it.
        EXPECT_EQ(e.text, "\nAssembling failed: too many errors ");
    }
    // The tenth message is still shown before the phase ends.
    EXPECT_NE(console.all.find("Error in line 10: x\n"), std::string::npos);
}

TEST_F(ErrHandlerTest, DefinitionMessagesAreUnescapedWithoutLineBreak) {
    ErrHandler::definitionMessage("Error in line ", "7", "0", "a\\nb \\\\ \\\" \\t");
    EXPECT_EQ(console.all, "Error in line 7: a\nb \\ \" \\t");
    EXPECT_EQ(counter.toInt32(), 0);
}

TEST_F(ErrHandlerTest, PrintFormsAddALineBreak) {
    // Only printAndCount counts. printAndFail throws, and both end their text with a line break.
    ErrHandler::printAndCount("counted");
    EXPECT_EQ(counter.toInt32(), 1);
    EXPECT_THROW(ErrHandler::printAndFail("fatal"), AsmFatalError);
    EXPECT_EQ(console.all, "counted\nfatal\n");
}

// The logs are static, so they are cleared first to start from empty and cleared again so that
// later tests start empty too.
TEST(DefinitionLogsTest, ExceptionsAppendToTheirLogAndCount) {
    ErrHandler::clearDefinitionLogs();
    SyntaxException first("VESK-Syntax error, line 3: a\n");
    SyntaxException second("VESK-Syntax error, line 4: b\n");
    SemanticException third("VESK-Semantic error, line 5: c\n");
    const DiagnosticState& s = ErrHandler::state();
    EXPECT_EQ(s.syntaxLog, "VESK-Syntax error, line 3: a\nVESK-Syntax error, line 4: b\n");
    EXPECT_EQ(DefinitionLogs::syntaxErrorCount(), 2);
    EXPECT_EQ(s.semanticLog, "VESK-Semantic error, line 5: c\n");
    EXPECT_EQ(DefinitionLogs::semanticErrorCount(), 1);
    ErrHandler::clearDefinitionLogs();
    EXPECT_TRUE(s.syntaxLog.empty());
    EXPECT_EQ(DefinitionLogs::syntaxErrorCount(), 0);
}

}  // namespace
