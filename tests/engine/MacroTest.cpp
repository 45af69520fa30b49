/*
 * Tests the assembler's two macro passes. run writes a program to prog.a and calls loadingPhase,
 * then firstMacroPass, which checks and records definitions and marks their lines, then, unless
 * one pass is asked for, secondMacroPass. That second pass checks each call and splices a copy of
 * the body into the line list, with arguments substituted and automatic labels given numbered
 * names. Results are read from the lines' row indexes, row and label types, origin and translation
 * marks, from the recorded MacroDefinition objects, and from the console. finalName and
 * substituteOutsideStrings are tested on their own, and the last tests drive the nesting, line and
 * expansion-count bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"
#include "translation/MacroDefinition.h"

using namespace valtoris;

namespace {

using Line = ProgramLine;

// Keywords for the collision rules, and single-quoted strings so that the program file has
// string-quote mode 1.
const char* const kDefinition = R"(init {}
indexes { idx(4); }
strings { singleQuoted text; }
reserved_words {
    registers { "R`idx`" }
    instructions { "NOP", "JP" }
}
instructions { "NOP" = 00000000 }
)";

// position is "in", "after" or "before", matching the wording of the messages that point past or
// ahead of a row.
std::string errorAt(int row, const std::string& message, const std::string& position = "in") {
    return "Error " + position + " line " + std::to_string(row) + ": " + message + "\n";
}

std::string warningAt(int row, const std::string& message) {
    return "Warning for line " + std::to_string(row) + ": " + message + "\n";
}

// An error in an expanded line names the body row first and then the outermost call row, on a
// second indented line.
std::string errorInMacro(int macroRow, int callRow, const std::string& message) {
    return "Error in line " + std::to_string(macroRow) +
           " in macro:\n    Expanded from macro-call in line " + std::to_string(callRow) + ": " +
           message + "\n";
}

// A line as the listing and the assembly passes see it.
struct Row {
    int row;
    int macroRow;
    int type;
    // originRowMark: -1 on definition lines, 0 on ordinary program lines, and the expansion number
    // on lines of a copy. translated is rowTranslationMark.
    int origin;
    int translated;
    std::string label;
    std::string instruction;

    bool operator==(const Row& o) const {
        return row == o.row && macroRow == o.macroRow && type == o.type && origin == o.origin &&
               translated == o.translated && label == o.label && instruction == o.instruction;
    }
};

// gtest prints failing Rows with this function. Newlines become | so each row prints on one line.
void PrintTo(const Row& r, std::ostream* os) {
    std::string instruction = r.instruction;
    std::replace(instruction.begin(), instruction.end(), '\n', '|');
    *os << "{" << r.row << "," << r.macroRow << " type " << r.type << " origin " << r.origin
        << " translated " << r.translated << " label '" << r.label << "' '" << instruction << "'}";
}

class MacroTest : public AssemblingFixture {
protected:
    // These settings apply to every test: MACRO and ENDM as marks, @ as parameter prefix, and 12
    // as the longest label or parameter name.
    void SetUp() override {
        AssemblingFixture::SetUp();
        parseDefinition(kDefinition);
        settings().macroBegin = "MACRO";
        settings().macroEnd = "ENDM";
        settings().macroParameterPrefix = '@';
        settings().maxLabelLength = 12;
    }

    // Reads `program` and runs the macro passes on it (only the first when `passes` is 1);
    // the console then holds what the passes printed. Returns the name of the exception that
    // ended a pass, or "" when the passes went through.
    std::string run(const std::string& program, int passes = 2) {
        // Drops the previous assembler, because several tests call run in a loop and each run must
        // start from a fresh one.
        current.reset();
        dir.write("prog.a", program);
        Assembler& assembler = assemblerFor("prog.a");
        counter = BinaryNumber();
        try {
            assembler.loadingPhase(*definition);
            // Cleared after loading so that the console holds only what the macro passes printed.
            console.clear();
            assembler.firstMacroPass(*definition);
            if (passes > 1) {
                assembler.secondMacroPass(*definition);
            }
        } catch (const ErrorExist&) {
            return "ErrorExist";
        } catch (const TenErrorsAppeard&) {
            return "TenErrorsAppeard";
        }
        return "";
    }

    Assembler& assembler() { return *current; }
    Assembler::LineList& lines() { return assembler().lines(); }

    // Snapshots every line in list order, so a test can compare the whole list with one expected
    // table.
    std::vector<Row> rows() {
        std::vector<Row> result;
        for (const Line& line : lines()) {
            result.push_back({line.originalRowIndex, line.macroRowIndex, line.mnemonicRowType,
                              line.originRowMark, line.rowTranslationMark,
                              std::string(line.labelField()),
                              std::string(line.instructionField())});
        }
        return result;
    }

    int countRows(int type) {
        return static_cast<int>(std::count_if(lines().begin(), lines().end(), [&](const Line& l) {
            return l.mnemonicRowType == type;
        }));
    }
};

// Expanding calls.

const char* const kDelayProgram =
    "DELAY   MACRO   COUNT, TARGET\n"  // 1
    "        LDI     COUNT\n"          // 2
    "LP      NOP\n"                    // 3
    "        JP      LP\n"             // 4
    "TARGET  NOP\n"                    // 5
    "        ENDM\n"                   // 6
    "START   DELAY   3, FIRST\n"       // 7
    "        NOP\n"                    // 8
    "AGAIN   DELAY   5, SECOND\n";     // 9

// Definition rows 1-6 stay in the list with origin -1. Each call row keeps translation mark 1 and
// is followed by an empty row that carries its label, so START and AGAIN name the first copied
// line. Copies keep the call's row, take the body row as macroRow and the expansion number as
// origin, and end with an ENDM row. LP becomes __LP_001, then __LP_002, and TARGET becomes FIRST,
// then SECOND.
TEST_F(MacroTest, CallsAreReplacedByBodyCopiesWithArgumentsAndAutomaticLabels) {
    ASSERT_EQ(run(kDelayProgram), "");
    EXPECT_EQ(console.all, "");

    const int call = Line::MacroCallRow;
    const int end = Line::MacroExpansionEndRow;
    const int code = Line::InstructionRow;
    const int empty = Line::EmptyRow;
    const std::vector<Row> expected = {
        {1, 0, Line::MacroBeginRow, -1, 1, "DELAY", " MACRO COUNT, TARGET \n"},
        {2, 0, code, -1, 1, "", " LDI COUNT \n"},
        {3, 0, code, -1, 1, "LP", " NOP \n"},
        {4, 0, code, -1, 1, "", " JP LP \n"},
        {5, 0, code, -1, 1, "TARGET", " NOP \n"},
        {6, 0, Line::MacroEndRow, -1, 1, "", " ENDM \n"},
        {7, 0, call, 0, 1, "START", " DELAY 3, FIRST \n"},
        {7, 0, empty, 0, 0, "START", ""},
        {7, 2, code, 1, 0, "", " LDI 3 \n"},
        {7, 3, code, 1, 0, "__LP_001", " NOP \n"},
        {7, 4, code, 1, 0, "", " JP __LP_001 \n"},
        {7, 5, code, 1, 0, "FIRST", " NOP \n"},
        {7, 0, end, 1, 1, "", " ENDM \n"},
        {8, 0, code, 0, 0, "", " NOP \n"},
        {9, 0, call, 0, 1, "AGAIN", " DELAY 5, SECOND \n"},
        {9, 0, empty, 0, 0, "AGAIN", ""},
        {9, 2, code, 2, 0, "", " LDI 5 \n"},
        {9, 3, code, 2, 0, "__LP_002", " NOP \n"},
        {9, 4, code, 2, 0, "", " JP __LP_002 \n"},
        {9, 5, code, 2, 0, "SECOND", " NOP \n"},
        {9, 0, end, 2, 1, "", " ENDM \n"},
        {10, 0, empty, 0, 1, "", ""},
    };
    EXPECT_EQ(rows(), expected);

    // The label types tell the first assembly pass how to enter each label.
    std::vector<int> labelTypes;
    for (const Line& line : lines()) {
        // Selects definition rows 1-6 and the five lines of expansion 1 (four copies and the end
        // row). The call row and its label row have origin 0 and are left out.
        if (line.originRowMark == 1 || line.originalRowIndex <= 6) {
            labelTypes.push_back(line.labelFieldType);
        }
    }
    EXPECT_EQ(labelTypes,
              (std::vector<int>{Line::MacroName, Line::EmptyLabel, Line::AutomaticLabel,
                                Line::EmptyLabel, Line::ParameterLabel, Line::EmptyLabel,
                                Line::EmptyLabel, Line::AutomaticLabel, Line::EmptyLabel,
                                Line::ParameterLabel, Line::EmptyLabel}));

    // The body holds rows 2-5, without the MACRO and ENDM rows.
    ASSERT_EQ(assembler().macros().size(), 1u);
    const MacroDefinition& delay = assembler().macros().front();
    EXPECT_EQ(delay.body().size(), 4u);
    ASSERT_EQ(delay.parameters().size(), 2u);
    EXPECT_EQ(delay.parameters()[1].name, "TARGET");
    EXPECT_EQ(delay.parameters()[1].argument, "") << "argument texts are empty between expansions";
    // The macro name is in the label table, so no label can take it later.
    const Symbol* name = assembler().labelTable().find("DELAY");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->type(), Symbol::MacroReplacementName);
}

TEST_F(MacroTest, CallsInsideABodyAreExpandedWhenTheirCopiesAreReached) {
    ASSERT_EQ(run("INNER MACRO ADDR\n"  // 1
                  "IL NOP\n"            // 2
                  " JP ADDR\n"          // 3
                  " ENDM\n"             // 4
                  "OUTER MACRO VAL\n"   // 5
                  "OL INNER VAL\n"      // 6
                  " ENDM\n"             // 7
                  " OUTER X1\n"         // 8
                  " INNER X2"),         // 9
              "");
    EXPECT_EQ(console.all, "");

    std::vector<Row> all = rows();
    // Skips the seven definition rows.
    const std::vector<Row> expansion(all.begin() + 7, all.end());
    const int code = Line::InstructionRow;
    const int end = Line::MacroExpansionEndRow;
    // OUTER's copy of row 6 is itself a call. It becomes expansion 2 inside expansion 1, VAL goes
    // in as X1 and is handed on to ADDR, and the inner end row closes before the outer one.
    const std::vector<Row> expected = {
        {8, 0, Line::MacroCallRow, 0, 1, "", " OUTER X1 \n"},
        // The copy of the inner call keeps its own label on a row of its own.
        {8, 6, Line::MacroCallRow, 1, 1, "__OL_001", " INNER X1 \n"},
        {8, 6, Line::EmptyRow, 1, 0, "__OL_001", ""},
        {8, 2, code, 2, 0, "__IL_002", " NOP \n"},
        {8, 3, code, 2, 0, "", " JP X1 \n"},
        {8, 0, end, 2, 1, "", " ENDM \n"},
        {8, 0, end, 1, 1, "", " ENDM \n"},
        // The expansion counter is shared by all macros.
        {9, 0, Line::MacroCallRow, 0, 1, "", " INNER X2 \n"},
        {9, 2, code, 3, 0, "__IL_003", " NOP \n"},
        {9, 3, code, 3, 0, "", " JP X2 \n"},
        {9, 0, end, 3, 1, "", " ENDM \n"},
    };
    EXPECT_EQ(expansion, expected);
}

TEST_F(MacroTest, BlankBodyLinesAreCopiedAlreadyTranslated) {
    // The blank row 3 and the comment row 4 of the body become empty copies with translation mark
    // 1. Only the NOP copy has mark 0.
    ASSERT_EQ(run("M MACRO\n"
                  " NOP\n"
                  "\n"
                  "; note\n"
                  " ENDM\n"
                  " M"),
              "");
    std::vector<Row> all = rows();
    const std::vector<Row> expansion(all.begin() + 5, all.end());
    const std::vector<Row> expected = {
        {6, 0, Line::MacroCallRow, 0, 1, "", " M \n"},
        {6, 2, Line::InstructionRow, 1, 0, "", " NOP \n"},
        {6, 3, Line::EmptyRow, 1, 1, "", ""},
        {6, 4, Line::EmptyRow, 1, 1, "", ""},
        {6, 0, Line::MacroExpansionEndRow, 1, 1, "", " ENDM \n"},
    };
    EXPECT_EQ(expansion, expected);
}

TEST_F(MacroTest, WithoutMacroBeginMarkNoLineIsExamined) {
    // With no begin mark, no line is a definition or a call. The stray ENDM rows print nothing and
    // no macro name enters the label table.
    settings().macroBegin.clear();
    const std::string program = "M MACRO\n NOP\n ENDM\n ENDM\n M\n";
    ASSERT_EQ(run(program), "");
    EXPECT_EQ(console.all, "");
    for (const Line& line : lines()) {
        EXPECT_EQ(line.originRowMark, 0);
        EXPECT_NE(line.mnemonicRowType, Line::MacroCallRow);
    }
    EXPECT_TRUE(assembler().labelTable().empty());
}

TEST_F(MacroTest, OperationWordMustBeAMacroNameToBeACall) {
    // A definition line never counts as a call; a word longer than the label length, or one
    // that starts with two underscores, is no candidate.
    settings().maxLabelLength = 8;
    ASSERT_EQ(run("ABCDEFGH MACRO\n NOP\n ENDM\n ABCDEFGH\n ABCDEFGHI\n ABCDEFGH, X\n"), "");
    EXPECT_EQ(countRows(Line::MacroCallRow), 1);
    EXPECT_EQ(console.all, "");
}

// Substituting parameters and naming automatic labels.

TEST(MacroNamesTest, FinalNamesHaveAtLeastThreeDigits) {
    // Numbers are padded to three digits but never cut: 1234 gives __loop_1234.
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {1, "__loop_001"},   {9, "__loop_009"},     {10, "__loop_010"},      {57, "__loop_057"},
        {100, "__loop_100"}, {1234, "__loop_1234"}, {65535, "__loop_65535"},
    };
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(MacroDefinition::finalName("loop", number), name);
    }
}

// quoteMode 0 knows no strings, 1 single quotes, 2 double quotes, and 3 both. Replacements run in
// list order over the unreplaced text only. In "ABC", AB becomes __AB_001 first, so BC no longer
// matches. Inserted text is never scanned again, so B1 is not touched by the B rule. Names also
// match inside words, as the one-letter P inside JP shows.
TEST(MacroSubstitutionTest, NamesAreReplacedOutsideStringsOnly) {
    using Replacements = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        std::string text;
        Replacements replacements;
        int quoteMode;
        std::string expected;
    } cases[] = {
        {"plain", " LD VAL, VAL \n", {{"VAL", "7"}}, 1, " LD 7, 7 \n"},
        {"substrings match too", " LD XVALY \n", {{"VAL", "7"}}, 1, " LD X7Y \n"},
        {"single-quoted string kept", " DB 'VAL', VAL \n", {{"VAL", "7"}}, 1, " DB 'VAL', 7 \n"},
        {"double quotes are text in mode 1", " DB \"VAL\" \n", {{"VAL", "7"}}, 1, " DB \"7\" \n"},
        {"double-quoted string kept in mode 2",
         " DB \"VAL\", 'VAL' \n",
         {{"VAL", "7"}},
         2,
         " DB \"VAL\", '7' \n"},
        {"escaped quote does not end the string",
         " DB 'a\\'VAL', VAL \n",
         {{"VAL", "7"}},
         1,
         " DB 'a\\'VAL', 7 \n"},
        {"two backslashes end it", " DB 'a\\\\', VAL \n", {{"VAL", "7"}}, 1, " DB 'a\\\\', 7 \n"},
        {"mode 3 knows both quotes",
         " DB \"VAL\", 'VAL', VAL \n",
         {{"VAL", "7"}},
         3,
         " DB \"VAL\", 'VAL', 7 \n"},
        {"other kind of quote inside a string",
         " DB \"it\\'s\", VAL \n",
         {{"VAL", "7"}},
         3,
         " DB \"it\\'s\", 7 \n"},
        {"no strings in mode 0", " DB 'VAL' \n", {{"VAL", "7"}}, 0, " DB '7' \n"},
        {"automatic labels first, then parameters",
         " LD ABC \n",
         {{"AB", "__AB_001"}, {"BC", "9"}},
         1,
         " LD __AB_001C \n"},
        {"a one-letter name matches inside words", " JP P \n", {{"P", "R2"}}, 1, " JR2 R2 \n"},
        {"an inserted argument is not substituted again",
         " LD A, B \n",
         {{"A", "B1"}, {"B", "X"}},
         1,
         " LD B1, X \n"},
        {"a final name is not substituted again",
         " JP LP \n",
         {{"LP", "__LP_001"}, {"P_0", "R2"}},
         1,
         " JP __LP_001 \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(substituteOutsideStrings(c.text, c.replacements, c.quoteMode), c.expected)
            << c.what;
    }
}

// The first pass: recording definitions.

TEST_F(MacroTest, ParameterNameRules) {
    // Prefix of the line that echoes the refused name in many of the messages below.
    const std::string q = "\n(Macro parameter name:\"";
    const struct {
        std::string parameters;
        char prefix;
        std::string console;
    } cases[] = {
        {"AA,,BB", '@', errorAt(1, "Missing macro parameter name (or double comma).")},
        {"AA,", '@', errorAt(1, "Missing macro parameter name (or double comma).")},
        {"ABCDEFGHIJKLM", '@',
         errorAt(1,
                 "Macro parameter name is too long. Max length is 12." + q + "ABCDEFGHIJKLM\").")},
        {"@1A", '@',
         errorAt(1,
                 "The name of macro parameter that has macro-prefix character \"@\",\nmust start "
                 "with underscore or letter." +
                     q + "@1A\").")},
        {"@", '@',
         errorAt(1,
                 "The name of macro parameter that has macro-prefix character \"@\",\nmust start "
                 "with underscore or letter." +
                     q + "@\").")},
        {"@__A", '@',
         errorAt(1,
                 "The name of macro parameter that has macro-prefix \ncharacter \"@\"cannot "
                 "start with two consecutive underscores." +
                     q + "@__A\").")},
        {"1A", '@',
         errorAt(1,
                 "The name of macro parameter must start with letter or underscore \nor "
                 "macro-prefix character \"@\"." +
                     q + "1A\").")},
        {"1A", '\0',
         errorAt(1, "The name of macro parameter must start with letter or underscore." + q +
                        "1A\").")},
        {"__A", '@',
         errorAt(1, "The name of macro parameter cannot start with two consecutive underscores." +
                        q + "__A\").")},
        {"A.B", '@',
         errorAt(1,
                 "Illegal name of macro parameter.\nIt can contain only letters, numbers, and "
                 "underscores." +
                     q + "A.B\").")},
        {"@A@B", '@',
         errorAt(1,
                 "Illegal name of macro parameter.\nIt can contain only letters, numbers, and "
                 "underscores." +
                     q + "@A@B\").")},
        {"AA, AA", '@', errorAt(1, "Two macro parameters \"AA\" cannot have the same names.")},
        {"ABC, AB", '@',
         errorAt(1,
                 "Macro parameter name \"AB\" cannot be substring of\nother macro parameter "
                 "name \"ABC\".")},
        {"AB, ABC", '@',
         errorAt(1,
                 "Macro parameter name \"ABC\" cannot be substring of\nother macro parameter "
                 "name \"AB\".")},
        {"x, xy", '@',
         warningAt(1,
                   "The name of macro parameter has only one letter.\nProbably it will be mixed up "
                   "with the same letters inside macro-body." +
                       q + "x\").") +
             errorAt(1,
                     "Macro parameter name \"xy\" cannot be substring of\nother macro "
                     "parameter name \"x\".")},
        {"MAC", '@', errorAt(1, "The macro and its parameter cannot be equal." + q + "MAC\").")},
        {"NOP", '@',
         errorAt(1, "The name of macro parameter cannot be equal to instruction name 'NOP'.")},
        {"R12", '@',
         errorAt(1, "The name of macro parameter cannot be equal to register name 'R12'.")},
        // A name refused for one rule is still compared with the later ones.
        {"1AB, AB", '@',
         errorAt(1,
                 "The name of macro parameter must start with letter or underscore \nor "
                 "macro-prefix character \"@\"." +
                     q + "1AB\").") +
             errorAt(1,
                     "Macro parameter name \"AB\" cannot be substring of\nother macro "
                     "parameter name \"1AB\".")},
    };
    // Only the first pass runs. Any error ends it with ErrorExist and leaves no macro recorded.
    // The x, xy case shows that a warning and an error can both come from one line.
    for (const auto& c : cases) {
        settings().macroParameterPrefix = c.prefix;
        EXPECT_EQ(run("MAC MACRO " + c.parameters + "\n NOP\n ENDM\n", 1), "ErrorExist")
            << c.parameters;
        EXPECT_EQ(console.all, c.console) << c.parameters;
        EXPECT_TRUE(assembler().macros().empty()) << c.parameters;
    }
}

TEST_F(MacroTest, AcceptedParameterNames) {
    const std::string oneLetter =
        "The name of macro parameter has only one letter.\nProbably it will be mixed up with the "
        "same letters inside macro-body.\n(Macro parameter name:\"";
    const struct {
        std::string parameters;
        std::string console;
    } cases[] = {
        {"@NOP, @R1, A_1", ""},  // keywords only count without the prefix
        {"@a1, BB", ""},
        {"@x", warningAt(1, oneLetter + "@x\").")},
        {"X, YY", warningAt(1, oneLetter + "X\").")},
        {"ABCDEFGHIJKL", ""},
    };
    // These lists pass the first pass. Keywords count only without the prefix, and a one-letter
    // name only warns.
    for (const auto& c : cases) {
        EXPECT_EQ(run("MAC MACRO " + c.parameters + "\n NOP\n ENDM\n", 1), "") << c.parameters;
        EXPECT_EQ(console.all, c.console) << c.parameters;
        EXPECT_EQ(assembler().macros().size(), 1u) << c.parameters;
    }
}

// The definition is MAC MACRO PARAM, @P2, so the body starts on row 2. Labels are checked for
// repeats, for equality with the macro name and for the prefix. Each label is also checked as a
// substring or superstring of parameters (prefix included, as with @P2) and of earlier automatic
// labels, and against register names.
TEST_F(MacroTest, BodyLabelRules) {
    const struct {
        std::string body;
        std::string console;
    } cases[] = {
        {"LP NOP\nLP NOP\n", errorAt(3, "Label \"LP\" already exists inside the same macro body.")},
        {"PARAM NOP\nPARAM NOP\n",
         errorAt(3, "Label \"PARAM\" already exists inside the same macro body.")},
        {"MAC NOP\n", errorAt(2, "Label \"MAC\" and its macro cannot have the same names.")},
        {"@LP NOP\n", errorAt(2,
                              "Automatic label cannot start with macro-prefix \"@\".\n(Automatic "
                              "label:\"@LP\")")},
        {"PAR NOP\n",
         errorAt(2, "Automatic label \"PAR\" cannot be substring of macro parameter (\"PARAM\").")},
        {"P2 NOP\n",
         errorAt(2, "Automatic label \"P2\" cannot be substring of macro parameter (\"@P2\").")},
        {"PARAMS NOP\n", errorAt(2,
                                 "Automatic label \"PARAMS\" cannot be superstring of macro "
                                 "parameter (\"PARAM\").")},
        {"LOOP NOP\nOOP NOP\n", errorAt(3,
                                        "The automatic label \"OOP\" cannot be substring of "
                                        "another automatic label (\"LOOP\").")},
        {"LP NOP\nLP2 NOP\n", errorAt(3,
                                      "The automatic label \"LP2\" cannot be superstring of "
                                      "another automatic label (\"LP\").")},
        {"R7 NOP\n", errorAt(2,
                             "The name of label inside a macro replacement definition cannot "
                             "be equal to register name 'R7'.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("MAC MACRO PARAM, @P2\n" + c.body + " ENDM\n", 1), "ErrorExist") << c.body;
        EXPECT_EQ(console.all, c.console) << c.body;
        EXPECT_TRUE(assembler().macros().empty()) << c.body;
    }
}

TEST_F(MacroTest, DefinitionLinesAreMarkedAndRecorded) {
    // Every definition line gets origin -1 and translation mark 1. PARAM and @P2 label their rows
    // as parameter labels, and LOOP is the one automatic label.
    ASSERT_EQ(run("MAC MACRO PARAM, @P2\n"  // 1
                  "PARAM NOP\n"             // 2
                  "@P2 NOP\n"               // 3
                  "LOOP JP LOOP\n"          // 4
                  " NOP\n"                  // 5
                  " ENDM\n",                // 6
                  1),
              "");
    EXPECT_EQ(console.all, "");
    const std::vector<int> labelTypes = {Line::MacroName,      Line::ParameterLabel,
                                         Line::ParameterLabel, Line::AutomaticLabel,
                                         Line::EmptyLabel,     Line::EmptyLabel};
    const std::vector<int> rowTypes = {Line::MacroBeginRow,  Line::InstructionRow,
                                       Line::InstructionRow, Line::InstructionRow,
                                       Line::InstructionRow, Line::MacroEndRow};
    auto line = lines().begin();
    for (std::size_t i = 0; i < labelTypes.size(); ++i, ++line) {
        EXPECT_EQ(line->labelFieldType, labelTypes[i]) << "row " << i + 1;
        EXPECT_EQ(line->mnemonicRowType, rowTypes[i]) << "row " << i + 1;
        EXPECT_EQ(line->originRowMark, -1) << "row " << i + 1;
        EXPECT_EQ(line->rowTranslationMark, 1) << "row " << i + 1;
    }
    ASSERT_EQ(assembler().macros().size(), 1u);
    const MacroDefinition& macro = assembler().macros().front();
    ASSERT_EQ(macro.automaticLabels().size(), 1u);
    EXPECT_EQ(macro.automaticLabels()[0].label, "LOOP");
    EXPECT_EQ(macro.body().size(), 4u);
    // endLine points at the ENDM line, row 6.
    ASSERT_NE(macro.endLine(), nullptr);
    EXPECT_EQ(macro.endLine()->originalRowIndex, 6);
}

TEST_F(MacroTest, DefinitionStructureErrors) {
    const struct {
        const char* what;
        std::string program;
        std::string console;
        // Expected number of recorded macros. Only the redefinition case keeps one, the first M,
        // which was complete and error-free.
        std::size_t recorded = 0;
    } cases[] = {
        {"end before begin", " ENDM\n",
         errorAt(1, "The macro end mark has appeared before the macro begin mark.")},
        {"missing name", " MACRO\n NOP\n ENDM\n", errorAt(1, "Missing macro replacement name.")},
        {"mark followed by more text", "M MACROX\n NOP\n ENDM\n",
         errorAt(1, "At least one space is required between MACRO\" and macro parameters.")},
        {"nested definition", "M MACRO\nN MACRO\n NOP\n ENDM\n ENDM\n",
         errorAt(2,
                 "Macro definition is forbidden inside body of another macro (\"M\").\n"
                 "(Nesting of macro definitions is not allowed).") +
             errorAt(5, "The macro end mark has appeared before the macro begin mark.")},
        {"nested without a valid name", " MACRO\n MACRO\n NOP\n ENDM\n",
         errorAt(1, "Missing macro replacement name.") +
             errorAt(2,
                     "Macro definition is forbidden inside body of another macro\n(Nesting of "
                     "macro definitions is not allowed).")},
        {"not terminated", "M MACRO\n NOP\n",
         errorAt(1,
                 "Macro \"M\" which starts in this line is not terminated with macro-end line "
                 "(ENDM).",
                 "after")},
        {"not terminated without a name", " MACRO\n NOP\n",
         errorAt(1, "Missing macro replacement name.") +
             errorAt(1,
                     "Macro definition starting at this line is not terminated with macro-end "
                     "line (ENDM).",
                     "after")},
        {"empty body", "M MACRO\n\n; note\n ENDM\n",
         errorAt(4, "Macro \"M\" which end in this line has empty body.", "before")},
        {"begin directly before end", "M MACRO\n ENDM\n",
         errorAt(2, "Macro \"M\" which end in this line has empty body.", "before")},
        {"label on the end line", "M MACRO\n NOP\nL ENDM\n",
         errorAt(3, "The ending line of macro definition cannot have label.")},
        {"text after the end mark", "M MACRO\n NOP\n ENDM X\n",
         errorAt(3, "Any kind of text is forbidden after \"ENDM\".")},
        {"end mark with more letters", "M MACRO\n NOP\n ENDMX\n",
         errorAt(3, "Any kind of text is forbidden after \"ENDM\".")},
        {"labelled empty line before", "LBL\n\n; note\nM MACRO\n NOP\n ENDM\n",
         errorAt(1,
                 "Empty line with label (\"LBL\") cannot stand immediately before definition "
                 "of macro (\"M\").")},
        {"redefinition", "M MACRO\n NOP\n ENDM\nM MACRO\n NOP\n ENDM\n",
         errorAt(4, "Redefinition of previously defined macro replacement 'M'."), 1},
        {"name with the prefix", "@M MACRO\n NOP\n ENDM\n",
         errorAt(1,
                 "Name of macro cannot start with the macro-prefix character @.\n(Macro "
                 "replacement name: '@M')")},
        {"name equal to a keyword", "NOP MACRO\n NOP\n ENDM\n",
         errorAt(1, "The name of macro replacement cannot be equal to instruction name 'NOP'.")},
    };
    // Every case runs only the first pass, whose errors end it with ErrorExist.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.program, 1), "ErrorExist") << c.what;
        EXPECT_EQ(console.all, c.console) << c.what;
        EXPECT_EQ(assembler().macros().size(), c.recorded) << c.what;
    }
}

TEST_F(MacroTest, LabelBeforeADefinitionIsFineWhenAnInstructionFollowsIt) {
    ASSERT_EQ(run("LBL\n NOP\n\nM MACRO\n NOP\n ENDM\n", 1), "");
    EXPECT_EQ(console.all, "");
}

// The second pass: checking calls.

TEST_F(MacroTest, ArgumentRules) {
    const std::string definitions =
        "NONE MACRO\n NOP\n ENDM\n"         // 1-3
        "TWO MACRO AA, BB\n NOP\n ENDM\n";  // 4-6
    // These texts are copied from the program's messages word for word, including their spacing.
    const std::string missing = "Arguments are missing. Macro \"TWO\" is defined with 2arguments.";
    const std::string tooMany = "Too many arguments. Macro \"TWO\" is defined with 2arguments.";
    const struct {
        std::string call;
        std::string console;
    } cases[] = {
        {"NONE 1", errorAt(7,
                           "Arguments are forbidden because macro \"NONE\" is defined without "
                           "arguments.")},
        {"TWO 1", errorAt(7, missing)},
        {"TWO", errorAt(7, missing)},
        {"TWO 1,", errorAt(7, "Macro argument cannot be empty.")},
        {"TWO ,", errorAt(7, "Macro argument cannot be empty.") +
                      errorAt(7, "Macro argument cannot be empty.")},
        {"TWO 1 2, 3", errorAt(7, "Macro argument \"1 2\" cannot contain spaces.")},
        {"TWO @1, 3", errorAt(7, "Macro argument \"@1\" cannot contain macro-prefix char \"@\".")},
        {"TWO NONE, 3",
         errorAt(7, "Macro argument \"NONE\" cannot have the same name as its macro.")},
        {"TWO 'A', 3",
         errorAt(7, "Macro argument \"'A'\" cannot contain quote character ' for strings.")},
        {"TWO 1, 2, 3", errorAt(7, tooMany)},
        {"TWO 1, 2, 3 4",
         errorAt(7, "Macro argument \"3 4\" cannot contain spaces.") + errorAt(7, tooMany)},
        {"TWO 1 2, 3 4", errorAt(7, "Macro argument \"1 2\" cannot contain spaces.") +
                             errorAt(7, "Macro argument \"3 4\" cannot contain spaces.")},
    };
    // The definitions take rows 1-6 and the call is row 7. A refused call is not expanded, so no
    // call row appears.
    for (const auto& c : cases) {
        EXPECT_EQ(run(definitions + " " + c.call + "\n"), "ErrorExist") << c.call;
        EXPECT_EQ(console.all, c.console) << c.call;
        EXPECT_EQ(countRows(Line::MacroCallRow), 0) << c.call;
    }
}

TEST_F(MacroTest, AcceptedArguments) {
    const std::string definitions = "TWO MACRO AA, BB\n NOP\n ENDM\n";
    // Double quotes are ordinary text when the program's strings are single-quoted.
    for (const std::string call : {"TWO 1,2", "TWO 1 , 2", "TWO \"A\", TWO_1"}) {
        EXPECT_EQ(run(definitions + " " + call + "\n"), "") << call;
        EXPECT_EQ(console.all, "") << call;
        EXPECT_EQ(countRows(Line::MacroCallRow), 1) << call;
    }
}

TEST_F(MacroTest, MessagesOfExpandedLinesNameTheBodyLineAndTheCall) {
    // OUTER's body row 5 calls INNER with a trailing comma. That gives two arguments, one empty,
    // so both an empty-argument error and a too-many error follow, each naming body row 5 and call
    // row 7.
    EXPECT_EQ(run("INNER MACRO AA\n"  // 1
                  " NOP\n"            // 2
                  " ENDM\n"           // 3
                  "OUTER MACRO BB\n"  // 4
                  " INNER BB,\n"      // 5
                  " ENDM\n"           // 6
                  " OUTER 1\n"),      // 7
              "ErrorExist");
    EXPECT_EQ(
        console.all,
        errorInMacro(5, 7, "Macro argument cannot be empty.") +
            errorInMacro(5, 7, "Too many arguments. Macro \"INNER\" is defined with 1arguments."));
    // Two links: the body line and the call line.
    ASSERT_GE(console.pieces.size(), 4u);
    // The console records pieces as pairs. The number is the row the piece links to, and 0 marks
    // plain text between links.
    EXPECT_EQ(console.pieces[0], std::make_pair(5, std::string("Error in line 5 in macro:")));
    EXPECT_EQ(console.pieces[1], std::make_pair(0, std::string("\n    ")));
    EXPECT_EQ(console.pieces[2],
              std::make_pair(7, std::string("Expanded from macro-call in line 7:")));
}

// Bounds on nesting and on the size of expansions.

TEST_F(MacroTest, RecursionEndsAtTheNestingBound) {
    const std::string message =
        " cannot be expanded: macro calls are nested deeper than 100 levels.\n(A macro probably "
        "calls itself, directly or through other macros.)";
    // The end-row count shows that exactly kMaxMacroNestingDepth expansions were made before the
    // refusal. In the PING/PONG case, level 100 is a PONG copy, and its row 5 call of PING is the
    // one refused.
    const struct {
        const char* what;
        std::string program;
        std::string console;
    } cases[] = {
        {"directly", "REC MACRO\n REC\n ENDM\n REC\n",
         errorInMacro(2, 4, "Macro \"REC\"" + message)},
        {"through another macro", "PING MACRO\n PONG\n ENDM\nPONG MACRO\n PING\n ENDM\n PING\n",
         errorInMacro(5, 7, "Macro \"PING\"" + message)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.program), "ErrorExist") << c.what;
        EXPECT_EQ(console.all, c.console) << c.what;
        // Each copy adds one end row, so this counts the expansions made.
        EXPECT_EQ(countRows(Line::MacroExpansionEndRow), kMaxMacroNestingDepth) << c.what;
    }
}

TEST_F(MacroTest, NestingUpToTheBoundIsExpanded) {
    // A chain of 100 macros, each calling the next: exactly the deepest nesting allowed.
    std::string program;
    // M0 through M99, where each body calls the next and M99's body is a NOP.
    for (int i = 0; i < kMaxMacroNestingDepth; ++i) {
        program += "M" + std::to_string(i) + " MACRO\n";
        program += i + 1 < kMaxMacroNestingDepth ? " M" + std::to_string(i + 1) + "\n" : " NOP\n";
        program += " ENDM\n";
    }
    program += " M0\n";
    ASSERT_EQ(run(program), "");
    EXPECT_EQ(console.all, "");
    EXPECT_EQ(countRows(Line::MacroExpansionEndRow), kMaxMacroNestingDepth);
}

TEST_F(MacroTest, ExpansionsEndAtTheLineBound) {
    // Few expansions of a long body: the count bound alone would let the line list grow to
    // billions of lines. Each call adds the 60000 body lines and the end line.
    std::string program = "M MACRO\n";
    for (int i = 0; i < 60000; ++i) {
        program += " NOP\n";
    }
    program += " ENDM\n";  // row 60002
    for (int call = 0; call < 9; ++call) {
        program += " M\n";  // rows 60003 to 60011
    }
    // Rows 60003 to 60009 expand, and the eighth call on row 60010 is refused. Each copy adds
    // 60001 lines: 60011 + 7 × 60001 = 480018, and one more copy would make 540019. The call on
    // row 60011 prints nothing more.
    ASSERT_EQ(run(program), "ErrorExist");
    // 60011 rows and seven copies make 480018 lines; an eighth would pass 524288.
    EXPECT_EQ(console.all, errorAt(60010,
                                   "Macro \"M\" cannot be expanded: the expanded program would "
                                   "have more than 524288 lines."));
    EXPECT_EQ(countRows(Line::MacroExpansionEndRow), 7);
    EXPECT_LE(lines().size(), kMaxExpandedLines);
}

TEST_F(MacroTest, ExpansionsEndAtTheCountBound) {
    // M0 calls M1 twice, M1 calls M2 twice, ...: one call of M0 makes 2^16 - 1 = 65535
    // expansions, which is the most a program can have; the call after it is refused.
    std::string program;
    for (int i = 0; i < 15; ++i) {
        const std::string next = " M" + std::to_string(i + 1) + "\n";
        // Each of M0 to M14 takes four rows, so rows 1-60 hold them and M15 follows on rows 61-63.
        program += "M" + std::to_string(i) + " MACRO\n" + next + next + " ENDM\n";
    }
    program += "M15 MACRO\nL NOP\n ENDM\n";  // rows 61-63
    program += " M0\n";                      // row 64
    program += " M15";                       // row 65
    // One call of M0 makes 1 + 2 + 4 + ... + 2^15 = 65535 expansions, so the M15 call on row 65 is
    // the first one refused.
    ASSERT_EQ(run(program), "ErrorExist");
    EXPECT_EQ(console.all,
              errorAt(65,
                      "Macro \"M15\" cannot be expanded: a program can have at most 65535 "
                      "macro expansions."));
    EXPECT_EQ(countRows(Line::MacroExpansionEndRow), kMaxMacroExpansions);
    // The last expansion made is number 65535, the last copy of M15's body.
    const auto last = std::find_if(lines().rbegin(), lines().rend(),
                                   [](const Line& l) { return l.labelField() == "__L_65535"; });
    ASSERT_NE(last, lines().rend());
    // Every copy carries the outermost call's row, 64. The counter runs to five digits, and
    // finalName leaves it uncut as __L_65535.
    EXPECT_EQ(last->originRowMark, 65535);
    EXPECT_EQ(last->originalRowIndex, 64);
    // The refused call stays an ordinary line.
    EXPECT_EQ(lines().back().mnemonicRowType, Line::InstructionRow);
    EXPECT_EQ(lines().back().rowTranslationMark, 0);
}

}  // namespace
