#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeskRunner.h"

using namespace valtoris;

namespace {

// What the init block printed.
std::string printedByInit(const std::string& initCommands, const std::string& functions = "",
                          const std::string& globals = "") {
    // The instruction block is left empty, so only the init commands produce output; both checks
    // fail the test early if the definition did not load before init runs.
    VeskRunner run(definitionWith("", functions, globals, initCommands));
    EXPECT_EQ(run.syntaxLog, "");
    EXPECT_EQ(run.startError, "<no fatal error>");
    run.interpreter->runInit();
    // The whole console text is returned, so several print calls concatenate with nothing between
    // them.
    return run.console.all;
}

std::string initError(const std::string& initCommands, const std::string& functions = "",
                      const std::string& globals = "") {
    VeskRunner run(definitionWith("", functions, globals, initCommands));
    EXPECT_EQ(run.syntaxLog, "");
    // fatalText yields the error text thrown by runInit, or "<no fatal error>" when init finishes,
    // which the built-in variable cases rely on.
    return VeskRunner::fatalText([&] { run.interpreter->runInit(); });
}

// One expression in source form and the decimal text that print must produce for it.
struct ExpressionCase {
    const char* expression;
    const char* value;
};

TEST(VeskExpressions, OperatorsGiveTheirExactResults) {
    // Each expression is printed from a fresh init block. Worked example for >>>: the literal -8
    // reads as 11000 in five bits, so shifting it logically by 1 gives 01100, which is 12. Right
    // shifts by a large count fall to the sign: -1 for negatives and 0 otherwise.
    const ExpressionCase cases[] = {
        // Division truncates toward zero, the remainder follows the dividend, zero divisors
        // give 0.
        {"7 / 2", "3"},
        {"-7 / 2", "-3"},
        {"-7 % 2", "-1"},
        {"7 % -2", "1"},
        {"5 / 0", "0"},
        {"5 % 0", "0"},
        {"6 * -7", "-42"},
        {"123456789 * 987654321", "121932631112635269"},
        // Nothing overflows.
        {"1 << 40", "1099511627776"},
        {"0x7fffffff + 1", "2147483648"},
        {"-2147483648 - 1", "-2147483649"},
        {"-8 >> 1", "-4"},
        {"-8 >> 100", "-1"},
        {"8 >> 100", "0"},
        {"5 >> 0", "5"},
        {"-8 >>> 1", "12"},
        {"~7 >>> 1", "4"},  // the same -8 in four bits: >>> reads the operand's own length
        {"8 >>> 100", "0"},
        {"~0", "-1"},
        {"!0", "1"},
        {"!5", "0"},
        {"-(-8)", "8"},
        {"- -8", "8"},
        {"2 && 3", "1"},
        {"2 && 0", "0"},
        {"0 || 0", "0"},
        {"0 || -4", "1"},
        {"1 ^^ 1", "0"},
        {"1 ^^ 0", "1"},
        {"0 ^^ 0", "0"},
        {"6 & 3", "2"},
        {"6 | 3", "7"},
        {"6 ^ 3", "5"},
        {"-1 & 255", "255"},
        {"-256 | 15", "-241"},
        {"-1 < 0", "1"},
        {"0 < -1", "0"},
        {"3 == (3 | (256 & 0))", "1"},  // equal numbers of different lengths
        {"3 != 3", "0"},
        {"2 <= 2", "1"},
        {"-2 >= -1", "0"},
        {"5 > -5", "1"},
        {"0b1010 + 0xF", "25"},
        // Precedence and grouping.
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"100 / 10 / 5", "2"},
        {"1 < 2 == 1", "1"},
        {"1 << 2 + 1", "8"},
        {"1 | 2 ^ 3 & 6", "1"},
        {"!0 + 1", "2"},
    };
    for (const ExpressionCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // Builds for example "print(7 / 2);" and compares the printed text with "3".
        EXPECT_EQ(printedByInit(std::string("print(") + c.expression + ");"), c.value);
    }
}

TEST(VeskExpressions, BothOperandsAreAlwaysEvaluatedLeftFirst) {
    // mark prints "<", its argument and ">" before returning the argument, so the console shows
    // when each operand was evaluated.
    const std::string functions = "int mark(v) { print(\"<\"); print(v); print(\">\"); return v; }";
    // The left operand 0 already decides &&, yet "<1>" shows that the right call still ran; the
    // same holds for || and ^^ below.
    EXPECT_EQ(printedByInit("print(0 && mark(1));", functions), "<1>0");
    EXPECT_EQ(printedByInit("print(1 || mark(2));", functions), "<2>1");
    EXPECT_EQ(printedByInit("print(1 ^^ mark(3));", functions), "<3>0");
    EXPECT_EQ(printedByInit("print(mark(4) - mark(5));", functions), "<4><5>-1");
}

