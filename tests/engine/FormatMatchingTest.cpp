#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "AssemblingFixture.h"
#include "translation/FormatCandidates.h"
#include "translation/MachineCodeBuilder.h"
#include "translation/MatchState.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/MachineCodePieces.h"

using namespace valtoris;

namespace {

// A definition whose instruction formats show the notation of format strings: separators,
// the optional space, the end of the operands, strict calls and nested sign replacements.
const char* const kDefinition = R"VESK(init {
    setProcessorName("M");
    setAddressWidth(16);
    setMemoryWordWidth(8);
    setCodeAlign(1);
    setSeparators(",");
    setIgnoreCase();
}
integers {
    free imm(8);
    signed sb(8);
}
indexes {
    a(3);
    b(3);
}
replacements {
    reg (3) {
        "R`a`" = a
        "SP" = 111
    }
    ea [direct, indexed] (8)(8) {
        "(`reg`)" = 0000,
                  1, reg = 00000001 "`imm`\n" = imm = 00000000 "`imm`,X" = imm = 00000010
}
}
instructions {
    "mov R`a`,R`b`" = 01, a, b
    "add `reg`,`=sb`" = 00, reg, 000 # sb
    "add `reg`,`imm`" = 11, reg, 000 # imm
    "sub `reg`,`sb`" = 00, reg, 001 # sb
    "sub `reg`,`imm`" = 11, reg, 001 # imm
    "ld\_(`imm`)" = 00000010 # imm
    "jmp `ea`" = ea[direct] # ea[indexed]
    "nop" = 00000000
    "nop" = 11111111
}
)VESK";

class FormatMatchingTest : public AssemblingFixture {
protected:
    FormatMatchingTest() : builder(nullptr) {
        parseDefinition(kDefinition);
        Diagnostics checking;
        DefinitionChecker(*definition, checking).check();
        EXPECT_EQ(checking.semanticLog(), "");
        builtIns.passNumber = BinaryNumber::fromInt(1);
        state.definition = definition.get();
        state.useSettings(settings());
        state.labels = &labels;
        state.builtIns = &builtIns;
        state.builder = &builder;
        for (const auto& format : definition->tree()->instructions()->instructions()) {
            formats.push_back(format.get());
        }
    }

    // Prepares `text` as program line 1 and searches the instructions: the index of the format
    // found (-1 for none), with the pieces of level 0 described in `pieces`.
    int match(const std::string& text) {
        line = ProgramLine(diagnostics);
        lineText = text;  // the line views it
        line.prepare(lineText, 1, diagnostics, *definition, 0, lineTexts);
        console.clear();
        counter = BinaryNumber();
        state.strict = false;
        const Instruction* found = line.searchBlock(formats, state);
        pieces.clear();
        for (const auto& piece : line.currentPieces()) {
            pieces += (pieces.empty() ? "" : " ") + piece->name() + "=";
            if (piece->isIndexReplacement()) {
                pieces += static_cast<const MachineCodeIndexRepl&>(*piece).value().toDecimal();
            } else if (piece->isIntegerReplacement()) {
                pieces += static_cast<const MachineCodeIntegerRepl&>(*piece).value().toDecimal();
            } else if (piece->isSignReplacement()) {
                const auto& sign = static_cast<const MachineCodeSignRepl&>(*piece);
                for (int t = 0; t < sign.translationCount(); ++t) {
                    pieces += (t ? "|" : "") + sign.bits(t);
                }
            }
        }
        // Nested levels never outlive their call.
        EXPECT_EQ(line.currentPieceLevel(), 0u);
        EXPECT_LE(line.pieceLevels().size(), 1u);
        for (std::size_t k = 0; k < formats.size(); ++k) {
            if (formats[k] == found) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }

    // Matches each line (format, pieces, messages), then `change`s the state and expects
    // the same results, twice: the first time something is learnt and every time after.
    void expectTheSameAfter(const std::vector<std::string>& lines,
                            const std::function<void()>& change) {
        auto describe = [&](const std::string& text) {
            const int found = match(text);
            return std::to_string(found) + " [" + pieces + "] " + console.all;
        };
        std::vector<std::string> expected;
        for (const std::string& text : lines) {
            expected.push_back(describe(text));
        }
        change();
        for (int round = 0; round < 2; ++round) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                EXPECT_EQ(describe(lines[k]), expected[k]) << lines[k] << ", round " << round;
            }
        }
    }

    BuiltInValues builtIns;
    SymbolTable labels;
    MachineCodeBuilder builder;
    MatchState state;
    std::vector<const Instruction*> formats;
    std::string lineText;
    ProgramLine line{diagnostics};
    std::string pieces;
};

TEST_F(FormatMatchingTest, SeparatorsTakeTheSpacesAroundThem) {
    for (const char* text :
         {" mov r1,r2", " MOV R1 ,R2", " MOV R1, R2", " MOV R1 , R2", "\tmov\tR1,\t\tR2 "}) {
        EXPECT_EQ(match(text), 0) << text;
        EXPECT_EQ(pieces, "a=1 b=2") << text;
    }
    EXPECT_EQ(match(" MOVR1,R2"), -1);
    EXPECT_EQ(match(" MOV R1,R2,"), -1);
    EXPECT_EQ(console.all, "");
}

TEST_F(FormatMatchingTest, OptionalSpace) {
    EXPECT_EQ(match(" LD(5)"), 5);
    EXPECT_EQ(match(" LD (5)"), 5);
    EXPECT_EQ(pieces, "imm=5");
}

