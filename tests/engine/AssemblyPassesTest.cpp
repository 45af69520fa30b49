/*
 * Runs a processor definition and small assembly programs through the assembler's loading phase
 * and assembly passes, then checks the machine code, addresses, marks and labels of each line and
 * the exact console messages. A fixture parses the definition in `kDefinition` and requires it to
 * pass the definition checker. It then writes each program to a file and turns the exception that
 * ends the passes into a short word. A second fixture calls the `MachineCodeBuilder` length checks
 * directly, with length lists built in the test. A last test covers the helpers that tidy the word
 * marks and count words.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"
#include "translation/MachineCodeBuilder.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/interp/BuiltInValues.h"

using namespace valtoris;

namespace {

// A small processor: 8-bit words, 8-bit addresses, code aligned to 2, case ignored. The line
// numbers of the formats matter to the messages: `org` is on line 15, `long` on line 24.
const char* const kDefinition = R"VESK(init {
    setProcessorName("P");
    setAddressWidth(8);
    setMemoryWordWidth(8);
    setCodeAlign(2);
    setSeparators(",");
    setIgnoreCase();
}
integers {
    free unsigned addr(16);
    signed rel(8);
}
directives {
    "db `addr`" = addr(0, 7)
    "org `addr`" = {
        asmLC = addr;
    }
    "equ `addr`" = {
        currentLabelValue = addr;
    }
}
instructions {
    "nop" = 00000000
    "long `addr`" = 00000010, {
        if (addr >= 16) { emitNextWord(); emitNumber(addr, 8); }
    }
    "jmp `addr`" = 00000001 # addr(0, 7)
    "jr `rel`" = 00000011 # rel
    "seven" = 0000000
    "nothing" = { }
    "fail" = { error(); }
    "marks" = { emitNextWord(); emitNumber(1, 8); emitNextWord(); emitNextWord(); emitNumber(2, 8); emitNextWord(); }
    "shortinside" = 00000001 # 0000001 # 00000011
    "longlast" = 00000001 # 000000100
}
)VESK";

class AssemblyPassesTest : public AssemblingFixture {
protected:
    // The definition is parsed and checked once for each test, so a semantic message from the
    // checker fails every test before any program is assembled.
    AssemblyPassesTest() {
        parseDefinition(kDefinition);
        Diagnostics checking;
        DefinitionChecker(*definition, checking).check();
        EXPECT_EQ(checking.semanticLog(), "");
    }

    // Reads `program` and runs the assembly passes up to `lastPass`. "" when they all went
    // through, otherwise which exception ended them.
    std::string assemble(const std::string& program, int lastPass = 2) {
        // The program is written to the same file each time, and `assembler` is replaced, so
        // `row`, `label` and `secondPass` always refer to the latest `assemble` call.
        dir.write("prog.a", program);
        assembler = &assemblerFor("prog.a");
        // The loading phase has to run before pass 1, and the passes run in order from 1 to
        // `lastPass`; a `lastPass` of 1 lets a test look at first-pass results and then call
        // `secondPass` itself.
        try {
            assembler->loadingPhase(*definition);
            for (int pass = 1; pass <= lastPass; ++pass) {
                assembler->assemblyPass(*definition, pass);
            }
        } catch (const AsmFatalError&) {
            return "fatal";
        } catch (const ErrorExist&) {
            return "errors";
        } catch (const TenErrorsAppeard&) {
            return "ten";
        }
        return "";
    }

    // Only meaningful after `assemble(..., 1)`, because it needs the assembler from that call and
    // repeats no earlier step.
    void secondPass() { assembler->assemblyPass(*definition, 2); }

    // Line numbers count from 1, and `number` must be between 1 and the count of program lines.
    const ProgramLine& row(int number) {
        auto it = assembler->lines().begin();
        std::advance(it, number - 1);
        return *it;
    }

    // Gives -1 for a name that has no entry in the label table, and otherwise the label's value as
    // a 32-bit int.
    int label(const std::string& name) {
        const Symbol* entry = assembler->labelTable().find(name);
        return entry ? entry->value().toInt32() : -1;
    }

    Assembler* assembler = nullptr;
};

TEST_F(AssemblyPassesTest, AForwardLabelIsFilledInByTheSecondPass) {
    // JMP takes the words at 0 and 1 and NOP is at 2, so the counter is 3; the labelled NOP is
    // aligned to 4, which is the value the second pass fills in.
    ASSERT_EQ(assemble("  JMP END\n  NOP\nEND NOP\n", 1), "");
    // A placeholder of the right length, and the line left for the second pass.
    EXPECT_EQ(row(1).machineCode, "00000001#00000000");
    EXPECT_EQ(row(1).rowTranslationMark, 0);
    EXPECT_EQ(row(3).address().toInt32(), 4);
    secondPass();
    EXPECT_EQ(row(1).machineCode, "00000001#00000100");
    EXPECT_EQ(row(1).rowTranslationMark, 1);
    EXPECT_EQ(row(1).address().toInt32(), 0);
    EXPECT_EQ(console.all, "");
}

TEST_F(AssemblyPassesTest, AnOriginDirectiveMovesTheCounterAndItsLabel) {
    // ORG sets asmLC to 16, so HERE gets 16; `DB 7` puts 7 into 8 bits at 16, and the counter
    // becomes 17.
    ASSERT_EQ(assemble("HERE ORG 16\n  DB 7\n  NOP\n"), "");
    EXPECT_EQ(label("HERE"), 16);
    EXPECT_EQ(row(1).machineCode, "");
    EXPECT_EQ(row(2).address().toInt32(), 16);
    EXPECT_EQ(row(2).machineCode, "00000111");
    // Directives are marked in the listing; instructions are not.
    EXPECT_FALSE(row(2).outputMark);
    EXPECT_TRUE(row(3).outputMark);
    // The instruction after the directive was aligned to 18.
    EXPECT_EQ(row(3).address().toInt32(), 18);
}

TEST_F(AssemblyPassesTest, MovingTheCounterBackwardsIsFatal) {
    EXPECT_EQ(assemble("  ORG 16\n  NOP\n  ORG 4\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 3: Fatal error: Returning of addresse backwards is not allowed (start "
              "address > final address)!\nLook at the line 15 in VESK file!\n");
}

TEST_F(AssemblyPassesTest, AlignmentMovesInstructionsAndTheLabelAloneBeforeThem) {
    // `DB 1` at 0 leaves the counter at 1. FIRST and SECOND stand alone on their lines, and only
    // SECOND, directly before NOP, moves with NOP to the aligned address 2. `DB 2` and `DB 3` then
    // sit at 3 and 4, and THIRD NOP is aligned from 5 to 6.
    ASSERT_EQ(assemble("  DB 1\nFIRST\nSECOND\n  NOP\n  DB 2\n  DB 3\nTHIRD NOP\n"), "");
    EXPECT_EQ(row(4).startAddress().toInt32(), 2);
    EXPECT_EQ(row(4).address().toInt32(), 2);
    EXPECT_EQ(label("SECOND"), 2);
    EXPECT_EQ(label("FIRST"), 1);  // only the nearest label alone follows
    // Directives are not aligned; the labelled instruction after them is, label and all.
    EXPECT_EQ(row(5).address().toInt32(), 3);
    EXPECT_EQ(row(6).address().toInt32(), 4);
    EXPECT_EQ(label("THIRD"), 6);
    EXPECT_EQ(row(7).address().toInt32(), 6);
}

TEST_F(AssemblyPassesTest, TheCounterMustStayBelowTheAddressSpace) {
    // The first DB reaches 256 by its own word; only the next translated line fails.
    EXPECT_EQ(assemble("  ORG 254\n  NOP\n  DB 1\n  DB 2\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 4: Fatal error: Location counter asmLC is out of allowed bounds!\n"
              "asmLC has value: 0x100\n");
    // Before each further `assemble` in the same test the fixture state is reset and the console
    // cleared, so `console.all` holds only the new run's messages.
    current.reset();
    console.clear();
    // An ORG outside the 8-bit space fails on its own line: 300 is 0x12C.
    EXPECT_EQ(assemble("  ORG 300\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: Location counter asmLC is out of allowed bounds!\n"
              "asmLC has value: 0x12C\n");
}

TEST_F(AssemblyPassesTest, ALengthThatDependsOnAForwardLabelIsFatalInTheSecondPass) {
    EXPECT_EQ(assemble("  LONG FAR\n  ORG 20\nFAR NOP\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: Lengths of machine codes from the 1st and 2nd "
              "assembly pass are different!\nLook at the line 24 in VESK file!\n");
}

TEST_F(AssemblyPassesTest, ADuplicateLabelLeavesItsLineWithoutMachineCode) {
    // The second A is refused, and JMP A takes the first A at 0. The passes still end with
    // "errors" and not "fatal".
    EXPECT_EQ(assemble("A NOP\nA NOP\n  JMP A\n"), "errors");
    EXPECT_EQ(console.all,
              "Error in line 2: The name of label cannot be equal to the name of another label."
              "\n(Label name: 'A')\n");
    EXPECT_EQ(row(2).machineCode, "");
    // The refused line has no code but is still marked as translated.
    EXPECT_EQ(row(2).rowTranslationMark, 1);
    EXPECT_EQ(row(3).machineCode, "00000001#00000000");
}

TEST_F(AssemblyPassesTest, TemplatesMustGiveWholeWords) {
    EXPECT_EQ(assemble("  SEVEN\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: Every word of instruction (or directive) machine code "
              "must be 8 bits long!\nLook at the line 29 in VESK file!\n");
    // Runs of word marks are one mark, and marks at either end go; every word counts, and
    // a word of the wrong width anywhere is fatal.
    current.reset();
    console.clear();
    // MARKS emits # 00000001 # # 00000010 #. After normalising that is two words at 0 and 1, so
    // `DB 5` lands at 2.
    EXPECT_EQ(assemble("  MARKS\n  DB 5\n"), "");
    EXPECT_EQ(row(1).machineCode, "00000001#00000010");
    EXPECT_EQ(row(2).address().toDecimal(), "2");
    // SHORTINSIDE has a 7-bit middle word and LONGLAST a 9-bit last word; each is fatal wherever
    // the bad word is.
    for (const char* line : {"  SHORTINSIDE\n", "  LONGLAST\n"}) {
        current.reset();
        console.clear();
        EXPECT_EQ(assemble(line), "fatal") << line;
        EXPECT_NE(console.all.find("must be 8 bits long!"), std::string::npos) << line;
    }
    current.reset();
    console.clear();
    EXPECT_EQ(assemble("  NOTHING\n"), "fatal");
    EXPECT_EQ(console.all,
              "Error in line 1: Fatal error: Instructions cannot have empty machine code!\n");
}

TEST_F(AssemblyPassesTest, ALabelOutOfRangeInTheSecondPassIsNotSilentlyKept) {
    // In the first pass FAR counts as 0 and JR matches; with its value 200 nothing matches.
    EXPECT_EQ(assemble("  JR FAR\n  ORG 200\nFAR NOP\n"), "errors");
    EXPECT_EQ(console.all,
              "Error in line 1: Unrecognized assembly instruction (or assembler directive)!\n");
}

TEST_F(AssemblyPassesTest, VeskCodeSetsTheLabelOfItsLine) {
    // The EQU block stores 10 in currentLabelValue, so TEN becomes 10 and JMP TEN encodes
    // 00001010.
    ASSERT_EQ(assemble("TEN EQU 10\n  JMP TEN\n"), "");
    EXPECT_EQ(label("TEN"), 10);
    EXPECT_EQ(row(2).machineCode, "00000001#00001010");
}

TEST_F(AssemblyPassesTest, TheCountingErrorCommandEndsOnlyItsLine) {
    // `error()` in FAIL adds to the error counter without a console message, and BOGUS adds the
    // second error, so the counter is 2. NOP between them is still translated.
    EXPECT_EQ(assemble("  FAIL\n  NOP\n  BOGUS\n"), "errors");
    EXPECT_EQ(definition->builtIns()->errorCounter.toInt32(), 2);
    EXPECT_EQ(row(1).machineCode, "");
    EXPECT_EQ(row(2).machineCode, "00000000");
    EXPECT_EQ(console.all,
              "Error in line 3: Unrecognized assembly instruction (or assembler directive)!\n");
}

// A length specification item: a word boundary before it, and a number of bits (-1: none).
struct Item {
    bool boundary;
    int bits;
};

// Builds one length node per item, in order, and sets its bits only when `bits` is not negative.
// For example, {{false, 8}, {true, -1}} gives one 8-bit word, then a trailing word boundary with
// no bits.
MachineCodeLengthList lengthOf(const std::vector<Item>& items) {
    MachineCodeLengthList list;
    for (const Item& item : items) {
        auto length = std::make_unique<MachineCodeLength>();
        length->setWordBoundaryBefore(item.boundary);
        if (item.bits >= 0) {
            length->setBits(BinaryNumber::fromInt(item.bits));
        }
        list.push_back(std::move(length));
    }
    return list;
}

class LengthCheckTest : public AssemblingFixture {
protected:
    // "" when `text` passes, otherwise the message of the fatal error.
    template <class Check>
    std::string outcome(Check check, const std::string& text, const std::vector<Item>& items) {
        console.clear();
        const MachineCodeLengthList length = lengthOf(items);
        ProgramLine line(diagnostics);
        try {
            check(line, text, length, 9);
        } catch (const AsmFatalError&) {
            const std::string prefix = "Error in line 1: ";
            return console.all.substr(prefix.size(), console.all.size() - prefix.size() - 1);
        }
        return "";
    }
};

TEST_F(LengthCheckTest, VeskBlockOutput) {
    const auto check = &MachineCodeBuilder::checkVeskBlockLength;
    const std::string look = "\nLook at the line 9 in VESK file!";
    // Two 8-bit words with a boundary before the second one: the emitted text needs exactly one
    // '#' between them.
    const std::vector<Item> twoWords = {{false, 8}, {true, 8}};
    EXPECT_EQ(outcome(check, "00000001#00000010", twoWords), "");
    // A run of marks counts as one mark, so a doubled '#' still passes.
    EXPECT_EQ(outcome(check, "00000001##00000010", twoWords), "");
    EXPECT_EQ(outcome(check, "0000000100000010", twoWords),
              "Fatal error: VESK block did not emit '#', but it was expected before 2. word!(or "
              "after the 1. word)" +
                  look);
    EXPECT_EQ(outcome(check, "#00000001#00000010", twoWords),
              "Fatal error: VESK block emited '#' before 1. word, but it was not expected!" + look);
    EXPECT_EQ(outcome(check, "0000#0001", {{false, 8}}),
              "Fatal error: VESK block emited '#' at position 4, which is not expected!" + look);
    EXPECT_EQ(outcome(check, "0000", {{false, 8}}),
              "Fatal error: VESK block emited 4 bits, but 8 was expected!" + look);
    EXPECT_EQ(outcome(check, "000000001", {{false, 8}}),
              "Fatal error: VESK block emited more bits than expected!" + look);
    EXPECT_EQ(outcome(check, "00000000#", {{false, 8}}),
              "Fatal error: VESK block emited '#' at the end, but it was not expected!" + look);
    // A trailing '#' is accepted only when the list ends in a boundary item that has no bits.
    EXPECT_EQ(outcome(check, "00000000#", {{false, 8}, {true, -1}}), "");
    // An empty specification: nothing may be emitted.
    EXPECT_EQ(outcome(check, "", {}), "");
    EXPECT_EQ(outcome(check, "1", {}),
              "Fatal error: VESK block emited more bits than expected!" + look);
}

TEST_F(LengthCheckTest, SignReplacementTranslations) {
    const auto check = &MachineCodeBuilder::checkSignReplacementLength;
    const std::string start = "Fatal error: Machine code length checking (for sign replacement) ";
    const std::string look = "\nLook at the line 9 in VESK file!";
    // Sign-replacement codes must have the exact bit count, and a one-word list allows no '#' at
    // all.
    EXPECT_EQ(outcome(check, "101", {{false, 3}}), "");
    EXPECT_EQ(outcome(check, "1010", {{false, 3}}),
              start + "detected invalid machine code length!" + look);
    EXPECT_EQ(outcome(check, "1#01", {{false, 3}}),
              start + "detected forbidden character \"#\" in final machine code!" + look);
    const std::vector<Item> twoWords = {{false, 4}, {true, 4}};
    EXPECT_EQ(outcome(check, "1010#0101", twoWords), "");
    EXPECT_EQ(outcome(check, "10100101", twoWords),
              start + "detected that char \"#\" is missing or is at wrong position!" + look);
    // The '#' must sit exactly at the word boundary: here it comes after 3 bits where the first
    // word has 4.
    EXPECT_EQ(outcome(check, "101#00101", twoWords),
              start + "detected that char \"#\" is missing or is at wrong position!" + look);
    // The first word is right, but the second has 2 bits where 4 are needed.
    EXPECT_EQ(outcome(check, "1010#01", twoWords),
              start + "detected invalid machine code length!" + look);
}

TEST(MachineCodeText, WordMarksAreNormalised) {
    // Runs of '#' shrink to one mark, and marks at either end are dropped, so "##01###10#" becomes
    // "01#10" and a lone "#" becomes empty.
    EXPECT_EQ(MachineCodeBuilder::normaliseWordMarks("##01###10#"), "01#10");
    EXPECT_EQ(MachineCodeBuilder::normaliseWordMarks("#"), "");
    EXPECT_EQ(MachineCodeBuilder::normaliseWordMarks("0101"), "0101");
    // Empty text has no words; otherwise each '#' starts a new word, so two marks give 3.
    EXPECT_EQ(MachineCodeBuilder::wordCount(""), 0);
    EXPECT_EQ(MachineCodeBuilder::wordCount("01#10#11"), 3);
}

}  // namespace