TEST(VeskExpressions, RefusedShiftCountsAreRuntimeErrors) {
    // << refuses counts outside 0 to 65536 with one message, while >> and >>> only refuse negative
    // counts with another.
    EXPECT_EQ(initError("print(1 << -1);"),
              veskError(2, "Shift count must be between 0 and 65536!"));
    EXPECT_EQ(initError("print(1 << 65537);"),
              veskError(2, "Shift count must be between 0 and 65536!"));
    // An oversized count converts to the smallest 32-bit integer.
    EXPECT_EQ(initError("print(1 >> (1 << 40));"),
              veskError(2, "Shift count must not be negative!"));
    EXPECT_EQ(initError("print(1 >>> -3);"), veskError(2, "Shift count must not be negative!"));
}

TEST(VeskCommands, LocalsAreFreshForEveryRunWhileGlobalsLastTheAssembling) {
    // The block sets locals a and b and adds a to global g; g starts at 5, and h is computed from
    // g only when the globals are initialised.
    VeskRunner run(
        definitionWith("int a = 3, b = a + 1;\n"
                       "a += 10; b -= 1; g += a;\n"
                       "emitNumber(a, 8); emitNumber(b, 8); emitNumber(g, 8); emitNumber(h, 8);",
                       "", "int g = 5, h = g * 2;"));
    // First run: a = 3 + 10 = 13, b = 4 - 1 = 3, g = 5 + 13 = 18, h = 10.
    EXPECT_EQ(run.runBlock(),
              "00001101"
              "00000011"
              "00010010"
              "00001010");
    // Second run of the same assembling: the locals start again at 3 and 4, but g keeps 18 and
    // becomes 31, while h stays 10.
    EXPECT_EQ(run.runBlock(),
              "00001101"
              "00000011"
              "00011111"
              "00001010");
    // The next assembling starts the globals afresh.
    run.interpreter->startAssembling();
    // startAssembling resets g to 5, so the output equals the first run.
    EXPECT_EQ(run.runBlock(),
              "00001101"
              "00000011"
              "00010010"
              "00001010");
}

TEST(VeskCommands, GlobalInitialisersRunInOrderAndMayCallFunctions) {
    // The globals are initialised left to right, so c reads b before b has been given its value
    // twice(a) = 6.
    VeskRunner run(definitionWith("emitNumber(c, 8);", "int twice(v) { return v * 2; }",
                                  "int c = b + 1, a = 3, b = twice(a);"));
    // c is initialised before b has a value of this assembling.
    EXPECT_EQ(run.runBlock(), "00000001");
    // Initialising the globals again does not carry b's earlier value of 6 into c, which would
    // give 7.
    run.interpreter->initialiseGlobals();
    EXPECT_EQ(run.runBlock(), "00000001");
}

TEST(VeskCommands, IfElseAndWhileFollowTheirConditions) {
    // The loop adds the even values 2 to 10, giving 30, so the else-if branch emits 2 as "10"; if
    // (0) and while (0) emit nothing.
    VeskRunner run(
        definitionWith("int i = 0, sum = 0;\n"
                       "while (i < 10) { i += 1; if (i % 2 == 0) sum += i; else { sum -= 0; } }\n"
                       "emitNumber(sum, 8);\n"
                       "if (sum > 100) emitNumber(1, 2); else if (sum == 30) emitNumber(2, 2); "
                       "else emitNumber(3, 2);\n"
                       "if (0) emitNumber(0, 2);\n"
                       "while (0) emitNumber(0, 2);"));
    EXPECT_EQ(run.runBlock(),
              "00011110"
              "10");
}

TEST(VeskCommands, ReturnEndsTheLoopTheFunctionAndTheBlock) {
    // firstSquareOver(50) returns 8 from inside the endless loop because 8 * 8 = 64 is the first
    // square over 50.
    VeskRunner run(definitionWith(
        "emitNumber(firstSquareOver(50), 8); emitUntil(2); emitNumber(3, 2); return;\n"
        "emitNumber(0, 8);",
        "int firstSquareOver(limit) { int i = 0; while (1) { i += 1; if (i * i > limit) "
        "return i; } }\n"
        "void emitUntil(n) { int i = 0; while (1) { if (i == n) return; emitNumber(1, 1); "
        "i += 1; } emitNumber(0, 8); }"));
    // emitUntil(2) emits "11" and leaves before its trailing emitNumber(0, 8); the block's own
    // return skips its last emitNumber(0, 8).
    EXPECT_EQ(run.runBlock(),
              "00001000"
              "11"
              "11");
}