TEST_F(FormatMatchingTest, FirstMatchWins) {
    EXPECT_EQ(match(" NOP"), 7);
    // A plain call that fails lets the next format try: 200 is no signed operand but an imm.
    EXPECT_EQ(match(" SUB R1,200"), 4);
    EXPECT_EQ(pieces, "reg=001 imm=200");
    EXPECT_EQ(match(" SUB R1,+5"), 3);
}

TEST_F(FormatMatchingTest, AStrictCallCommitsTheLineToItsFormat) {
    EXPECT_EQ(match(" ADD R1,+5"), 1);
    EXPECT_EQ(pieces, "reg=001 sb=5");

    // The operand's error is reported and no later format is tried, though one would match.
    EXPECT_EQ(match(" ADD R1,200"), -1);
    EXPECT_TRUE(state.strict);
    EXPECT_EQ(console.all,
              "Error in line 1: Missing mandatory sign (+ or -) in front of the number.\n");
    EXPECT_EQ(match(" ADD R1,+300"), -1);
    EXPECT_EQ(console.all,
              "Error in line 1: The number is out of range.\n    Allowed range is[-128, 127].\n");

    // Plain calls fail silently: nothing matched and nothing was reported.
    EXPECT_EQ(match(" SUB R1,300"), -1);
    EXPECT_FALSE(state.strict);
    EXPECT_EQ(console.all, "");
}

TEST_F(FormatMatchingTest, NestedSignReplacements) {
    // Register inside parentheses: the register's own call is one level further up.
    EXPECT_EQ(match(" JMP (R2)"), 6);
    EXPECT_EQ(pieces, "ea=00001010|00000001");
    EXPECT_EQ(match(" JMP (SP)"), 6);
    EXPECT_EQ(pieces, "ea=00001111|00000001");
    // \n: the alternative applies only where the operands end, so 5,X goes to the next one.
    EXPECT_EQ(match(" JMP 5"), 6);
    EXPECT_EQ(pieces, "ea=00000101|00000000");
    EXPECT_EQ(match(" JMP 5,X"), 6);
    EXPECT_EQ(pieces, "ea=00000101|00000010");
    EXPECT_EQ(match(" JMP (R9)"), -1);
    EXPECT_EQ(pieces, "");
}

// The index of the alternatives, and the shortcut of plain alternatives whose machine code
// it has learnt, give what the full match gives: the format, the pieces and the messages,
// the first time an alternative matches and every time after.
TEST_F(FormatMatchingTest, TheAlternativesIndexGivesWhatTheFullMatchGives) {
    const std::vector<std::string> lines = {
        " JMP (SP)",  " JMP (R2)",  " JMP (S)",    " JMP (SPX)",  " JMP 5,X", " JMP (R9)",
        " ADD SP,+5", " ADD R1,+5", " ADD SP,200", " SUB SP,200", " JMP (SP", " JMP ("};
    SignAlternatives alternatives(true, settings().separators);
    expectTheSameAfter(lines, [&] { state.signAlternatives = &alternatives; });
}

// Formats read into steps once give what reading them at every match gives: every kind of
// step (blanks, separators, the optional space, the end of the operands, case-folded text,
// strict and nested calls), lines that end inside a format's text, and errors.
TEST_F(FormatMatchingTest, FormatsReadOnceMatchAsFormatsReadEveryTime) {
    const std::vector<std::string> lines = {
        " mov r1,r2",  " MOV R1 , R2", " MOVR1,R2",   " MOV R1,R2,", " LD(5)",
        " LD (5)",     " LD 5",        " NOP",        " NO",         " N",
        " SUB R1,200", " ADD R1,+5",   " ADD R1,200", " JMP (R2)",   " JMP 5",
        " JMP 5,X",    " JMP (R9)",    " JMP (SP",    " JMP ("};
    FormatSteps steps(true, settings().separators);
    expectTheSameAfter(lines, [&] { state.formatSteps = &steps; });
}

// Consecutive characters to compare, escaped ones too, make one step, in the case compared.
TEST(FormatStepsTest, ConsecutiveCharactersMakeOneStepAndEscapesAreCharacters) {
    // ld, an escaped backslash, x, an optional space, ab and a call that never closes.
    FormatString format;
    format.setFormatText("ld\\\\x\\_ab`");
    std::array<bool, 256> separators{};
    separators[static_cast<unsigned char>(',')] = true;
    const FormatStepList list = FormatStepList::read(format, true, separators);
    using Kind = FormatStep::Kind;
    std::vector<Kind> kinds;
    for (const FormatStep& step : list.steps) {
        kinds.push_back(step.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Text, Kind::OptionalSpace, Kind::Text, Kind::Call}));
    EXPECT_EQ(list.text, "LD\\XAB");
    EXPECT_EQ(list.steps[0].textLength, 4u);
    EXPECT_EQ(list.steps.back().call.close, std::string::npos);
}

TEST_F(FormatMatchingTest, CandidatesKeepTheOrderAndEveryFormatThatCanMatch) {
    const FormatCandidates candidates(definition->tree()->instructions(), true, " \t,");
    auto names = [](const std::vector<const Instruction*>& list) {
        std::string text;
        for (const Instruction* format : list) {
            text += format->format().substr(1, 3);
        }
        return text;
    };
    EXPECT_EQ(names(candidates.forLine(" SUB R1,R2 \n")), "subsub");
    EXPECT_EQ(names(candidates.forLine(" NOP \n")), "nopnop");
    EXPECT_EQ(candidates.forLine(" Q \n").size(), 0u);
    EXPECT_EQ(candidates.forLine("X \n").size(), candidates.all().size());
}

}  // namespace
