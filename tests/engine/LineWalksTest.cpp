/*
 * Tests how the assembler walks its line list. registerLocationCounterMove gives a new value to
 * the label of the line found by a row pair, and to the nearest label-only row before it.
 * findPrecedingLabels and updatePrecedingLabels count and set every label-only row back from the
 * current line. findLine resolves a row pair and prefers the current line when two expansion
 * copies share that pair. Each test builds a fresh list with build, which enters every label at
 * value 0, so a nonzero value shows which labels a walk touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"

using namespace valtoris;

namespace {

using Line = ProgramLine;

// A row of the line list: its row indexes, label (empty for none) and mnemonic row type.
struct Row {
    // Original program row; macroRow is the body row inside an expansion and is 0 for rows outside
    // one.
    int row;
    int macroRow;
    std::string label;
    int type;
};

class LineWalksTest : public AssemblingFixture {
protected:
    // prog.a stays empty because every line these tests use is pushed by build, not read from the
    // file.
    LineWalksTest() { dir.write("prog.a", ""); }

    // Builds the line list; every label gets an entry of value 0.
    Assembler& build(const std::vector<Row>& rows) {
        Assembler& assembler = assemblerFor("prog.a");
        for (const Row& r : rows) {
            Line line(diagnostics);
            line.originalRowIndex = static_cast<std::uint16_t>(r.row);
            line.macroRowIndex = static_cast<std::uint16_t>(r.macroRow);
            // Stores the label text in lineTexts and leaves the other fields empty.
            line.keepFields(lineTexts, r.label, {});
            line.labelFieldType = r.label.empty() ? Line::EmptyLabel : Line::NormalLabel;
            line.mnemonicRowType = r.type;
            assembler.lines().push_back(line);
            // The find check keeps a label that is written on two rows to a single table entry.
            if (!r.label.empty() && !assembler.labelTable().find(r.label)) {
                assembler.labelTable().append(Symbol(r.label, 0, 0, BinaryNumber()));
            }
        }
        return assembler;
    }

    static int valueOf(Assembler& assembler, const std::string& label) {
        // Dereferences find's result without a check, so the label must already be in the table,
        // as build makes sure.
        return assembler.labelTable().find(label)->value().toInt32();
    }

    static BinaryNumber n(int value) { return BinaryNumber::fromInt(value); }
};

// Labels written alone before an instruction, with blank rows and an expansion's call and end
// rows between them.
const std::vector<Row> kProgram = {
    {1, 0, "FAR", Line::EmptyRow},
    {2, 0, "", Line::InstructionRow},
    {3, 0, "OUTER", Line::EmptyRow},
    {4, 0, "INNER", Line::EmptyRow},
    {5, 0, "", Line::EmptyRow},
    {6, 0, "", Line::MacroCallRow},
    {6, 0, "", Line::MacroExpansionEndRow},
    {7, 0, "HERE", Line::InstructionRow},
};

// HERE is on row 7 and takes 0x80. Walking back over the blank row 5 and the call and end rows of
// row 6 reaches INNER on row 4, which also takes 0x80. OUTER on row 3 is label-only too but stays
// 0, so only the nearest one moves. FAR lies behind the instruction on row 2.
TEST_F(LineWalksTest, MoveGivesTheLineAndTheNearestLabelOnlyRowTheNewValue) {
    Assembler& assembler = build(kProgram);
    assembler.registerLocationCounterMove(7, 0, n(0x80));
    EXPECT_EQ(valueOf(assembler, "HERE"), 0x80);
    EXPECT_EQ(valueOf(assembler, "INNER"), 0x80);
    EXPECT_EQ(valueOf(assembler, "OUTER"), 0);
    EXPECT_EQ(valueOf(assembler, "FAR"), 0);
    EXPECT_EQ(console.all, "");
}

// BEFORE is cut off from row 3 by the instruction on row 2, so the move leaves it at 0.
TEST_F(LineWalksTest, MoveStopsAtAnInstructionRow) {
    Assembler& assembler = build({{1, 0, "BEFORE", Line::EmptyRow},
                                  {2, 0, "", Line::InstructionRow},
                                  {3, 0, "", Line::InstructionRow}});
    assembler.registerLocationCounterMove(3, 0, n(5));
    EXPECT_EQ(valueOf(assembler, "BEFORE"), 0);
}

TEST_F(LineWalksTest, PrecedingLabelsAreAllLabelOnlyRowsUpToAnInstruction) {
    Assembler& assembler = build(kProgram);
    // The current line is HERE. From there the walk counts both INNER and OUTER, giving 2, and
    // stops at the instruction on row 2. updatePrecedingLabels sets those two labels and leaves
    // HERE itself unchanged.
    EXPECT_EQ(assembler.findPrecedingLabels().toInt32(), 0);  // no current line yet
    assembler.setCurrentLine(std::prev(assembler.lines().end()));
    EXPECT_EQ(assembler.findPrecedingLabels().toInt32(), 2);
    assembler.updatePrecedingLabels(n(0x22));
    EXPECT_EQ(valueOf(assembler, "INNER"), 0x22);
    EXPECT_EQ(valueOf(assembler, "OUTER"), 0x22);
    EXPECT_EQ(valueOf(assembler, "FAR"), 0);
    EXPECT_EQ(valueOf(assembler, "HERE"), 0);

    // The first line has no rows before it, so the count is 0 even though it carries FAR.
    assembler.setCurrentLine(assembler.lines().begin());
    EXPECT_EQ(assembler.findPrecedingLabels().toInt32(), 0);
}

TEST_F(LineWalksTest, RowsSharedByTwoExpansionsResolveToTheCurrentLine) {
    // One body line (macro row 12) copied twice into the expansion called at row 30.
    Assembler& assembler = build({{30, 0, "", Line::MacroCallRow},
                                  {30, 11, "FIRST", Line::EmptyRow},
                                  {30, 12, "", Line::InstructionRow},
                                  {30, 11, "SECOND", Line::EmptyRow},
                                  {30, 12, "", Line::InstructionRow}});
    const auto second = std::prev(assembler.lines().end());
    EXPECT_EQ(assembler.findLine(30, 12), std::next(assembler.lines().begin(), 2));
    assembler.setCurrentLine(second);
    EXPECT_EQ(assembler.findLine(30, 12), second);
    assembler.registerLocationCounterMove(30, 12, n(9));
    EXPECT_EQ(valueOf(assembler, "SECOND"), 9);
    EXPECT_EQ(valueOf(assembler, "FIRST"), 0);
    EXPECT_EQ(assembler.findLine(31, 0), assembler.lines().end());
}

// findLine is called once before the push and must still see the line appended after it.
TEST_F(LineWalksTest, LineFoundAfterTheListGrew) {
    Assembler& assembler = build({{1, 0, "", Line::InstructionRow}});
    EXPECT_NE(assembler.findLine(1, 0), assembler.lines().end());
    Line added;
    added.originalRowIndex = 2;
    assembler.lines().push_back(added);
    EXPECT_EQ(assembler.findLine(2, 0), std::prev(assembler.lines().end()));
}

// The label LOST is set after build ran, so it has no table entry. The move prints a fatal message
// for row 1 and throws AsmFatalError.
TEST_F(LineWalksTest, MovingTheLabelOfALineWithoutEntryIsFatal) {
    Assembler& assembler = build({{1, 0, "", Line::InstructionRow}});
    assembler.lines().front().keepFields(lineTexts, "LOST", {});
    assembler.lines().front().labelFieldType = Line::NormalLabel;
    EXPECT_THROW(assembler.registerLocationCounterMove(1, 0, n(4)), AsmFatalError);
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: trying to update value of non-existent label.\n");
}

}  // namespace