TEST(VeskCommands, RecursiveCallsKeepTheirOwnLocals) {
    const std::string functions =
        "int fact(n) { int r; if (n <= 1) return 1; r = fact(n - 1); return n * r; }\n"
        "int noReturn(n) { n += 1; }";
    // 20! fits in a signed 64-bit value; every level has its own r, or the products would mix.
    EXPECT_EQ(printedByInit("print(fact(20));", functions), "2432902008176640000");
    // An int function that ends without return gives 0.
    EXPECT_EQ(printedByInit("print(noReturn(5));", functions), "0");
}

TEST(VeskCommands, CalleeOutputIsAppendedAtThePointOfTheCall) {
    // field's bits land between the caller's "01" and "10" in call order.
    VeskRunner run(definitionWith("emitNumber(1, 2); field(5); emitNumber(2, 2);",
                                  "void field(v) { emitNumber(v, 4); emitNextWord(); }"));
    // The '#' after field's four bits comes from emitNextWord.
    EXPECT_EQ(run.runBlock(),
              "01"
              "0101#"
              "10");
}

// Calls share one stack of locals and one buffer of machine code; these pin what a caller and
// its callees see of them.
TEST(VeskCommands, CallsShareNoStateWithTheirCaller) {
    // deep(n) returns n + deep(n - 1), so deep(300) = 300 * 301 / 2 = 45150. The locals c = 7 and
    // a are used after the recursive call, so a clobbered local would change the sum.
    const std::string functions =
        "int mark(v) { emitNumber(v, 2); return v; }\n"
        "void pair(a, b) { emitNumber(a, 4); emitNumber(b, 4); }\n"
        "int deep(n) { int a = n; int b = 0; int c = 7; if (n > 0) b = deep(n - 1); "
        "a += b; return a + c - 7; }";
    // One instruction block and the bit string it must emit.
    struct {
        const char* block;
        std::string machineCode;
    } cases[] = {
        // What the arguments emit comes before what the call emits.
        {"emitNumber(0, 2); pair(mark(1), mark(2)); emitNumber(3, 2);",
         "00"
         "01"
         "10"
         "0001"
         "0010"
         "11"},
        // Deep recursion grows the stack of locals many times over; every level keeps its own.
        {"emitNumber(deep(300), 16);", "1011000001011110"},
        // A local on the left is read before the call on the right grows the stack under it.
        {"int x; x = 5; emitNumber(x + deep(300), 16);", "1011000001100011"},
    };
    for (const auto& c : cases) {
        // A fresh runner for each case, so no case sees the stack of another.
        VeskRunner run(definitionWith(c.block, functions));
        EXPECT_EQ(run.runBlock(), c.machineCode) << c.block;
    }
}

TEST(VeskCommands, ALineThatFailedLeavesNothingForTheNext) {
    // "bad" emits bits and calls half, which declares a local and emits, before error() ends the
    // run; "good" must then emit only its own two bits.
    VeskRunner run(
        "globals { }\ninit { }\nfunctions { void half() { int x = 3; emitNumber(x, 4); } }\n"
        "instructions {\n"
        "\"bad\" = { emitNumber(5, 8); half(); error(); }\n"
        "\"good\" = { emitNumber(1, 2); }\n"
        "}\n");
    ASSERT_EQ(run.syntaxLog, "");
    // runBlock(0) selects the first instruction; error() with no argument throws ErrorOccurred.
    EXPECT_THROW(run.runBlock(0), ErrorOccurred);
    // Neither the failed run's bits nor half's local remain in the buffer or the stack of locals.
    EXPECT_EQ(run.runBlock(1), "01");
}

