/*
 * Tests AssemblyDriver's loading and assembling by checking return codes (0 for success, -1 for
 * failure) and the exact text a RecordingConsole receives. Each test gets a new fixture with its
 * own temporary folder, so files written by dir.write never leak between tests. The tests cover a
 * failed load dropping the earlier definition, definition logs being reset between loads, the
 * error counter being reset between assemblings, the ten-error limit per phase, and escape pairs
 * being shown as the user typed them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace {

// A minimal definition with the four size settings and the single instruction NOP. It is enough
// for loadDefinition to return 0 and name the processor TOY.
const char* const kToy =
    "init {\n"
    "    setProcessorName(\"TOY\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8);\n"
    "    setCodeAlign(1);\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "}\n";

class DriverTest : public ::testing::Test {
protected:
    // The driver receives pointers into sibling members, which works only because members are
    // initialised in declaration order: dir, then console, then driver.
    DriverTest() : driver(&console, dir.path()) {}

    // A program of `count` lines, each with a byte that only a comment may hold.
    std::string badLines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            // Each line yields exactly one error, so `count` lines produce `count` errors in the
            // loading phase.
            text += " NOP \xC3\xA9\n";
        }
        return text;
    }

    TempDir dir;
    RecordingConsole console;
    AssemblyDriver driver;
};

TEST_F(DriverTest, AssemblingWithoutADefinitionFailsInTheLoadingPhase) {
    const std::string program = dir.write("p.a", " NOP\n").string();
    // Without a loaded definition, assemble fails before reading the program and writes no
    // listing.
    EXPECT_EQ(driver.assemble(program), -1);
    EXPECT_EQ(console.all,
              "Fatal error: The mandatory VESK init block and/or instruction block do not "
              "exist.\n\nFatal error occurred\n(during loading phase)\n\n");
    // The listing is named after the program with the extension .e (p.a gives p.e), so its absence
    // shows that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.e"));
}

TEST_F(DriverTest, ASoundDefinitionIsReadyAndNamesItsProcessor) {
    EXPECT_EQ(driver.loadDefinition(dir.write("toy.vsk", kToy).string()), 0);
    EXPECT_EQ(console.all, "Assembler for TOY is ready\n");
    EXPECT_EQ(driver.processorName(), "TOY");
}

TEST_F(DriverTest, LogsAreResetSoASecondLoadPrintsTheSameLogOnce) {
    const std::string path = dir.write("bad.vsk", "init { x = ; }\ninstructions {\n}\n").string();
    EXPECT_EQ(driver.loadDefinition(path), -1);
    const std::string first = console.all;
    ASSERT_NE(first.find("VESK-Syntax error, line 1: "), std::string::npos) << first;
    // Clearing only the console and loading again shows that the driver clears its own definition
    // logs; appended logs would print the first message twice.
    console.clear();
    EXPECT_EQ(driver.loadDefinition(path), -1);
    EXPECT_EQ(console.all, first);
    EXPECT_FALSE(driver.hasDefinition());
}

TEST_F(DriverTest, AFailedLoadDropsTheEarlierDefinition) {
    ASSERT_EQ(driver.loadDefinition(dir.write("toy.vsk", kToy).string()), 0);
    // A missing file fails the load and also discards the TOY definition loaded just before, which
    // empties processorName.
    EXPECT_EQ(driver.loadDefinition((dir.path() / "none.vsk").string()), -1);
    EXPECT_FALSE(driver.hasDefinition());
    EXPECT_EQ(driver.processorName(), "");
}

TEST_F(DriverTest, NineErrorsEndThePhaseWithErrorsTheTenthEndsItAtOnce) {
    ASSERT_EQ(driver.loadDefinition(dir.write("toy.vsk", kToy).string()), 0);
    const std::string nine = dir.write("nine.a", badLines(9)).string();
    // Thirteen bad lines: after the tenth error the phase stops, so the last three lines are never
    // reported.
    const std::string ten = dir.write("ten.a", badLines(10) + badLines(3)).string();

    console.clear();
    EXPECT_EQ(driver.assemble(nine), -1);
    EXPECT_EQ(console.pieces.back().second,
              "\nAssembling failed: At least one error exists (loading phase)!\n");
    // Each error prints two pieces (the line link and the message), plus one closing message: 9 ×
    // 2 + 1 = 19.
    EXPECT_EQ(console.pieces.size(), 9u * 2 + 1);

    console.clear();
    EXPECT_EQ(driver.assemble(ten), -1);
    // The handler's print adds a line break after the phase's own.
    EXPECT_EQ(console.pieces.back().second,
              "\nAssembling failed: too many errors (during loading phase)\n\n");
    // The tenth message is shown; the lines after it are not read.
    EXPECT_EQ(console.pieces.size(), 10u * 2 + 1);
    // Index 18 = 9 × 2 is the link piece of the tenth error, whose number is its line, 10.
    EXPECT_EQ(console.pieces[18].first, 10);
}

TEST_F(DriverTest, TheErrorCounterStartsAtZeroForEveryAssembling) {
    ASSERT_EQ(driver.loadDefinition(dir.write("toy.vsk", kToy).string()), 0);
    const std::string nine = dir.write("nine.a", badLines(9)).string();
    // The first run leaves nine counted errors behind; the second run must not inherit them.
    driver.assemble(nine);
    console.clear();
    // With a counter left over from the first run the tenth error would come at once.
    EXPECT_EQ(driver.assemble(nine), -1);
    EXPECT_EQ(console.pieces.back().second,
              "\nAssembling failed: At least one error exists (loading phase)!\n");
}

// A message that names an escape pair shows the two characters the user typed; a control
// character in its place would split or garble the console line.
TEST_F(DriverTest, MessagesNameEscapePairsAsWritten) {
    const std::string sizes =
        "    setAddressWidth(16);\n    setMemoryWordWidth(8);\n    setCodeAlign(1);\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"init {\n    setProcessorName(\"T\");\n" + sizes +
             "}\ninstructions {\n"
             "    \"NO\\nP\" = 00000000\n}\n",
         "VESK-Syntax error, line 8: combination \\n is allowed only at the end of format "
         "string!\n\n"},
        {"init {\n    setProcessorName(\"T\");\n" + sizes +
             "}\ninstructions {\n"
             "    \"NO\\tP\" = 00000000\n}\n",
         "VESK-Syntax error, line 8: combination \\t is not allowed in format string!\n\n"},
        {"init {\n    setProcessorName(\"T\");\n" + sizes +
             "}\nreplacements {\n"
             "    r { \"a\\nb\" = 0 }\n}\ninstructions {\n    \"NOP\" = 00000000\n}\n",
         "VESK-Syntax error, line 8: combination \\n is allowed only at the end of format "
         "string!\n\n"},
        {"init {\n    setProcessorName(\"a\\nb\");\n" + sizes +
             "}\ninstructions {\n    \"NOP\" = 00000000\n}\n",
         "VESK-Semantic error, line 2: forbidden combination '\\n' in processor name!\n"
         "VESK-Semantic error, line 1: processor name is not set!\n\n"},
        {"init {\n    setProcessorName(\"T\");\n    setSeparators(\"+\\n\");\n" + sizes +
             "}\ninstructions {\n    \"NOP\" = 00000000\n}\n",
         "VESK-Semantic error, line 3: combination '\\n' is forbidden in separators!\n\n"},
    };
    // Every case reuses escape.vsk; dir.write overwrites it, and the console is cleared so each
    // expectation sees only its own load.
    for (const auto& [definition, expected] : cases) {
        console.clear();
        EXPECT_EQ(driver.loadDefinition(dir.write("escape.vsk", definition).string()), -1);
        EXPECT_EQ(console.all, expected) << definition;
    }
}

}  // namespace
