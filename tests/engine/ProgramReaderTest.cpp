/*
 * Tests how the loading phase turns a program file into ProgramLine records, each carrying its
 * 1-based row index, its prepared label and instruction fields and its row state, and how read
 * errors are counted and reported. Each test writes a file into the fixture's directory, gets an
 * assembler for it, runs loadingPhase with the fixture's definition, and then checks lines() and
 * the captured console text. Tests that expect a throw call loadingPhase directly instead of
 * through load, so that EXPECT_THROW can catch the exception while the records stay open to checks
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"

using namespace valtoris;

namespace {

class ProgramReaderTest : public AssemblingFixture {
protected:
    // Reads `content` as the program; the exception that ended the phase is rethrown.
    Assembler& load(const std::string& content) {
        // Every call writes the same file name, so each call replaces the program the previous
        // call wrote.
        dir.write("prog.a", content);
        Assembler& assembler = assemblerFor("prog.a");
        assembler.loadingPhase(*definition);
        return assembler;
    }

    // Renders each record as "row:text", so the row numbering and the raw line are compared
    // together; the second physical line "B" becomes "2:B".
    static std::vector<std::string> texts(Assembler& assembler) {
        std::vector<std::string> result;
        for (const ProgramLine& line : assembler.lines()) {
            result.push_back(std::to_string(line.originalRowIndex) + ":" +
                             std::string(line.assemblyLine()));
        }
        return result;
    }

    // Builds the full path the same way the assembler's messages quote it, so expected messages
    // can be put together from it.
    std::string path(const std::string& relative) { return (dir.path() / relative).string(); }
};

// Text after the last line feed counts as one more, empty record, so "A\nB\n" gives three records
// and "" gives one; CR is dropped from CRLF, and a final lone CR adds no record ("B\r" ends as
// "3:B").
TEST_F(ProgramReaderTest, OneRecordPerPhysicalLineAndOneMoreAfterAFinalLineFeed) {
    const struct {
        std::string content;
        std::vector<std::string> records;
    } cases[] = {
        {"A\nB\n", {"1:A", "2:B", "3:"}},
        {"A\nB", {"1:A", "2:B"}},
        {"", {"1:"}},
        {"\n", {"1:", "2:"}},
        {"A\r\nB\r\n", {"1:A", "2:B", "3:"}},
        {" NOP ; x\r\n\r\nB\r", {"1: NOP ; x", "2:", "3:B"}},
    };
    for (const auto& c : cases) {
        Assembler& assembler = load(c.content);
        EXPECT_EQ(texts(assembler), c.records) << c.content;
        // Drops the assembler made for this case before the next case asks the fixture for a new
        // one.
        current.reset();
    }
    // No case here is an error, so the console stays empty.
    EXPECT_EQ(console.all, "");
}

TEST_F(ProgramReaderTest, RecordsArePreparedLines) {
    Assembler& assembler = load("START NOP\r\n\tADD  R1 ; one\r\n");
    ASSERT_EQ(assembler.lines().size(), 3u);
    auto line = assembler.lines().begin();
    EXPECT_EQ(line->labelField(), "START");
    EXPECT_EQ(line->instructionField(), " NOP \n");
    ++line;
    EXPECT_EQ(line->labelField(), "");
    // The tab and the double space shrink to single spaces, and the comment goes while its leading
    // space remains, leaving " ADD R1 \n".
    EXPECT_EQ(line->instructionField(), " ADD R1 \n");
    ++line;
    // The empty last record is an empty instruction row, already done.
    EXPECT_EQ(line->mnemonicRowType, ProgramLine::EmptyRow);
    EXPECT_EQ(line->rowTranslationMark, 1);
}

TEST_F(ProgramReaderTest, EmptyFileIsOneEmptyInstructionRow) {
    Assembler& assembler = load("");
    ASSERT_EQ(assembler.lines().size(), 1u);
    EXPECT_EQ(assembler.lines().front().mnemonicRowType, ProgramLine::EmptyRow);
    EXPECT_EQ(assembler.lines().front().rowTranslationMark, 1);
}

// The strings section switches the quote mode to 1, and under it the ';' inside quotes is kept as
// text instead of starting the comment.
TEST_F(ProgramReaderTest, StringQuoteModeComesFromTheDefinition) {
    parseDefinition("init {}\nstrings { singleQuoted text; }\ninstructions { \"NOP\" = 0 }");
    Assembler& assembler = load(" DB 'a;b' ; c\n");
    EXPECT_EQ(assembler.stringQuoteMode(), 1);
    EXPECT_EQ(assembler.lines().front().instructionField(), " DB 'a;b' \n");
}

TEST_F(ProgramReaderTest, ErrorInOneLineStillReadsTheRest) {
    std::string content;
    for (int row = 1; row <= 9; ++row) {
        content += row == 7 ? " DB \xE9 ; bad\n" : " NOP ; row " + std::to_string(row) + "\n";
    }
    dir.write("prog.a", content);
    Assembler& assembler = assemblerFor("prog.a");
    EXPECT_THROW(assembler.loadingPhase(*definition), ErrorExist);
    EXPECT_EQ(console.all,
              "Error in line 7: Non-ASCII characters cannot be used (except in "
              "comments)!\n");
    // Nine written rows plus the empty record after the final line feed make ten, so the bad row 7
    // did not stop the reading.
    ASSERT_EQ(assembler.lines().size(), 10u);
    EXPECT_EQ(assembler.lines().back().originalRowIndex, 10);
    // The eighth record (row 8), after the bad row, is still prepared as usual.
    EXPECT_EQ(std::next(assembler.lines().begin(), 7)->instructionField(), " NOP \n");
    // The counter is the definition's built-in errorCounter.
    EXPECT_EQ(definition->builtIns()->errorCounter.toInt32(), 1);
}

// Twelve bad rows, but the tenth error throws TenErrorsAppeard, so row 10 is reported and row 11
// never is.
TEST_F(ProgramReaderTest, TenthErrorEndsTheReading) {
    std::string content;
    for (int row = 1; row <= 12; ++row) {
        content += " DB \xFF\n";
    }
    dir.write("prog.a", content);
    Assembler& assembler = assemblerFor("prog.a");
    EXPECT_THROW(assembler.loadingPhase(*definition), TenErrorsAppeard);
    EXPECT_NE(console.all.find("Error in line 10: "), std::string::npos);
    EXPECT_EQ(console.all.find("Error in line 11: "), std::string::npos);
}

TEST_F(ProgramReaderTest, MissingFile) {
    Assembler& assembler = assemblerFor("absent.a");
    // The message quotes the full path of the file that was not found.
    EXPECT_THROW(assembler.loadingPhase(*definition), UnableToOpenFile);
    EXPECT_EQ(console.all,
              "Error!  Cannot open mnemonic file:\n    \"" + path("absent.a") + "\"\n");
    // The engine was initialised before the file was looked at.
    ASSERT_NE(definition->builtIns(), nullptr);
}

TEST_F(ProgramReaderTest, ReadFailureIsReported) {
    // A folder opens like a file but cannot be read.
    std::filesystem::create_directory(dir.path() / "folder.a");
    Assembler& assembler = assemblerFor("folder.a");
    EXPECT_THROW(assembler.loadingPhase(*definition), ReadingInFileFailed);
    EXPECT_EQ(console.all,
              "Error when reading input mnemonic file:\n    \"" + path("folder.a") + "\"\n");
}

// 65535 is the largest row index accepted; one short line per row keeps the file small.
TEST_F(ProgramReaderTest, ProgramOfTheLargestRowNumberIsRead) {
    std::string content;
    for (int row = 1; row <= 65535; ++row) {
        content += " NOP\n";
    }
    Assembler& assembler = load(content);
    // The empty record after the final line feed would be row 65536: it is left out.
    EXPECT_EQ(assembler.lines().size(), 65535u);
    EXPECT_EQ(assembler.lines().back().originalRowIndex, 65535);
    EXPECT_EQ(console.all, "");
}

// The 65536th written row goes over the limit; it is reported once as a counted error, and the
// records stop at row 65535.
TEST_F(ProgramReaderTest, LongerProgramIsRefusedInsteadOfWrappingRowNumbers) {
    std::string content;
    for (int row = 1; row <= 65536; ++row) {
        content += " NOP\n";
    }
    dir.write("prog.a", content);
    Assembler& assembler = assemblerFor("prog.a");
    EXPECT_THROW(assembler.loadingPhase(*definition), ErrorExist);
    EXPECT_EQ(console.all,
              "Error!  Mnemonic file has more than 65535 lines, which is more than can be "
              "assembled:\n    \"" +
                  path("prog.a") + "\"\n");
    EXPECT_EQ(definition->builtIns()->errorCounter.toInt32(), 1);
    EXPECT_EQ(assembler.lines().back().originalRowIndex, 65535);
}

}  // namespace