TEST(VeskCommands, CallsAndAssignmentsOfTheWrongKindOfNameAreRuntimeErrors) {
    const std::string functions =
        "void nothing() { }\n"
        "int one() { return 1; }\n"
        "int pair(a, b) { return a + b; }";
    struct Case {
        const char* commands;
        const char* message;
    };
    // getBit and emitNextWord are built-in functions, so they count as functions in these checks
    // just like the user functions above.
    const Case cases[] = {
        {"int x = nothing();", "void function called from expression!"},
        {"int x = 1 + emitNextWord();", "void function called from expression!"},
        {"int x = pair(1);", "invalid number of arguments!"},
        {"print(pair(1, 2, 3));", "invalid number of arguments!"},
        {"missing(1);", "invalid function name(perhaps name conflict occured)!"},
        {"int x; x(1);", "variable is trying to be used as an function!"},
        {"int x = one;", "function is trying to be used as an variable!"},
        {"int x = getBit;", "function is trying to be used as an variable!"},
        {"one = 2;", "cannot assign value to anything other than variable!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        // The init block stands on line 2.
        EXPECT_EQ(initError(c.commands, functions), veskError(2, c.message));
    }
}

TEST(VeskCommands, RuntimeErrorsNameTheLineOfTheFailingCommand) {
    // The trailing numbers are the line of each definition line. The error is located at the line
    // where the failing command starts, even when the command or its expression spans more lines.
    const std::string definition =
        "init { }\n"                         // 1
        "functions {\n"                      // 2
        "int half(v) {\n"                    // 3
        "  return v >> -1;\n"                // 4
        "}\n"                                // 5
        "}\n"                                // 6
        "instructions { \"a\" = {\n"         // 7
        "  int x = half(2);\n"               // 8
        "} \"b\" = {\n"                      // 9
        "  int a = 0;\n"                     // 10
        "  a = 1 +\n"                        // 11
        "     (1 << -1);\n"                  // 12
        "} \"c\" = {\n"                      // 13
        "  int a = 0;\n"                     // 14
        "  while (getBit(0, 1 - a) == 0)\n"  // 15
        "  { a += 1; }\n"                    // 16
        "} }\n";
    VeskRunner run(definition);
    ASSERT_EQ(run.syntaxLog, "");
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(0); }),
              veskError(4, "Shift count must not be negative!"));
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(1); }),
              veskError(11, "Shift count must be between 0 and 65536!"));
    // The condition fails after the body ran twice: the while is named, not its body.
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(2); }),
              veskError(15, "Index must be number greater or equal to 0!"));
}

TEST(VeskCommands, EndlessRecursionEndsWithARuntimeError) {
    // forever recurses without bound; count(900) recurses exactly 900 levels and returns 900.
    VeskRunner run(definitionWith("emitNumber(forever(0), 8);",
                                  "int forever(n) { return forever(n + 1); }\n"
                                  "int count(n) { if (n == 0) return 0; return 1 + count(n - 1); }",
                                  "", "print(count(900));"));
    ASSERT_EQ(run.syntaxLog, "");
    // The functions block starts on line 3.
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
              veskError(3, Interpreter::kTooDeepMessage));
    // The limit is on nesting, not on the calls made so far: a deep but bounded recursion
    // runs after the refused one.
    run.interpreter->runInit();
    EXPECT_EQ(run.console.all, "900");

    // Calls nested inside deep expressions take far more stack per call; the stack budget
    // stops them before the process's stack runs out.
    std::string deep = "int deep(n) { return ";
    // Builds "int deep(n) { return - - ... deep(n + 1); }" with 450 unary minuses around each
    // recursive call.
    for (int i = 0; i < 450; ++i) {
        deep += "- ";
    }
    deep += "deep(n + 1); }";
    VeskRunner deepRun(definitionWith("", deep, "", "print(deep(0));"));
    ASSERT_EQ(deepRun.syntaxLog, "");
    // This recursion is stopped with the same message as forever, at the line of the functions
    // block.
    EXPECT_EQ(VeskRunner::fatalText([&] { deepRun.interpreter->runInit(); }),
              veskError(3, Interpreter::kTooDeepMessage));
}

