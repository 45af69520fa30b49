/*
 * Tests the Vesk interpreter's built-in functions through VeskRunner: the emit functions that
 * append bits to a block's machine code, the bit reading and changing functions, the queries on
 * string and integer replacements of a line, and the preceding-label calls. Each helper builds a
 * definition with definitionWith and expects an empty syntax log. It then runs either the
 * machine-code block, getting its emitted bits, or the init block, getting what it printed. Errors
 * are compared as the fatal text of a run against veskError with a line number: 5 for block code,
 * 2 for init code, in these cases. A "#" in emitted text marks a word break from emitNextWord.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeskRunner.h"
#include "vesk/interp/BuiltIns.h"

using namespace valtoris;

namespace {

// Shared by the tables; what `expected` holds depends on the helper the test uses.
struct Case {
    const char* code;
    const char* expected;  // emitted bits, a printed value or a runtime error message
};

// What a machine-code block made of `commands` emits.
std::string emitted(const std::string& commands, const std::string& functions = "") {
    // The syntax check is a non-fatal EXPECT, so the block still runs and a failure shows both
    // problems.
    VeskRunner run(definitionWith(commands, functions));
    EXPECT_EQ(run.syntaxLog, "");
    return run.runBlock();
}

std::string blockError(const std::string& commands) {
    VeskRunner run(definitionWith(commands));
    EXPECT_EQ(run.syntaxLog, "");
    // Returns the text of the fatal error the block raises, for comparison with veskError.
    return VeskRunner::fatalText([&] { run.runBlock(); });
}

std::string valueOf(const std::string& expression) {
    // The expression goes into the init block inside print, so the console then holds just its
    // printed value.
    VeskRunner run(definitionWith("", "", "", "print(" + expression + ");"));
    EXPECT_EQ(run.syntaxLog, "");
    run.interpreter->runInit();
    return run.console.all;
}

TEST(VeskEmit, EmitFunctionsAppendExactBits) {
    // emitNumber(value, width) emits the low `width` bits of the two's complement, highest first:
    // 5 in 2 bits is "01". emitBits(low, high, value) emits bits high down to low: 165 is
    // 10100101, so bits 0..3 give "0101" and bits 4..7 give "1010".
    const Case cases[] = {
        {"emitNumber(-1, 4);", "1111"},
        {"emitNumber(5, 2);", "01"},  // cut to the low bits, no error
        {"emitNumber(5, 8);", "00000101"},
        {"emitNumber(-2, 1);", "0"},
        {"emitNumber(1 << 40, 1);", "0"},
        {"emitBits(0, 3, 165);", "0101"},
        {"emitBits(4, 7, 165);", "1010"},
        {"emitBits(2, 2, 4);", "1"},
        {"emitBits(6, 9, -1);", "1111"},  // beyond the value's length: its sign
        {"emitBits(6, 9, 5);", "0000"},
        {"emitNumber(3, 4); emitNextWord(); emitNumber(1, 4);", "0011#0001"},
        {"emitNextWord(); emitNextWord();", "##"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(emitted(c.code), c.expected);
    }
}

TEST(VeskEmit, RefusedArgumentsAreRuntimeErrors) {
    // Widths run from 1 to 16777216 and bit indexes from 0 to 16777215, with low not above high. A
    // width of 1 << 40 gets the same "greater than 0" message as 0 or -3. In emitBits(-1, -1, 5)
    // the 1st parameter is checked first.
    const Case cases[] = {
        {"emitNumber(5, 0);", "2nd parameter must be greater than 0!"},
        {"emitNumber(5, -3);", "2nd parameter must be greater than 0!"},
        {"emitNumber(5, 1 << 40);", "2nd parameter must be greater than 0!"},
        {"emitNumber(0, 16777217);", "2nd parameter must not be greater than 16777216!"},
        {"emitBits(-1, 3, 5);", "1st parameter must be positive!"},
        {"emitBits(-1, -1, 5);", "1st parameter must be positive!"},
        {"emitBits(0, -1, 5);", "2nd parameter must be positive!"},
        {"emitBits(4, 3, 5);", "higher index must be greater or equal to lower index!"},
        {"emitBits(0, 16777216, 5);", "2nd parameter must not be greater than 16777215!"},
        {"emitNumber(1);", "invalid number of arguments!"},
        {"emitNextWord(1);", "invalid number of arguments!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(blockError(c.code), veskError(5, c.expected));
    }
}

// A loop of emits must end with an error at the bound, not when memory runs out; what a called
// function emits counts towards its caller's block.
TEST(VeskEmit, MachineCodeOfOneLineIsBounded) {
    // Each loop emits until the bound stops it: 1 << 20 bits per pass for emitNumber and emitBits.
    // The emitNextWord pass adds (1 << 24) - 2 bits and two '#' marks. The last case does it
    // through calls.
    const struct {
        const char* what;
        std::string block;
        std::string functions;
    } cases[] = {
        {"emitNumber", "while (1) emitNumber(0, 1 << 20);", ""},
        {"emitBits", "while (1) emitBits(0, (1 << 20) - 1, 0);", ""},
        {"emitNextWord",
         "while (1) { emitNumber(0, (1 << 24) - 2); emitNextWord(); "
         "emitNextWord(); }",
         ""},
        {"through calls", "while (1) half();", "void half() { emitNumber(0, 1 << 23); }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VeskRunner run(definitionWith(c.block, c.functions));
        ASSERT_EQ(run.syntaxLog, "");
        const std::string error = VeskRunner::fatalText([&] { run.runBlock(); });
        // Only the message is required here, not the line it is reported in.
        EXPECT_NE(error.find(kMachineCodeTooLongMessage), std::string::npos) << error;
    }
    // Exactly at the bound is still fine.
    EXPECT_EQ(emitted("emitNumber(0, 1 << 23); emitNumber(0, 1 << 23);").size(),
              kMaxMachineCodeLength);
}

TEST(VeskEmit, TheBoundOfACallersMachineCodeFailsAtTheCall) {
    // Each call's own code fits; the caller's grows beyond the bound with the third call.
    VeskRunner run(definitionWith("while (1) half();", "void half() { emitNumber(0, 1 << 23); }"));
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
              veskError(5, kMachineCodeTooLongMessage));
}

TEST(VeskEmit, ArgumentsAreEvaluatedFromTheLastToTheFirst) {
    // trace prints its argument and returns it. Console "4 1 7 2 0 5 0" shows both emits taking
    // their arguments last to first, while getBit takes 5 then 0. Emitted: 1 in 4 bits is "0001",
    // bits 0..2 of 7 are "111", and getBit(5, 0) is -1, which is "1" in one bit.
    VeskRunner run(
        definitionWith("emitNumber(trace(1), trace(4)); emitBits(trace(0), trace(2), "
                       "trace(7)); emitNumber(getBit(trace(5), trace(0)), 1);",
                       "int trace(v) { print(v); print(\" \"); return v; }"));
    EXPECT_EQ(run.runBlock(),
              "0001"
              "111"
              "1");
    // Only the emit functions take their arguments backwards.
    EXPECT_EQ(run.console.all, "4 1 7 2 0 5 0 ");
}

TEST(VeskEmit, LineFunctionsAreForbiddenForInitAndGlobals) {
    const std::string forbidden =
        " (it is used in other function which is called from globals/init blocks)";
    const Case cases[] = {
        {"emitNumber(1, 2);", "emitNumber"},
        {"emitBits(0, 0, 1);", "emitBits"},
        {"emitNextWord();", "emitNextWord"},
        {"updatePrecedingLabels(1);", "updatePrecedingLabels"},
        {"print(findPrecedingLabels());", "findPrecedingLabels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VeskRunner run(definitionWith("", "", "", c.code));
        EXPECT_EQ(VeskRunner::fatalText([&] { run.interpreter->runInit(); }),
                  veskError(2, std::string("Forbidden use of function ") + c.expected + forbidden));
    }
    // The flag passes on to the functions that init calls, and to the globals' initialisers.
    VeskRunner viaFunction(definitionWith("", "void pad() { emitNextWord(); }", "", "pad();"));
    EXPECT_EQ(VeskRunner::fatalText([&] { viaFunction.interpreter->runInit(); }),
              veskError(3, "Forbidden use of function emitNextWord" + forbidden));
    VeskRunner global(definitionWith("", "", "int labels = findPrecedingLabels();"));
    EXPECT_EQ(global.startError,
              veskError(1, "Forbidden use of function findPrecedingLabels" + forbidden));
}

TEST(VeskBitFunctions, ResultsFollowTheBitIndexes) {
    // getBits reads bits low..high as two's complement and getBitsAsInt reads them unsigned: bits
    // 4..7 of 165 are 1010, which gives -6 or 10. For setBit(1, 7), 1 is first extended to 9 bits
    // (000000001) and bit 7 is set, giving 129. For clearBit(-8, 7), -8 minus 128 gives -136.
    const Case cases[] = {
        {"getBitsAsInt(-1, 0, 3)", "15"},
        {"getBits(-1, 0, 3)", "-1"},
        {"getBits(5, 0, 2)", "-3"},
        {"getBitsAsInt(5, 0, 2)", "5"},
        {"getBits(165, 4, 7)", "-6"},
        {"getBitsAsInt(165, 4, 7)", "10"},
        {"getBit(5, 0)", "-1"},  // one bit read as two's complement
        {"getBit(5, 1)", "0"},
        {"getBitAsInt(5, 2)", "1"},
        {"getBit(-1, 100)", "-1"},
        {"getBitAsInt(5, 100)", "0"},
        // Past the value's length it is first sign-extended to index + 2 bits.
        {"setBit(1, 7)", "129"},
        {"setBit(-8, 7)", "-8"},
        {"clearBit(-8, 7)", "-136"},
        {"notBit(0, 3)", "8"},
        {"clearBit(-1, 0)", "-2"},
        {"clearBit(5, 2)", "1"},
        {"notBit(5, 0)", "4"},
        {"setBits(0, 0, 3)", "15"},
        {"setBits(0, 2, 3)", "12"},
        {"clearBits(255, 4, 7)", "15"},
        {"notBits(0, 0, 7)", "255"},
        {"notBits(-1, 0, 3)", "-16"},
        {"setBits(5, 1, 1)", "7"},
        // Touching the sign bit of a short value extends it first, so the sign never flips.
        {"setBit(1, 1)", "3"},
        {"notBit(1, 1)", "3"},
        {"clearBit(-1, 1)", "-3"},
        {"setBits(1, 0, 1)", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(valueOf(c.code), c.expected);
    }
}

TEST(VeskBitFunctions, RefusedIndexesAreRuntimeErrors) {
    const Case cases[] = {
        {"setBits(0, 2, 1)", "2nd index must be greater or equal to 1st index!"},
        {"getBits(1, -1, 3)", "Index (1st) must be number greater or equal to 0!"},
        {"getBitsAsInt(1, -1, -3)", "Index (1st) must be number greater or equal to 0!"},
        {"notBits(1, 0, -3)", "Index must be number greater or equal to 0!"},
        {"setBit(1, -1)", "Index must be number greater or equal to 0!"},
        {"getBitAsInt(1, 1 << 40)", "Index must be number greater or equal to 0!"},
        {"setBit(1, 16777216)", "Index must not be greater than 16777215!"},
        {"clearBits(1, 0, 16777216)", "Index must not be greater than 16777215!"},
        {"getBit(1)", "invalid number of arguments!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VeskRunner run(definitionWith("", "", "", std::string("print(") + c.code + ");"));
        EXPECT_EQ(VeskRunner::fatalText([&] { run.interpreter->runInit(); }),
                  veskError(2, c.expected));
    }
}

// The pieces of a line that called a string and two integer replacements.
class LinePieces : public ::testing::Test {
protected:
    // Adds three pieces: string replacement "text" of three characters, the last an empty
    // BinaryNumber; known number "imm" valued 5; label "lbl" without a value. They point at the
    // fixture's members, which outlive each run.
    void fill(PieceList& pieces) const {
        pieces.push_back(std::make_unique<MachineCodeStringRepl>(
            "text",
            std::vector<BinaryNumber>{BinaryNumber::fromInt(72), BinaryNumber::fromInt(105),
                                      BinaryNumber()},
            &m_string));
        auto number =
            std::make_unique<MachineCodeIntegerRepl>("imm", BinaryNumber::fromInt(5), &m_integer);
        number->setIsNumber(true);
        number->setValueKnown(true);
        pieces.push_back(std::move(number));
        auto label = std::make_unique<MachineCodeIntegerRepl>("lbl", BinaryNumber(), &m_integer);
        label->setIsLabel(true);
        pieces.push_back(std::move(label));
    }

    std::string emittedForLine(const std::string& commands) const {
        VeskRunner run(definitionWith(commands));
        fill(run.services.pieces);
        return run.runBlock();
    }

    std::string errorForLine(const std::string& commands) const {
        VeskRunner run(definitionWith(commands));
        fill(run.services.pieces);
        return VeskRunner::fatalText([&] { run.runBlock(); });
    }

private:
    StringReplacement m_string;
    Integer m_integer;
};

TEST_F(LinePieces, StringsAreReadThroughLengthOfAndGetChar) {
    // The terminating 0 of a terminated string counts as a character of its piece.
    EXPECT_EQ(emittedForLine("emitNumber(lengthOf(text), 8);"), "00000011");
    // The bits are 72, 105 and 0, the three characters fill put into "text".
    EXPECT_EQ(emittedForLine("int i = 0; while (i < lengthOf(text)) { emitNumber(getChar(i, "
                             "text), 8); i += 1; }"),
              "01001000"
              "01101001"
              "00000000");
    // Index 3 is one past the last character, since the terminating 0 is index 2.
    EXPECT_EQ(errorForLine("emitNumber(getChar(3, text), 8);"),
              veskError(5, "getChar index 3 is out of range (the string has 3 characters)!"));
    EXPECT_EQ(errorForLine("emitNumber(getChar(-1, text), 8);"),
              veskError(5, "Index must be number greater or equal to 0!"));
    EXPECT_EQ(errorForLine("emitNumber(lengthOf(imm), 8);"),
              veskError(5, "function 'lengthOf' can only receive string replacement as argument!"));
    EXPECT_EQ(errorForLine("emitNumber(lengthOf(1 + 2), 8);"),
              veskError(5, "function 'lengthOf' can only receive string replacement as argument!"));
    EXPECT_EQ(errorForLine("emitNumber(getChar(0, lbl), 8);"),
              veskError(5,
                        "function 'getChar' can only receive string replacement as second "
                        "argument!"));
}

TEST_F(LinePieces, IntegerFlagsTellNumbersFromLabels) {
    // The flags fill set give "1010" for imm (number, known) and "0101" for lbl (label, unknown).
    EXPECT_EQ(emittedForLine("emitNumber(isNumber(imm), 1); emitNumber(isLabel(imm), 1); "
                             "emitNumber(hasKnownValue(imm), 1); "
                             "emitNumber(hasUnknownValue(imm), 1);"),
              "1010");
    EXPECT_EQ(emittedForLine("emitNumber(isNumber(lbl), 1); emitNumber(isLabel(lbl), 1); "
                             "emitNumber(hasKnownValue(lbl), 1); "
                             "emitNumber(hasUnknownValue(lbl), 1);"),
              "0101");
    // A string piece, a literal and a name that is no piece are all refused with the same message.
    for (const char* call :
         {"isNumber(text)", "isLabel(7)", "hasKnownValue(text)", "hasUnknownValue(missing)"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(errorForLine(std::string("emitNumber(") + call + ", 1);"),
                  veskError(5, "function can only receive integer replacement as argument!"));
    }
}

TEST(VeskPrecedingLabels, QueriesAndUpdatesGoToTheLabelTable) {
    VeskRunner run(
        definitionWith("emitNumber(findPrecedingLabels(), 4); updatePrecedingLabels(asmLC + 3);"));
    // findPrecedingLabels returns services.precedingLabels, 2, emitted as "0010".
    // updatePrecedingLabels hands asmLC + 3 = 43 to the services, which record it as the text
    // "43".
    run.services.precedingLabels = BinaryNumber::fromInt(2);
    run.builtIns.asmLC = BinaryNumber::fromInt(40);
    EXPECT_EQ(run.runBlock(), "0010");
    EXPECT_EQ(run.services.precedingUpdates, std::vector<std::string>{"43"});
}

}  // namespace
