/*
 * Checks ProgramLine: how prepare() splits a raw line into a label field and a normalised
 * instruction field and sets its marks, and the label checks made when preparing and in the first
 * pass. It also checks the stack of piece levels a line owns. Tests use the AssemblingFixture,
 * changing its definition settings and reading what the diagnostics report to its recording
 * console. CountingPiece counts deletions through copies, moves, passed storage and resets, while
 * other tests check which diagnostics each line reports to afterwards. The last test reads the
 * dump of a prepared line and of one with odd marks.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"
#include "translation/ProgramLine.h"
#include "vesk/front/AstReplacements.h"
#include "vesk/interp/MachineCodePieces.h"

using namespace valtoris;

namespace {

using Line = ProgramLine;

class AssemblyLineTest : public AssemblingFixture {
protected:
    // Prepares `text` as row `row` with string mode `mode` against the fixture's definition and
    // diagnostics, keeping the fields in lineTexts.
    Line prepared(const std::string& text, int mode, std::uint16_t row = 1) {
        Line line(diagnostics);
        // A line views its raw text, which must outlive it, as a program's text does.
        line.prepare(m_texts.emplace_back(text), row, diagnostics, *definition, mode, lineTexts);
        return line;
    }

private:
    // A list, so adding a text never moves the texts that earlier lines view.
    std::list<std::string> m_texts;
};

// What preparing one line text must give.
struct PreparedCase {
    const char* name;
    std::string text;
    int mode;
    std::string label;
    std::string instruction;
    // Marks are given as the ints the line's fields read back, 0 or 1 for the processed and
    // translated marks.
    int labelProcessed;
    int labelType;
    int instructionProcessed;
    int rowType;
    int translated;
    std::string message;  // the console text, empty when the line is sound
};

// The console text of one error on row 1, the row prepared() uses by default.
std::string errorAt1(const std::string& message) {
    return "Error in line 1: " + message + "\n";
}

TEST_F(AssemblyLineTest, FieldsAndMarksOfPreparedLines) {
    // Per the cases, a label starts at column 0 and stays as written. The instruction gets one
    // leading blank, runs of blanks and TABs outside strings fold to one space, and a present
    // instruction ends in " \n". Mode 1 makes single quotes open strings, mode 2 double quotes, 3
    // both, 0 none; other quotes are plain text, so a ';' after them starts the comment. A
    // backslash escapes the next character. An error empties both fields.
    const std::vector<PreparedCase> cases = {
        {"label and instruction", "LOOP ADD R1", 0, "LOOP", " ADD R1 \n", 0, 0, 1, 1, 0, ""},
        {"indented, spaces and TABs collapse", " ADD  R1,\tR2", 0, "", " ADD R1, R2 \n", 1, 1, 1, 1,
         0, ""},
        {"TAB indentation", "\tADD R1\t", 0, "", " ADD R1 \n", 1, 1, 1, 1, 0, ""},
        {"empty line", "", 0, "", "", 1, 1, 0, 0, 1, ""},
        {"comment only", "; just words", 0, "", "", 1, 1, 0, 0, 1, ""},
        {"blanks only", " \t ", 0, "", " ", 1, 1, 0, 0, 1, ""},
        {"label only", "LOOP", 0, "LOOP", "", 0, 0, 0, 0, 0, ""},
        {"label and comment", "LOOP\t ; here", 0, "LOOP", " ", 0, 0, 0, 0, 0, ""},
        {"comment sign inside a string", " DB 'a;b' ; c", 3, "", " DB 'a;b' \n", 1, 1, 1, 1, 0, ""},
        {"one backslash escapes the quote", " DB 'a\\';b' ; c", 3, "", " DB 'a\\';b' \n", 1, 1, 1,
         1, 0, ""},
        {"two backslashes do not", " DB 'a\\\\';b' ; c", 3, "", " DB 'a\\\\' \n", 1, 1, 1, 1, 0,
         ""},
        {"double quotes are text in mode 1", " DB \"a;b\"", 1, "", " DB \"a \n", 1, 1, 1, 1, 0, ""},
        {"single quotes are text in mode 2", " DB 'a;b'", 2, "", " DB 'a \n", 1, 1, 1, 1, 0, ""},
        {"no strings without a mode", " DB \"a;b\"", 0, "", " DB \"a \n", 1, 1, 1, 1, 0, ""},
        {"blanks inside strings stay", " DB  \"a  \tb\"  , 1", 2, "", " DB \"a  \tb\" , 1 \n", 1, 1,
         1, 1, 0, ""},
        {"escaped other quote inside a string", " DB 'a\\\"b'", 1, "", " DB 'a\\\"b' \n", 1, 1, 1,
         1, 0, ""},
        {"non-ASCII in a comment", " NOP ; \xC3\xA9t\xC3\xA9", 0, "", " NOP \n", 1, 1, 1, 1, 0, ""},
        {"non-ASCII before the comment", "X DB 1 \xC3\xA9 ; ok", 0, "", "", 1, 1, 0, 0, 1,
         errorAt1("Non-ASCII characters cannot be used (except in comments)!")},
        {"non-ASCII inside a string", " DB '\xC3\xA9'", 1, "", "", 1, 1, 0, 0, 1,
         errorAt1("Non-ASCII characters cannot be used (except in comments)!")},
        {"single-quoted string left open", " DB 'abc ; c", 1, "", "", 1, 1, 0, 0, 1,
         errorAt1("String opened with single quote is not closed!")},
        {"double-quoted string left open", " DB \"ab\\\"", 2, "", "", 1, 1, 0, 0, 1,
         errorAt1("String opened with double quote is not closed!")},
        {"double quote inside a single-quoted string", " DB 'a\"b'", 1, "", "", 1, 1, 0, 0, 1,
         errorAt1("String opened with single quote cannot be closed with double quote!")},
        {"single quote inside a double-quoted string", " DB \"a'b\"", 3, "", "", 1, 1, 0, 0, 1,
         errorAt1("String opened with double quote cannot be closed with single quote!")},
        // Longer than the room that short lines are prepared in.
        {"a very long line", "L  ADD\t" + std::string(300, 'R') + "  ,  'a  b' ; c", 1, "L",
         " ADD " + std::string(300, 'R') + " , 'a  b' \n", 0, 0, 1, 1, 0, ""},
    };
    for (const PreparedCase& c : cases) {
        console.clear();
        const Line line = prepared(c.text, c.mode);
        // The raw text reads back unchanged whatever the outcome.
        EXPECT_EQ(line.assemblyLine(), c.text) << c.name;
        EXPECT_EQ(line.labelField(), c.label) << c.name;
        EXPECT_EQ(line.instructionField(), c.instruction) << c.name;
        EXPECT_EQ(line.labelFieldProcessed, c.labelProcessed) << c.name;
        EXPECT_EQ(line.labelFieldType, c.labelType) << c.name;
        EXPECT_EQ(line.instructionFieldProcessed, c.instructionProcessed) << c.name;
        EXPECT_EQ(line.mnemonicRowType, c.rowType) << c.name;
        EXPECT_EQ(line.rowTranslationMark, c.translated) << c.name;
        EXPECT_EQ(console.all, c.message) << c.name;
    }
}

// The two fields are kept one after the other: setting them again from views of the line's
// own kept texts, or dropping the instruction, must leave every text as it should read.
TEST_F(AssemblyLineTest, KeptFieldsReadBackAfterBeingKeptAgain) {
    Line line = prepared("LOOP ADD R1", 0);
    const Line copy = line;
    // Swaps the fields using views into the very texts being replaced; the label becomes " ADD R1
    // \n" and the instruction "LOOP".
    line.keepFields(lineTexts, line.instructionField(), line.labelField());
    EXPECT_EQ(line.labelField(), " ADD R1 \n");
    EXPECT_EQ(line.instructionField(), "LOOP");
    // substr(1) views "LOOP" past its first letter, so the label reads "OOP".
    line.keepFields(lineTexts, line.instructionField().substr(1), line.labelField());
    EXPECT_EQ(line.labelField(), "OOP");
    EXPECT_EQ(line.instructionField(), " ADD R1 \n");
    line.clearInstructionField();
    EXPECT_EQ(line.labelField(), "OOP");
    EXPECT_EQ(line.instructionField(), "");
    // Empty views leave both fields empty.
    line.keepFields(lineTexts, {}, {});
    EXPECT_EQ(line.labelField(), "");
    EXPECT_EQ(line.instructionField(), "");
    // A copy made before keeps what it viewed.
    EXPECT_EQ(copy.labelField(), "LOOP");
    EXPECT_EQ(copy.instructionField(), " ADD R1 \n");
    EXPECT_EQ(copy.assemblyLine(), "LOOP ADD R1");
}

// The marks are kept in a few bits each: every value the phases give them must read back.
TEST_F(AssemblyLineTest, MarksHoldEveryValueTheyAreGiven) {
    Line line(diagnostics);
    for (int type : {Line::NormalLabel, Line::EmptyLabel, Line::MacroName, Line::AutomaticLabel,
                     Line::ParameterLabel}) {
        line.labelFieldType = type;
        EXPECT_EQ(line.labelFieldType, type);
    }
    for (int type : {Line::EmptyRow, Line::InstructionRow, Line::MacroCallRow,
                     Line::MacroExpansionEndRow, Line::MacroBeginRow, Line::MacroEndRow}) {
        line.mnemonicRowType = type;
        EXPECT_EQ(line.mnemonicRowType, type);
    }
    for (int mark : {0, 1}) {
        line.labelFieldProcessed = mark;
        line.instructionFieldProcessed = mark;
        line.rowTranslationMark = mark;
        line.outputMark = mark == 1;
        EXPECT_EQ(line.labelFieldProcessed, mark);
        EXPECT_EQ(line.instructionFieldProcessed, mark);
        EXPECT_EQ(line.rowTranslationMark, mark);
        EXPECT_EQ(line.outputMark, mark == 1);
    }
    // Origin marks are signed and take values past 65535, as -1 and 70000 show.
    for (int origin : {0, -1, 1, 70000}) {
        line.originRowMark = origin;
        EXPECT_EQ(line.originRowMark, origin);
    }
    // A new line starts as an instruction row with an empty label field, to be listed.
    const Line fresh;
    EXPECT_EQ(fresh.labelFieldType, Line::EmptyLabel);
    EXPECT_EQ(fresh.mnemonicRowType, Line::InstructionRow);
    EXPECT_EQ(fresh.instructionFieldProcessed, 1);
    EXPECT_EQ(fresh.labelFieldProcessed, 0);
    EXPECT_EQ(fresh.rowTranslationMark, 0);
    EXPECT_TRUE(fresh.outputMark);
}

TEST_F(AssemblyLineTest, IgnoreCaseSparesTheStringsOfTheMode) {
    settings().ignoreCase = true;
    // With ignoreCase the label and the instruction become uppercase, except inside the strings
    // the mode knows: single-quoted in mode 1, double-quoted in 2, both in 3, none in 0.
    const struct {
        int mode;
        std::string instruction;
    } cases[] = {
        {1, " ADD 'ab', \"CD\" \n"},
        {2, " ADD 'AB', \"cd\" \n"},
        {3, " ADD 'ab', \"cd\" \n"},
        {0, " ADD 'AB', \"CD\" \n"},
    };
    for (const auto& c : cases) {
        const Line line = prepared("loop add 'ab', \"cd\" ; comment", c.mode);
        EXPECT_EQ(line.labelField(), "LOOP") << c.mode;
        EXPECT_EQ(line.instructionField(), c.instruction) << c.mode;
    }
    EXPECT_EQ(console.all, "");
}

TEST_F(AssemblyLineTest, ErrorsNameTheLineRowAndCount) {
    const Line line = prepared(" DB 'x", 1, 42);
    EXPECT_EQ(line.originalRowIndex, 42);
    EXPECT_EQ(line.macroRowIndex, 0);
    // The console gets the line prefix as one piece tagged with row 42, then the message tagged 0.
    // The error counter goes up by one.
    EXPECT_EQ(console.pieces, (std::vector<std::pair<int, std::string>>{
                                  {42, "Error in line 42:"},
                                  {0, " String opened with single quote is not closed!\n"}}));
    EXPECT_EQ(counter.toInt32(), 1);
}

TEST_F(AssemblyLineTest, OtherCommentSign) {
    settings().commentSign = '#';
    // With '#' as comment sign, ';' is ordinary text inside the instruction.
    const Line line = prepared("L1 MOV A;B # rest", 0);
    EXPECT_EQ(line.labelField(), "L1");
    EXPECT_EQ(line.instructionField(), " MOV A;B \n");
}

// Label rules when a line is prepared: without macros, and with a macro-begin keyword set.
TEST_F(AssemblyLineTest, LabelRulesWhenPrepared) {
    const struct {
        bool macros;
        std::string label;
        std::string message;
    } cases[] = {
        {false, "_", ""},
        {false, "A_1", ""},
        {false, "ABCDEFGH", ""},
        {false, "__X", ""},
        {false, "ABCDEFGHI",
         "The maximum label length (8) is exceeded.\n(Label name:\"ABCDEFGHI\")"},
        {false, "1ABC",
         "The first character in label must be letter or underscore.\n(Label "
         "name:\"1ABC\")"},
        {false, "AB$C",
         "Label name can contain only letters, numbers, and underscores.\n(Label name:\"AB$C\")"},
        {false, "%P",
         "The first character in label must be letter or underscore.\n(Label "
         "name:\"%P\")"},
        {true, "__X",
         "Label name cannot start with two consecutive underscores.\n(Label "
         "name:\"__X\")"},
        {true, "%P", ""},
        {true, "%TOOLONGNAME", ""},
        {true, "A%",
         "Label name can contain only letters, numbers, and underscores.\n(Label "
         "name:\"A%\")"},
    };
    // Per the cases, the length limit here is 8. Without macros, "__X" is allowed and '%' is an
    // illegal first character. Once macroBegin names a keyword, a '%'-prefixed name is accepted
    // without the length limit, and two leading underscores are refused.
    settings().macroParameterPrefix = '%';
    for (const auto& c : cases) {
        console.clear();
        settings().macroBegin = c.macros ? "MACRO" : "";
        const Line line = prepared(c.label + " NOP", 0);
        EXPECT_EQ(line.labelField(), c.label);
        EXPECT_EQ(console.all, c.message.empty() ? "" : errorAt1(c.message)) << c.label;
        // A refused label leaves the line without instruction.
        EXPECT_EQ(line.instructionField(), c.message.empty() ? " NOP \n" : "") << c.label;
    }
}

TEST_F(AssemblyLineTest, FirstPassLabelRulesByLabelType) {
    settings().macroParameterPrefix = '%';
    settings().maxLabelLength = 6;
    const struct {
        int type;
        std::string label;
        bool valid;
        std::string message;
    } cases[] = {
        {Line::EmptyLabel, "", true, ""},
        {Line::NormalLabel, "LOOP", true, ""},
        {Line::NormalLabel, "%LOOP", false,
         "Label name %LOOP is illegal.\nThe starting character cannot be macro-prefix character "
         "%"},
        {Line::AutomaticLabel, "__L_001", true, ""},
        {Line::ParameterLabel, "ARG_1", true, ""},
        {Line::ParameterLabel, "TOOLONG", false,
         "Label name TOOLONG (as defined by macro parameter) is too long.\nMax length is 6."},
        {Line::ParameterLabel, "__A", false,
         "Label name __A (as defined by macro parameter) is illegal.\nIt cannot start with two "
         "conecutive underscores."},
        {Line::ParameterLabel, "9A", false,
         "Label name 9A (as defined by macro parameter) is illegal.\nThe starting character must "
         "be letter or underscore."},
        {Line::ParameterLabel, "A.B", false,
         "Label name A.B (as defined by macro parameter) is illegal.\nThe name can contain only "
         "letters, digits, and underscores."},
    };
    for (const auto& c : cases) {
        console.clear();
        Line line(diagnostics);
        // keepFields sets the label directly, with no prepare; row 3 shows in each message.
        line.keepFields(lineTexts, c.label, {});
        line.labelFieldType = c.type;
        line.originalRowIndex = 3;
        EXPECT_EQ(line.validateLabelNameLexicalAndLength(settings()), c.valid) << c.label;
        EXPECT_EQ(console.all, c.message.empty() ? "" : "Error in line 3: " + c.message + "\n")
            << c.label;
    }
}

TEST_F(AssemblyLineTest, MacroNameInTheFirstPassIsFatal) {
    Line line(diagnostics);
    line.keepFields(lineTexts, "M", {});
    line.labelFieldType = Line::MacroName;
    // The check writes its message, then throws AsmFatalError; the error counter stays at 0.
    EXPECT_THROW(line.validateLabelNameLexicalAndLength(settings()), AsmFatalError);
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: In the 1st assembly pass a label type is "
              "macroReplacementName.\nThat line should be marked as translated. Check the 1st "
              "macro pass methods.\nLook at the method "
              "\"OriginalAssemblyLine::validateLabelNameLexicalAndLength.\n");
    EXPECT_EQ(counter.toInt32(), 0);
}

// A piece that counts its own destruction, to see who deletes pieces and when.
class CountingPiece : public MachineCodeBase {
public:
    // Counts into an int that the test owns, so the count outlives the piece; that int must
    // outlive every piece made with it.
    CountingPiece(const std::string& name, int& deleted)
        : MachineCodeBase(name), m_deleted(deleted) {
        setVeskBlock();
    }
    ~CountingPiece() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(AssemblyLineTest, PieceLevelsOwnTheirPieces) {
    int deleted = 0;
    {
        Line line(diagnostics);
        // A line that stores no pieces carries no storage for them.
        EXPECT_TRUE(line.pieceLevels().empty());
        EXPECT_TRUE(line.currentPieces().empty());
        line.appendPiece(std::make_unique<CountingPiece>("a", deleted));
        line.raisePieceLevel();
        EXPECT_EQ(line.currentPieceLevel(), 1u);
        line.appendPiece(std::make_unique<CountingPiece>("b", deleted));
        line.appendPiece(std::make_unique<CountingPiece>("c", deleted));
        // Popping level 1 deletes "b" and "c" and leaves level 0 with "a".
        line.popPieceLevel();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(line.currentPieceLevel(), 0u);
        ASSERT_EQ(line.currentPieces().size(), 1u);
        EXPECT_EQ(line.currentPieces()[0]->name(), "a");

        // A raised level starts empty even where an earlier level stood.
        line.raisePieceLevel();
        EXPECT_TRUE(line.currentPieces().empty());
        line.popPieceLevel();

        // Copies never share pieces; a moved-from line keeps a usable empty level.
        const Line copy = line;
        EXPECT_TRUE(copy.pieceLevels().empty());
        EXPECT_TRUE(copy.currentPieces().empty());
        Line moved = std::move(line);
        EXPECT_EQ(moved.currentPieces().size(), 1u);
        // The move takes the pieces; the moved-from line can still be read and, below, appended
        // to.
        EXPECT_TRUE(line.currentPieces().empty());  // NOLINT(bugprone-use-after-move)

        moved.appendPiece(std::make_unique<CountingPiece>("d", deleted));
        // Clearing level 0 deletes "a" and "d", four deletions so far.
        moved.clearCurrentPieceLevel();
        EXPECT_EQ(deleted, 4);
        moved.appendPiece(std::make_unique<CountingPiece>("e", deleted));
        // "f" stays with the moved-from line until scope end, which makes the seventh deletion
        // after reset takes "e" and "g".
        line.appendPiece(std::make_unique<CountingPiece>("f", deleted));

        // A reset deletes every level's pieces and gives the storage back.
        moved.raisePieceLevel();
        moved.appendPiece(std::make_unique<CountingPiece>("g", deleted));
        moved.resetPieceLevels();
        EXPECT_EQ(deleted, 6);
        EXPECT_TRUE(moved.pieceLevels().empty());
        EXPECT_EQ(moved.currentPieceLevel(), 0u);
    }
    EXPECT_EQ(deleted, 7);
}

TEST_F(AssemblyLineTest, PassedPieceStorageCarriesNoPieces) {
    int deleted = 0;
    Line first(diagnostics);
    Line second(diagnostics);
    first.appendPiece(std::make_unique<CountingPiece>("a", deleted));
    first.raisePieceLevel();
    first.appendPiece(std::make_unique<CountingPiece>("b", deleted));

    // Every piece of the first line goes; the second starts at an empty level 0.
    first.passPieceStorageTo(second);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(first.pieceLevels().empty());
    EXPECT_EQ(second.currentPieceLevel(), 0u);
    EXPECT_TRUE(second.currentPieces().empty());
    // Whatever storage the second line takes holds no more than its one empty level.
    EXPECT_LE(second.pieceLevels().size(), 1u);
    second.appendPiece(std::make_unique<CountingPiece>("c", deleted));
    ASSERT_EQ(second.currentPieces().size(), 1u);
    EXPECT_EQ(second.currentPieces()[0]->name(), "c");

    // A line that has storage of its own keeps it, and its pieces.
    Line third(diagnostics);
    third.appendPiece(std::make_unique<CountingPiece>("d", deleted));
    // Passing to a line that already has storage deletes "d" and leaves the second line's "c" in
    // place.
    third.passPieceStorageTo(second);
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(third.pieceLevels().empty());
    ASSERT_EQ(second.currentPieces().size(), 1u);
    EXPECT_EQ(second.currentPieces()[0]->name(), "c");
}

// A line keeps its diagnostics in the word that also holds its piece storage: whichever way
// the storage comes and goes, every line must still report where it reported before.
TEST_F(AssemblyLineTest, LinesReportToTheirOwnDiagnosticsWhateverHappensToTheirPieces) {
    RecordingConsole otherConsole;
    Diagnostics other(&otherConsole);
    int deleted = 0;
    // Reports a warning through `line` and tells which console got it: ("mine", "") for the
    // fixture's console, ("", "other") for the other.
    auto reports = [&](const Line& line, const std::string& message) {
        console.clear();
        otherConsole.clear();
        line.reportWarning(message);
        return std::make_pair(std::string(console.all.empty() ? "" : "mine"),
                              std::string(otherConsole.all.empty() ? "" : "other"));
    };
    const auto mine = std::make_pair(std::string("mine"), std::string());
    const auto others = std::make_pair(std::string(), std::string("other"));

    Line first(diagnostics);
    Line second(other);
    first.appendPiece(std::make_unique<CountingPiece>("a", deleted));
    EXPECT_EQ(reports(first, "with storage"), mine);
    first.passPieceStorageTo(second);
    EXPECT_EQ(reports(first, "storage passed on"), mine);
    EXPECT_EQ(reports(second, "storage taken"), others);
    second.raisePieceLevel();

    const Line copy = second;
    EXPECT_EQ(reports(copy, "copy"), others);
    Line moved = std::move(second);
    EXPECT_EQ(reports(moved, "moved"), others);
    EXPECT_EQ(reports(second, "moved from"), others);  // NOLINT(bugprone-use-after-move)
    // The move keeps the raised level along with the diagnostics.
    EXPECT_EQ(moved.currentPieceLevel(), 1u);

    // Assignments take the other line's diagnostics and none of its pieces.
    first = moved;
    EXPECT_EQ(reports(first, "assigned"), others);
    EXPECT_TRUE(first.pieceLevels().empty());
    moved.resetPieceLevels();
    EXPECT_EQ(reports(moved, "reset"), others);
    Line fresh(diagnostics);
    fresh.appendPiece(std::make_unique<CountingPiece>("b", deleted));
    // Move assignment takes fresh's diagnostics and its piece.
    moved = std::move(fresh);
    EXPECT_EQ(reports(moved, "move-assigned"), mine);
    EXPECT_EQ(moved.currentPieces().size(), 1u);
    // The moved-from line still reports where it did.
    EXPECT_EQ(reports(fresh, "move-assigned from"), mine);  // NOLINT(bugprone-use-after-move)

    // prepare() names the diagnostics of a line that already holds pieces.
    moved.prepare(" NOP", 1, diagnostics, *definition, 0, lineTexts);
    moved.appendPiece(std::make_unique<CountingPiece>("c", deleted));
    // Preparing again with `other` changes the target even though the line holds "c".
    moved.prepare(" NOP", 1, other, *definition, 0, lineTexts);
    EXPECT_EQ(reports(moved, "prepared again"), others);
}

// Integer and sign-replacement pieces let go by a level are made again in place for later
// matches, on the same line and on the line the storage is passed to: a remade piece must
// carry nothing of the piece it was before.
TEST_F(AssemblyLineTest, RemadePiecesKeepNothingOfTheirEarlierMatch) {
    Integer wide;
    wide.setWidth(BinaryNumber::fromInt(12));
    Integer narrow;
    narrow.setWidth(BinaryNumber::fromInt(4));
    const auto registers = std::make_shared<const SignTranslations>(
        SignTranslations{{"00101", "01#10"}, {true, false}});
    const auto immediate =
        std::make_shared<const SignTranslations>(SignTranslations{{"111"}, {true}});

    Line first(diagnostics);
    MachineCodeIntegerRepl& label =
        first.appendIntegerPiece("target", BinaryNumber::fromInt(300), &wide);
    label.setIsLabel(true);
    label.setValueKnown(true);
    first.raisePieceLevel();
    first.appendSignPiece("rd", nullptr, registers);
    first.popPieceLevel();
    first.appendSignPiece("rs", nullptr, registers);

    Line second(diagnostics);
    first.passPieceStorageTo(second);
    MachineCodeIntegerRepl& number =
        second.appendIntegerPiece("imm", BinaryNumber::fromInt(-3), &narrow);
    second.raisePieceLevel();
    second.appendSignPiece("op", nullptr, immediate);
    second.appendSignPiece("op2", nullptr, immediate);
    second.appendSignPiece("op3", nullptr, registers);

    EXPECT_EQ(number.name(), "imm");
    EXPECT_TRUE(BinaryNumber::fromInt(-3).sameBits(number.value()));
    EXPECT_EQ(number.declaration(), &narrow);
    // -3 in the 4-bit width of `narrow` is two's complement 1101.
    EXPECT_EQ(number.bits(), "1101");
    EXPECT_FALSE(number.isLabel());
    EXPECT_FALSE(number.isNumber());
    EXPECT_FALSE(number.isValueKnown());
    EXPECT_TRUE(number.isIntegerReplacement());

    const Line::Pieces& signs = second.currentPieces();
    ASSERT_EQ(signs.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"op", "111"}, {"op2", "111"}, {"op3", "00101"}};
    for (std::size_t k = 0; k < signs.size(); ++k) {
        ASSERT_TRUE(signs[k]->isSignReplacement());
        const auto& sign = static_cast<const MachineCodeSignRepl&>(*signs[k]);
        EXPECT_EQ(sign.name(), expected[k].first);
        // bits(0) is the first translation, so "op3", from the register table, reads 00101.
        EXPECT_EQ(sign.bits(0), expected[k].second);
    }
    // The immediate table has one translation, not the register table's two.
    EXPECT_EQ(static_cast<const MachineCodeSignRepl&>(*signs[0]).translationCount(), 1);
    // No piece of the first line can be found by name.
    EXPECT_EQ(findPiece(signs, "rd"), nullptr);
    EXPECT_EQ(findPiece(signs, "rs"), nullptr);
    // Level 0 of the second line holds its own piece only.
    second.popPieceLevel();
    ASSERT_EQ(second.currentPieces().size(), 1u);
    EXPECT_EQ(second.currentPieces()[0].get(), &number);
}

TEST_F(AssemblyLineTest, DumpListsFieldsAndMarks) {
    Line line = prepared("LOOP ADD R1", 0, 4);
    line.machineCode = "0001";
    line.setAddress(BinaryNumber::fromInt(16), lineTexts);
    std::ostringstream out;
    line.dump(out);
    // Each mark prints as words; the machine code and address set above show as given, and the
    // start address is 0.
    EXPECT_EQ(out.str(),
              "Assembly line=LOOP ADD R1\n"
              "Original row index =4\n"
              "Macro row index=0\n"
              "Label field processed mark = Label Field NOT Processed\n"
              "Label field type mark = normal label\n"
              " Instruction field processed mark = Instruction Field NOT Processed\n"
              "Mnemonic row type = normal Insructon\n"
              "Origin row mark = row from original file\n"
              "Row translation mark = row NOT transleted\n"
              "Machine code =0001\n"
              "Address =16\n"
              "Start address =0\n"
              "Label field =LOOP\n"
              "Instruction field= ADD R1 \n\n");

    // A default line given an automatic label, a macro-call row and origin mark 3: for each of
    // these the dump prints an error text in place of the mark's name.
    Line odd;
    odd.labelFieldType = Line::AutomaticLabel;
    odd.mnemonicRowType = Line::MacroCallRow;
    odd.originRowMark = 3;
    std::ostringstream oddOut;
    odd.dump(oddOut);
    EXPECT_NE(oddOut.str().find("\nLABEL ERROR => INIT STAGE!!\n"), std::string::npos);
    EXPECT_NE(oddOut.str().find("\nINSTRUCTION ERROR => INIT STAGE!!\n"), std::string::npos);
    EXPECT_NE(oddOut.str().find("\nERROR ROW MARK => INIT STAGE!!\n"), std::string::npos);
}

}  // namespace