TEST(VeskBuiltinVariables, AsmLCAndDefaultBaseAreCheckedAfterTheOperation) {
    struct Case {
        const char* commands;
        const char* error;  // empty: passes
    };
    // Only the value after the whole operation is checked: asmLC starts at 0 and defaultBase at
    // 10. So asmLC = -1 + 1 passes, defaultBase += 6 gives a legal 16 and defaultBase -= 8 gives a
    // legal 2.
    const Case cases[] = {
        {"asmLC -= 1;", "Negative value assigned to asmLC!"},
        {"asmLC = 5; asmLC -= 5;", ""},
        {"asmLC = -1 + 1;", ""},
        {"defaultBase = 8;", "Illegal value for defaultBase (allowed: 0, 2, 10, 16)!"},
        {"defaultBase = 1 << 40;", "Illegal value for defaultBase (allowed: 0, 2, 10, 16)!"},
        {"defaultBase += 6;", ""},
        {"defaultBase = 2;", ""},
        {"defaultBase = 0;", ""},
        {"defaultBase -= 8;", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        // An empty error string means the commands must finish, which initError reports as "<no
        // fatal error>".
        const std::string expected = *c.error ? veskError(2, c.error) : "<no fatal error>";
        EXPECT_EQ(initError(c.commands), expected);
    }
    // The values persist within one init run: asmLC becomes 7 and defaultBase 16, printed back to
    // back as "716".
    EXPECT_EQ(printedByInit("asmLC += 7; defaultBase = 16; print(asmLC); print(defaultBase);"),
              "716");
}

TEST(VeskBuiltinVariables, ReadOnlyVariablesRefuseAssignment) {
    for (const char* name : {"currentLineNumber", "currentMacroLineNumber", "errorCounter",
                             "passNumber", "insideMacro", "currentLineHasLabel"}) {
        SCOPED_TRACE(name);
        VeskRunner run(definitionWith(std::string(name) + " += 1;"));
        EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
                  veskError(5, std::string("Trying to change read-only built in variable ") + name +
                                   "!"));
    }
}

TEST(VeskBuiltinVariables, LineDependentValuesAreReadForTheCurrentLine) {
    // The builtIns fields are set directly on the runner before the block runs, and the block
    // reads them back. errorCounter and defaultBase keep their starting values 0 and 10.
    VeskRunner run(definitionWith(
        "emitNumber(currentLineNumber, 8); emitNumber(currentMacroLineNumber, 8);"
        "emitNumber(passNumber, 2); emitNumber(insideMacro, 1); "
        "emitNumber(currentLineHasLabel, 1); emitNumber(currentLabelValue, 8);"
        "emitNumber(asmLC, 4); emitNumber(errorCounter, 4); emitNumber(defaultBase, 5);"));
    run.builtIns.currentLineNumber = BinaryNumber::fromInt(12);
    run.builtIns.currentMacroLineNumber = BinaryNumber::fromInt(43);
    run.builtIns.passNumber = BinaryNumber::fromInt(2);
    run.builtIns.insideMacro = BinaryNumber::fromInt(1);
    run.builtIns.currentLineHasLabel = BinaryNumber::fromInt(1);
    run.builtIns.currentLabelValue = BinaryNumber::fromInt(200);
    run.builtIns.asmLC = BinaryNumber::fromInt(9);
    // In order: 12, 43, 2, 1, 1, 200, 9, 0 and 10, each in the width given to emitNumber.
    EXPECT_EQ(run.runBlock(),
              "00001100"
              "00101011"
              "10"
              "1"
              "1"
              "11001000"
              "1001"
              "0000"
              "01010");
}

TEST(VeskBuiltinVariables, CurrentLabelValueUpdatesTheLabelOfTheLine) {
    // The label value starts at 100, so the block emits 104 and passes it on as a label update.
    VeskRunner run(definitionWith("currentLabelValue += 4; emitNumber(currentLabelValue, 8);"));
    run.builtIns.currentLineHasLabel = BinaryNumber::fromInt(1);
    run.builtIns.currentLabelValue = BinaryNumber::fromInt(100);
    EXPECT_EQ(run.runBlock(), "01101000");
    // The update reaches the services as the decimal text "104".
    EXPECT_EQ(run.services.labelUpdates, std::vector<std::string>{"104"});

    run.builtIns.currentLineHasLabel = BinaryNumber();
    // When the line has no label, the assignment fails and no second update is recorded.
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
              veskError(5, "Trying to update value of non-existent label."));
    EXPECT_EQ(run.services.labelUpdates.size(), 1u);

    // In init the assignment is refused with the message about globals and initialisation blocks
    // instead.
    EXPECT_EQ(initError("currentLabelValue = 1;"),
              veskError(2,
                        "Variable currentLabelValue is used in function which is called from "
                        "globals/initialization blocks"));
}

TEST(VeskBuiltinVariables, LineDependentValuesAreForbiddenForGlobalsAndInit) {
    const std::string forbidden =
        " (it is used in function which is called from globals/init blocks)";
    for (const char* name : {"currentLineNumber", "currentMacroLineNumber", "passNumber",
                             "insideMacro", "currentLineHasLabel", "currentLabelValue"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(initError(std::string("int x = ") + name + ";"),
                  veskError(2, std::string("Forbidden use of const/var ") + name + forbidden));
    }
    // Also inside a function that init calls, named at the function's line.
    EXPECT_EQ(initError("print(line());", "int line() { return currentLineNumber; }"),
              veskError(3, "Forbidden use of const/var currentLineNumber" + forbidden));
    // And in the initialisers of globals.
    VeskRunner run(definitionWith("", "", "int g = passNumber;"));
    EXPECT_EQ(run.startError, veskError(1, "Forbidden use of const/var passNumber" + forbidden));
    // The counters that do not depend on a line may be read.
    EXPECT_EQ(printedByInit("print(asmLC + errorCounter + defaultBase);"), "10");
}

// The pieces of a line that matched a format calling one replacement of every kind.
struct SamplePieces {
    // The integer and index pieces are given widths 8 and 4, which the emitted numbers show.
    SamplePieces() {
        integer.setWidth(BinaryNumber::fromInt(8));
        index.setWidth(BinaryNumber::fromInt(4));
    }

    // Adds one piece of each replacement kind to the list. The number, real and string pieces hold
    // pointers to this object's members, so the SamplePieces must outlive every run that reads the
    // pieces.
    void fill(PieceList& pieces) const {
        pieces.push_back(
            std::make_unique<MachineCodeIntegerRepl>("imm", BinaryNumber::fromInt(-3), &integer));
        pieces.push_back(
            std::make_unique<MachineCodeIndexRepl>("reg", BinaryNumber::fromInt(5), &index));
        pieces.push_back(std::make_unique<MachineCodeRealRepl>(
            "f", BinaryNumber::fromUint64(0x3F800000), &real));
        pieces.push_back(std::make_unique<MachineCodeStringRepl>(
            "text", std::vector<BinaryNumber>{BinaryNumber::fromInt(65)}, &text));
        addSign(pieces, "one", {"0101"}, {true});
        addSign(pieces, "two", {"01", "0110"}, {true, true});
        addSign(pieces, "neg", {"1010"}, {true});
        addSign(pieces, "hash", {"01#10"}, {false});
        addSign(pieces, "nolen", {"11"}, {false});
    }

    // Adds a sign replacement with one machine code for each translation mode and one flag per
    // code; the codes flagged false lead to the 'hash' and 'nolen' errors in the cases below.
    static void addSign(PieceList& pieces, const char* name, std::vector<std::string> codes,
                        std::vector<bool> plainLengths) {
        pieces.push_back(std::make_unique<MachineCodeSignRepl>(name, nullptr, std::move(codes),
                                                               std::move(plainLengths)));
    }

    Integer integer;
    IndexReplacement index;
    RealNumber real;
    StringReplacement text;
};

TEST(VeskInitBlocks, PassBlocksRunAsInitCode) {
    // init_1st_pass prints 1 + asmLC, which is 1 while asmLC is 0. init_2nd_pass reads passNumber,
    // which is forbidden in init code.
    VeskRunner run(
        "init { print(\"init \"); }\n"
        "init_1st_pass { int x = 1; print(x + asmLC); }\n"
        "init_2nd_pass { print(passNumber); }\n"
        "instructions { \"nop\" = 0 }\n");
    ASSERT_EQ(run.syntaxLog, "");
    run.interpreter->runInit();
    run.interpreter->runFirstPassInit();
    EXPECT_EQ(run.console.all, "init 1");
    EXPECT_EQ(VeskRunner::fatalText([&] { run.interpreter->runSecondPassInit(); }),
              veskError(3,
                        "Forbidden use of const/var passNumber (it is used in function which "
                        "is called from globals/init blocks)"));

    // Optional blocks that are absent do nothing.
    VeskRunner bare("init { }\ninstructions { \"nop\" = 0 }\n");
    // Without init_1st_pass or init_2nd_pass blocks the two calls print nothing and throw nothing.
    bare.interpreter->runFirstPassInit();
    bare.interpreter->runSecondPassInit();
    EXPECT_EQ(bare.console.all, "");
}

TEST(VeskReplacements, ValuesComeFromThePiecesOfTheCurrentLine) {
    const SamplePieces sample;
    // imm is -3 in 8 bits, reg is 5 in 4 bits and f is the raw 32-bit pattern. one and two read
    // their machine codes "0101", "01" and "0110" as numbers.
    VeskRunner run(definitionWith(R"(emitNumber(imm, 8); emitNumber(reg, 4);
emitNumber(f, 32); emitNumber(one, 8); emitNumber(two[0], 8); emitNumber(two[1], 8);
emitNumber(neg, 8);)"));
    sample.fill(run.services.pieces);
    // The last machine code is read as a number whose first bit is the sign: 1010 is -6.
    EXPECT_EQ(run.runBlock(),
              "11111101"
              "0101"
              "00111111100000000000000000000000"
              "00000101"
              "00000001"
              "00000110"
              "11111010");
}

// The pieces are asked for once per run; a run never sees those of the run before.
TEST(VeskReplacements, EveryRunReadsThePiecesOfItsOwnLine) {
    const SamplePieces sample;
    // imm is read twice in one run and emitted as 11111101 in 8 bits, then cut to the low four
    // bits 1101.
    VeskRunner run(definitionWith("emitNumber(imm, 8); emitNumber(imm, 4);"));
    sample.fill(run.services.pieces);
    EXPECT_EQ(run.runBlock(),
              "11111101"
              "1101");
    // Without a current line the pieces are not available, so imm is an unknown name.
    run.services.hasLine = false;
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
              veskError(5, "'imm' is not a variable, a built-in or a replacement of the line!"));
    run.services.hasLine = true;
    // Restoring the line makes the next run read the pieces again with the same result.
    EXPECT_EQ(run.runBlock(),
              "11111101"
              "1101");
}

TEST(VeskReplacements, ReferencesBreakingTheTranslationRulesAreRuntimeErrors) {
    const SamplePieces sample;
    struct Case {
        const char* reference;
        const char* message;
    };
    const Case cases[] = {
        {"text",
         "String replacement cannot be used directly (only together with getChar and "
         "lengthOf)!"},
        {"text[0]",
         "String replacement cannot be used directly (only together with getChar and "
         "lengthOf)!"},
        {"imm[0]", "Number replacements only have 1 translation mode!"},
        {"reg[1]", "Number replacements only have 1 translation mode!"},
        {"one[0]", "Trying to index translation mode, when there is only one mode!"},
        {"two",
         "In sign replacement with multiple translations modes, one of the modes must be "
         "selected!"},
        {"two[2]", "Couldn't find machine code for inline replacement!"},
        {"two[-1]", "Couldn't find machine code for inline replacement!"},
        {"hash", "Selected machine code contains '#' !"},
        {"nolen", "There is no machine code length for selected way of translation!"},
        {"nothing", "'nothing' is not a variable, a built-in or a replacement of the line!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        VeskRunner run(definitionWith(std::string("emitNumber(") + c.reference + ", 8);"));
        sample.fill(run.services.pieces);
        EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }), veskError(5, c.message));
    }
}

TEST(VeskReplacements, ADeclaredReplacementWithoutAPieceHasNoMachineCode) {
    VeskRunner run(
        "init { }\n"
        "integers { signed wide(8); }\n"
        "instructions { \"nop\" = { emitNumber(wide, 8); } }\n");
    ASSERT_EQ(run.syntaxLog, "");
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }),
              veskError(3, "Couldn't find machine code for inline replacement!"));
}

TEST(VeskPrinting, PrintUnescapesStringsAndWritesValuesInDecimal) {
    EXPECT_EQ(printedByInit(R"(print("a\nb\\c\"d"); print(-5, 7); print("x\ty"); print("");)"),
              "a\nb\\c\"d"
              "-57"
              "x\\ty");
}

TEST(VeskPrinting, WarningsAndErrorsAreLocatedAtTheCurrentLineAndNotCounted) {
    // warning and error with a text only print: the run goes on, and errorCounter is not raised.
    VeskRunner run(definitionWith(R"(warning("careful\nnow"); error("bad");)"));
    run.builtIns.currentLineNumber = BinaryNumber::fromInt(12);
    run.runBlock();
    using Pieces = std::vector<std::pair<int, std::string>>;
    // Each console piece pairs a line number with its text; the message continuations carry 0.
    EXPECT_EQ(run.console.pieces, (Pieces{{12, "Warning for line 12:"},
                                          {0, " careful\nnow"},
                                          {12, "Error in line 12:"},
                                          {0, " bad"}}));
    EXPECT_TRUE(run.builtIns.errorCounter.isZero());

    // A line from a macro expansion names the macro body line and the call.
    run.console.clear();
    run.builtIns.currentLineNumber = BinaryNumber::fromInt(75);
    run.builtIns.currentMacroLineNumber = BinaryNumber::fromInt(43);
    run.runBlock();
    EXPECT_EQ(run.console.pieces, (Pieces{{43, "Warning for line 43 in macro:"},
                                          {0, "\n    "},
                                          {75, "Expanded from macro-call in line 75:"},
                                          {0, " careful\nnow"},
                                          {43, "Error in line 43 in macro:"},
                                          {0, "\n    "},
                                          {75, "Expanded from macro-call in line 75:"},
                                          {0, " bad"}}));
}

TEST(VeskPrinting, ErrorWithoutArgumentCountsAndEndsTheLine) {
    // error() with no argument raises errorCounter and throws before the second emitNumber, and
    // prints nothing.
    VeskRunner run(definitionWith("emitNumber(1, 1); error(); emitNumber(1, 1);"));
    EXPECT_THROW(run.runBlock(), ErrorOccurred);
    EXPECT_EQ(run.builtIns.errorCounter.toInt32(), 1);
    EXPECT_EQ(run.console.all, "");
    // Runs two to nine each throw ErrorOccurred; the tenth error throws TenErrorsAppeard instead.
    for (int count = 2; count <= 9; ++count) {
        EXPECT_THROW(run.runBlock(), ErrorOccurred);
    }
    EXPECT_THROW(run.runBlock(), TenErrorsAppeard);
    EXPECT_EQ(run.builtIns.errorCounter.toInt32(), 10);
}

TEST(VeskPrinting, ExitEndsTheAssemblingAtOnce) {
    // exit() throws at once, so "after" is never printed and the fatal text is the bare "Fatal
    // error occurred\n".
    VeskRunner run(definitionWith(R"(print("before"); exit(); print("after");)"));
    EXPECT_EQ(VeskRunner::fatalText([&] { run.runBlock(); }), "Fatal error occurred\n");
    EXPECT_EQ(run.console.all, "before");
}

TEST(VeskSettings, TheFirstSettingsCommandOfAnAssemblingResetsTheRecord) {
    VeskRunner run(
        definitionWith("", "", "",
                       R"(setCommentSign("#"); setMaxLabelLength(12); setSeparators(",:"); )"
                       R"(setMacroParameterPrefix("\\"); setHexadecimalSufix("h", "H"); )"
                       R"(setProcessorName("Tiny \"8\"");)"));
    // What the load left in the record; the assembling writes it afresh.
    run.settings.addressWidth = 16;
    run.settings.commentSign = '!';
    run.interpreter->runInit();
    // The first settings command cleared addressWidth before the commands wrote their own fields.
    EXPECT_EQ(run.settings.addressWidth, 0);
    EXPECT_EQ(run.settings.commentSign, '#');
    EXPECT_EQ(run.settings.commentSignLine, 2);
    EXPECT_EQ(run.settings.maxLabelLength, 12);
    // Separators start from " \t", and setSeparators appends ",:".
    EXPECT_EQ(run.settings.separators, " \t,:");
    EXPECT_EQ(run.settings.macroParameterPrefix, '\\');
    EXPECT_EQ(run.settings.hexadecimalMarkers, (std::vector<std::string>{"h", "H"}));
    EXPECT_TRUE(run.settings.markersAreSuffixes);
    EXPECT_FALSE(run.settings.defaultMarkers);
    EXPECT_EQ(run.settings.processorName, "Tiny \"8\"");

    // Within one assembling only the first command resets; the next assembling resets again.
    run.settings.addressWidth = 16;
    // A second init run in the same assembling does not reset, so addressWidth keeps 16 and ",:"
    // is appended once more.
    run.interpreter->runInit();
    EXPECT_EQ(run.settings.addressWidth, 16);
    EXPECT_EQ(run.settings.separators, " \t,:,:");
    // After startAssembling the first settings command resets again.
    run.interpreter->startAssembling();
    run.interpreter->runInit();
    EXPECT_EQ(run.settings.addressWidth, 0);
    EXPECT_EQ(run.settings.separators, " \t,:");
}

TEST(VeskSettings, SignsOfMoreThanOneCharacterAreRefused) {
    EXPECT_EQ(initError(R"(setCommentSign("ab");)"),
              veskError(2, "expected only one char as a comment sign!"));
    EXPECT_EQ(initError(R"(setMacroParameterPrefix("");)"),
              veskError(2, "expected only one char as a macro parameter prefix!"));
    // setBit is a built-in name, but not one of the settings functions.
    EXPECT_EQ(initError("setBit(1, 2);"), veskError(2, "is not original settings function!"));
}

}  // namespace
