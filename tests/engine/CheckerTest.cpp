/*
 * Tests the checker's rules on declarations, commands and expressions, the built-ins that take
 * replacements, and how errors are counted and when the check stops. Cases run through
 * checkDefinition on text from withSoundInit, with globals on the definition's first line and the
 * rest of the body from its third, and compare the exact semantic log. expectLogs also demands
 * that no fatal outcome occurs. Later tests read count, escaped and fatal to show that up to nine
 * errors are all logged, the tenth ends the check, and an error outside the lists ends it at once.
 * The last test walks the checked expression tree to see how each name resolved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DefinitionCheck.h"

using namespace valtoris;

namespace {

struct Case {
    const char* name;
    std::string globals;   // line 1
    std::string rest;      // from line 3, after the sound init block
    std::string expected;  // the exact semantic-error log
};

// Besides the syntax and semantic logs, each case must leave fatal empty, so an expected semantic
// error is never met by a fatal stop instead.
void expectLogs(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const CheckOutcome outcome = checkDefinition(withSoundInit(c.globals, c.rest));
        EXPECT_EQ(outcome.syntaxLog, "") << c.name;
        EXPECT_EQ(outcome.log, c.expected) << c.name;
        EXPECT_FALSE(outcome.fatal.has_value()) << c.name;
    }
}

const std::string kNop = "instructions { \"nop\" = 0 }\n";

std::string e(int line, const std::string& message) {
    return semanticError(line, message);
}

// A sound definition leaves an empty log, a zero error count and escaped false. twice called with
// a global argument shows that user int functions and globals resolve inside a void function's
// update of asmLC.
TEST(CheckerTest, ASoundDefinitionPasses) {
    const CheckOutcome outcome =
        checkDefinition(withSoundInit("globals { int g = 1; }",
                                      "functions {\n"
                                      "    int twice(x) { return x + x; }\n"
                                      "    void bump() { asmLC += twice(g); }\n"
                                      "}\n" +
                                          kNop));
    EXPECT_EQ(outcome.syntaxLog, "");
    EXPECT_EQ(outcome.log, "");
    EXPECT_EQ(outcome.count, 0);
    EXPECT_FALSE(outcome.escaped);
}

TEST(CheckerTest, Declarations) {
    expectLogs({
        {"two globals of one name", "globals { int a, a; }", kNop, e(1, "redeclaration of 'a'!")},
        {"a local named like a global", "globals { int a; }",
         "functions { void f() { int a; } }\n" + kNop, e(3, "redeclaration of 'a'!")},
        {"a parameter named like a global", "globals { int a; }",
         "functions { void f(a) { } }\n" + kNop, e(3, "redeclaration of 'a'!")},
        {"an init local named like a global", "globals { int a; }",
         "init_1st_pass { int a; }\n" + kNop, e(3, "redeclaration of 'a'!")},
        {"a function named like a global", "globals { int f; }",
         "functions { void f() { } }\n" + kNop, e(3, "function name already in usage!")},
        {"a function named like a built-in", "", "functions { void setBit() { } }\n" + kNop,
         e(3, "function name already in usage!")},
        {"two functions of one name", "",
         "functions {\n    void f() { }\n    void f() { }\n}\n" + kNop,
         e(5, "function name already in usage!")},
        {"an int function without a final return", "",
         "functions {\n    int f(x) {\n        x = 1;\n    }\n}\n" + kNop,
         e(4, "expected return command at the end of int function!")},
        {"an int function ending in an if without else", "",
         "functions {\n    int f(x) {\n        if (x) return 1;\n    }\n}\n" + kNop,
         e(4, "expected return command at the end of int function!")},
        {"an int function ending in an if with two returns", "",
         "functions {\n    int f(x) {\n        if (x) return 1; else return 2;\n    }\n}\n" + kNop,
         ""},
        {"locals of different blocks and functions may share names", "",
         "init_1st_pass { int t; }\nfunctions {\n    void f() { int t; }\n    void g(t) { }\n}\n" +
             kNop,
         ""},
        {"a local named like a later function", "",
         "functions {\n    void f() { int g; }\n    void g() { }\n}\n" + kNop,
         e(4,
           "name collision, variable name is the same as some global (variable or function) "
           "name!")},
        {"a local named like a replacement", "",
         "functions { void f(imm) { } }\nintegers { imm(8); }\n" + kNop,
         e(3, "name collision, variable name is the same as replacement name!")},
        {"a replacement named like a global", "globals { int imm; }",
         "integers { imm(8); }\n" + kNop,
         e(3, "redeclaration of name!(used by variable or funcition)")},
        {"a replacement named like a function", "",
         "functions { void r() { } }\nstrings { singleQuoted r; }\n" + kNop,
         e(4, "redeclaration of name!(used by variable or funcition)")},
        {"two replacements of one name", "", "integers { imm(8); }\nindexes { imm(3); }\n" + kNop,
         e(4, "redeclaration of replacement!")},
        {"widths of zero and less", "",
         "integers {\n    imm(0);\n    signed off(-4);\n}\nindexes { i(0); }\n" + kNop,
         e(4, "width cannot be less or equal to 0!") + e(5, "width cannot be less or equal to 0!") +
             e(7, "width cannot be less or equal to 0!")},
        {"a machine-code local named like a replacement", "",
         "integers { imm(8); }\ninstructions { \"x `imm`\" = { int imm; } }\n",
         e(4, "redeclaration of name!(used by replacement)")},
    });
}

TEST(CheckerTest, Commands) {
    // Return values are allowed only in int functions, so init blocks and machine-code blocks may
    // not return one. Assignment needs a declared variable. asmLC, defaultBase and
    // currentLabelValue are writable, while passNumber and the built-in getBit are read-only. Int
    // functions, whether user-defined or built-in like getBit, cannot be used as commands. In the
    // printing case, print with two arguments and warning with none are refused, while error and
    // exit with none pass. \_ and \` are refused outside format strings.
    expectLogs({
        {"int function returning nothing", "", "functions { int f() { return; } }\n" + kNop,
         e(3, "int functions must have return value!")},
        {"void function returning a value", "", "functions { void f() { return 1; } }\n" + kNop,
         e(3, "only int functions can have return value!")},
        {"init block returning a value", "", "init_2nd_pass { return 1; }\n" + kNop,
         e(3, "only int functions can have return value!")},
        {"machine-code block returning a value", "", "instructions { \"nop\" = { return 1; } }\n",
         e(3, "only int functions can have return value!")},
        {"assigning a function", "", "functions { void f() { f = 1; } }\n" + kNop,
         e(3, "cannot assign value to anything other than variable!")},
        {"assigning an undeclared name", "", "functions { void f() { q = 1; } }\n" + kNop,
         e(3, "cannot assign value to anything other than variable!")},
        {"assigning a read-only built-in", "",
         "functions { void f() { passNumber = 1; } }\n" + kNop,
         e(3, "cannot assign value to read-only constant!")},
        {"assigning a built-in function", "", "functions { void f() { getBit = 1; } }\n" + kNop,
         e(3, "cannot assign value to read-only constant!")},
        {"the writable built-ins", "",
         "init_1st_pass { asmLC = 0; defaultBase = 16; }\n"
         "functions { void f() { asmLC += 2; currentLabelValue -= 1; } }\n" +
             kNop,
         ""},
        {"updatePrecedingLabels in an init block", "",
         "init_2nd_pass { updatePrecedingLabels(1); }\n" + kNop,
         e(3, "Not allowed to call updatePrecedingLabels in initialization blocks!")},
        {"an emit function in an init block", "", "init_1st_pass { emitNumber(1, 2); }\n" + kNop,
         e(3, "Emit functions not allowed in initialization blocks!")},
        {"emit functions with wrong argument counts", "",
         "functions {\n    void f() { emitNumber(1); }\n    void g() { emitBits(1, 2); }\n"
         "    void h() { emitNextWord(1); }\n}\n" +
             kNop,
         e(4, "invalid number of arguments!") + e(5, "invalid number of arguments!") +
             e(6, "invalid number of arguments!")},
        {"a user function with a wrong argument count", "",
         "functions {\n    void f(a, b) { }\n    void g() { f(1); }\n}\n" + kNop,
         e(5, "invalid number of arguments!")},
        {"int functions as commands", "",
         "functions {\n    int f() { return 1; }\n    void g() { f(); }\n"
         "    void h() { getBit(1, 2); }\n}\n" +
             kNop,
         e(5, "only void functions allowed in VESK commands!") +
             e(6, "only void functions allowed in VESK commands!")},
        {"calling what is no function", "globals { int v; }",
         "functions {\n    void f() { v(); }\n    void g() { nothing(); }\n"
         "    void h() { asmLC(); }\n}\n" +
             kNop,
         e(4, "invalid function name(perhaps name conflict occured)!") +
             e(5, "invalid function name(perhaps name conflict occured)!") +
             e(6, "invalid function name(perhaps name conflict occured)!")},
        {"printing commands", "",
         "functions {\n    void f() { print(\"a\", \"b\"); }\n    void g() { warning(); }\n"
         "    void h() { error(); exit(); print(1 + 2); warning(\"w\"); }\n"
         "    void i() { print(\"x\\_\"); }\n    void j() { error(\"\\`\"); }\n}\n" +
             kNop,
         e(4, "invalid number of arguments!") + e(5, "invalid number of arguments!") +
             e(7, "combination '\\_' is only allowed in format string!") +
             e(8, "combination '\\`' is only allowed in format string!")},
    });
}

TEST(CheckerTest, Expressions) {
    // currentLineNumber and passNumber are refused in globals and init blocks but allowed inside
    // functions, as are insideMacro and currentLabelValue. asmLC, errorCounter and defaultBase may
    // appear in globals. In the bit-function case, setBits is told it needs three arguments and
    // getBitAsInt two, while the line with notBit and getBitsAsInt passes. An unknown plain name
    // gets the replacement-call message, which also hints at a misspelling, and an unknown
    // function gets the invalid-name one.
    expectLogs({
        {"a line-dependent built-in in the globals block", "globals { int g = currentLineNumber; }",
         kNop, e(1, "Usage of var/const currentLineNumber is forbidden in globals/init blocks")},
        {"a line-dependent built-in in an init block", "",
         "init_1st_pass { int p; p = passNumber; }\n" + kNop,
         e(3, "Usage of var/const passNumber is forbidden in globals/init blocks")},
        {"line-dependent built-ins inside a function", "",
         "functions { int f() { return currentLineNumber + insideMacro + currentLabelValue; } }\n" +
             kNop,
         ""},
        {"built-ins that depend on no line in the globals block",
         "globals { int g = asmLC + errorCounter + defaultBase; }", kNop, ""},
        {"findPrecedingLabels in an init block", "",
         "init_2nd_pass { int p = findPrecedingLabels(); }\n" + kNop,
         e(3, "findPrecedingLabels cannot be used in initialization blocks")},
        {"a void function in an expression", "",
         "functions {\n    void f() { }\n    int g() { return f(); }\n}\n" + kNop,
         e(5, "only int functions allowed in expressions!")},
        {"a built-in void function in an expression", "",
         "functions { int g() { return emitNextWord(); } }\n" + kNop,
         e(3, "only int functions allowed in expressions!")},
        {"a variable used as a function", "", "functions { int g(x) { return x(1); } }\n" + kNop,
         e(3, "variable is trying to be used as an function!")},
        {"a built-in variable used as a function", "",
         "functions { int g() { return asmLC(1); } }\n" + kNop,
         e(3, "variable is trying to be used as an function!")},
        {"a function used as a variable", "", "functions { int g() { return g + 1; } }\n" + kNop,
         e(3, "function is trying to be used as an variable!")},
        {"a built-in function used as a variable", "",
         "functions { int g() { return getBit; } }\n" + kNop,
         e(3, "function is trying to be used as an variable!")},
        {"an unknown name", "", "functions { int g() { return nowhere; } }\n" + kNop,
         e(3,
           "replacement call 'nowhere' hasn't been declared in the format string on the left "
           "side! (or misspelled variable/function name)")},
        {"an unknown function", "", "functions { int g() { return nowhere(1); } }\n" + kNop,
         e(3, "invalid function name(perhaps name conflict occured)!")},
        {"an int function with a wrong argument count", "",
         "functions { int g(a) { return g(1, 2); } }\n" + kNop,
         e(3, "invalid number of arguments!")},
        {"bit functions with wrong argument counts", "",
         "functions {\n    int f() { return setBits(1, 2); }\n"
         "    int g() { return getBitAsInt(1); }\n"
         "    int h() { return notBit(1, 2) + getBitsAsInt(1, 2, 3); }\n}\n" +
             kNop,
         e(4, "function expects 3 arguments!") + e(5, "function expects 2 arguments!")},
        {"findPrecedingLabels with an argument", "",
         "functions { int f() { return findPrecedingLabels(1); } }\n" + kNop,
         e(3, "invalid number of arguments!")},
    });
}

// The built-ins that take replacements, used in the machine code of a format that calls them.
TEST(CheckerTest, BuiltInsThatTakeReplacements) {
    const std::string head =
        "integers { imm(8); }\nindexes { i(4); }\nstrings { singleQuoted s; }\n";  // lines 3-5
    // In the sound uses, getChar takes a literal 0 or the variable n as index. The cases below
    // refuse -1 and 1 + 1, so the first argument must be a non-negative literal or a variable.
    // lengthOf and getChar need a string replacement and isNumber an integer one, and every
    // replacement they take must be called in the format on the left. i is declared but not called
    // by "x `imm`", so using it fails just as a misspelled name does, only with a different
    // message.
    expectLogs({
        {"sound uses", "",
         head + "instructions { \"x `imm`,`s`\" = {\n"
                "    int n = lengthOf(s);\n"
                "    n = n + getChar(0, s) + getChar(n, s) + isNumber(imm);\n"
                "    if (isLabel(imm) && hasKnownValue(imm) || hasUnknownValue(imm)) emitNumber(n, "
                "8);\n"
                "} }\n",
         ""},
        {"lengthOf counts", "",
         head + "instructions { \"x `imm`,`s`\" = {\n    emitNumber(lengthOf(s, s), 8);\n} }\n",
         e(7, "function 'lengthOf' expects 1 argument!")},
        {"lengthOf of a number", "",
         head + "instructions { \"x `imm`\" = {\n    emitNumber(lengthOf(imm), 8);\n} }\n",
         e(7, "function 'lengthOf' can only receive string replacement as argument!")},
        {"lengthOf of a string the format does not call", "",
         head + "instructions { \"x `imm`\" = {\n    emitNumber(lengthOf(s), 8);\n} }\n",
         e(7, "replacement call 's' hasn't been declared in the format string on the left side!")},
        {"getChar counts", "",
         head + "instructions { \"x `s`\" = { emitNumber(getChar(s), 8); } }\n",
         e(6, "function 'getChar' expects 2 arguments!")},
        {"getChar with a negative index", "",
         head + "instructions { \"x `s`\" = { emitNumber(getChar(-1, s), 8); } }\n",
         e(6,
           "function 'getChar' can only receive non negative int or variable as first "
           "argument!")},
        {"getChar with a computed index", "",
         head + "instructions { \"x `s`\" = { emitNumber(getChar(1 + 1, s), 8); } }\n",
         e(6,
           "function 'getChar' can only receive non negative int or variable as first "
           "argument!")},
        {"getChar of a number", "",
         head + "instructions { \"x `imm`\" = { emitNumber(getChar(0, imm), 8); } }\n",
         e(6, "function 'getChar' can only receive string replacement as second argument!")},
        {"isLabel counts", "",
         head + "instructions { \"x `imm`\" = { emitNumber(isLabel(), 1); } }\n",
         e(6, "function expects 1 argument!")},
        {"isNumber of an index", "",
         head + "instructions { \"x `i`\" = { emitNumber(isNumber(i), 1); } }\n",
         e(6, "function can only receive integer replacement as argument!")},
        {"hasKnownValue counts", "",
         head + "instructions { \"x `imm`\" = { emitNumber(hasKnownValue(imm, imm), 1); } }\n",
         e(6, "invalid number of arguments!")},
        {"a replacement the format does not call", "",
         head + "instructions { \"x `imm`\" = { emitNumber(i, 4); } }\n",
         e(6, "replacement call 'i' hasn't been declared in the format string on the left side!")},
        {"a misspelled name in machine code", "",
         head + "instructions { \"x `imm`\" = { emitNumber(imn, 8); } }\n",
         e(6,
           "replacement call 'imn' hasn't been declared in the format string on the left "
           "side! (or misspelled variable/function name)")},
    });
}

TEST(CheckerTest, CurrentLabelValueAssignedInAnInitBlockIsFatal) {
    // Assigning currentLabelValue in either init block, even inside a nested if, gives a fatal
    // outcome with a message instead of a logged error. count therefore stays 0, and the fatal
    // stop is not marked as the end of the file.
    for (const char* block : {"init_1st_pass { currentLabelValue = 1; }\n",
                              "init_2nd_pass { if (1) { currentLabelValue += 1; } }\n"}) {
        const CheckOutcome outcome = checkDefinition(withSoundInit("", block + kNop));
        ASSERT_TRUE(outcome.fatal.has_value()) << block;
        EXPECT_TRUE(outcome.fatal->hasMessage);
        EXPECT_FALSE(outcome.fatal->endedAtEndOfFile);
        EXPECT_EQ(outcome.fatal->message,
                  "Variable currentLabelValue cannot be used in initialization blocks!");
        EXPECT_EQ(outcome.count, 0) << "a fatal error is not a semantic error";
    }
}

// Within lists the walk goes on after an error; elsewhere the first error ends the check.
TEST(CheckerTest, AnErrorOutsideTheListsEndsTheCheck) {
    // The globals block holds two forbidden uses of passNumber and the function holds a forbidden
    // return. Only the first is logged and escaped is set, because this error is not inside one of
    // the lists, so the walk stops there.
    const CheckOutcome outcome =
        checkDefinition(withSoundInit("globals { int g = passNumber; int h = passNumber; }",
                                      "functions { void f() { return 1; } }\n" + kNop));
    EXPECT_TRUE(outcome.escaped);
    EXPECT_EQ(outcome.log,
              e(1, "Usage of var/const passNumber is forbidden in globals/init blocks"));
}

std::string failingFunctions(int count) {
    std::string text = "functions {\n";  // line 3
    for (int i = 0; i < count; ++i) {
        text += "    void f" + std::to_string(i) + "() { return 1; }\n";  // from line 4
    }
    return text + "}\n";
}

TEST(CheckerTest, NineErrorsAreAllReportedAndTheWalkGoesOn) {
    const CheckOutcome outcome =
        checkDefinition(withSoundInit("", failingFunctions(8) + "integers { imm(0); }\n" + kNop));
    std::string expected;
    for (int line = 4; line < 12; ++line) {
        expected += e(line, "only int functions can have return value!");
    }
    expected += e(13, "width cannot be less or equal to 0!");
    EXPECT_FALSE(outcome.escaped);
    EXPECT_EQ(outcome.count, 9);
    EXPECT_EQ(outcome.log, expected);
}

TEST(CheckerTest, TheTenthErrorEndsTheCheck) {
    const CheckOutcome outcome =
        checkDefinition(withSoundInit("", failingFunctions(12) + "integers { imm(0); }\n" + kNop));
    std::string expected;
    for (int line = 4; line < 14; ++line) {
        expected += e(line, "only int functions can have return value!");
    }
    EXPECT_TRUE(outcome.escaped);
    EXPECT_EQ(outcome.count, 10);
    EXPECT_EQ(outcome.log, expected);
}

TEST(CheckerTest, TheTenthErrorInTheConsistencyChecksEndsThem) {
    const CheckOutcome outcome = checkDefinition(
        "init {\n"
        "    setAddressWidth(0);\n"
        "    setMemoryWordWidth(0);\n"
        "    setCodeAlign(0);\n"
        "    setMaxLabelLength(2);\n"
        "    setWordsPerLine(0);\n"
        "    setSeparators(\";\");\n"
        "    setMacroParameterPrefix(\";\");\n"
        "}\n"
        "instructions { \"nop\" = 0 }\n");
    EXPECT_TRUE(outcome.escaped);
    EXPECT_EQ(outcome.count, 10);
    EXPECT_EQ(outcome.log,
              e(2, "address width cannot be lesser or equal to 0!") +
                  e(3, "memory word width cannot be lesser or equal to 0!") +
                  e(4, "code alignment cannot be lesser or equal to 0!") +
                  e(5, "max lable length must be between 4 and 32!") +
                  e(6, "words per line are out of format (should be between 1 and 32)!") +
                  e(7, "comment sign is equal to one of the separator signs!") +
                  e(8, "macro prefix sign is equal to one of separator signs!") +
                  e(1, "address width is not set!") + e(1, "code align is not set!") +
                  e(1, "memory word width is not set!"));
}

TEST(CheckerTest, NamesInExpressionsAreResolved) {
    // Checks what each name in f's return resolved to, using parameter p, global g, asmLC, getBit
    // and a recursive call to f. It then checks the replacement used in the machine code.
    const CheckOutcome outcome = checkDefinition(
        withSoundInit("globals { int g; }",
                      "functions { int f(p) { return p + g + asmLC + getBit(p, 0) + f(p); } }\n"
                      "integers { imm(8); }\n"
                      "instructions { \"x `imm`\" = { emitNumber(imm, 8); } }\n"));
    ASSERT_EQ(outcome.syntaxLog, "");
    ASSERT_EQ(outcome.log, "");
    const Function& f = *outcome.tree->functions()->functions().at(0);
    // dynamic_cast with ASSERT_NE makes the test fail cleanly if the first command of f is not a
    // return.
    const auto* ret = dynamic_cast<const ReturnCommand*>(f.commands().at(0).get());
    ASSERT_NE(ret, nullptr);
    // ((((p + g) + asmLC) + getBit(p, 0)) + f(p))
    std::vector<const Atom*> atoms;
    const Expression* sum = ret->expression();
    // The sum groups left to right, so the tree leans left. Each pass takes the right operand as
    // the next atom from the end and steps into the left operand, until a leaf remains, which is
    // p.
    while (sum->operandCount() == 2) {
        atoms.insert(atoms.begin(), dynamic_cast<const Atom*>(sum->operand(1)));
        sum = sum->operand(0);
    }
    atoms.insert(atoms.begin(), dynamic_cast<const Atom*>(sum));
    ASSERT_EQ(atoms.size(), 5u);
    // p resolves to f's parameter and g to the global declaration, both compared by pointer. The
    // built-ins are identified only by the kindName of their declarations, and f resolves to
    // itself.
    EXPECT_EQ(atoms[0]->resolution(), Atom::Resolution::Variable);
    EXPECT_EQ(atoms[0]->declaration(), f.parameters().at(0).get());
    EXPECT_EQ(atoms[1]->resolution(), Atom::Resolution::Variable);
    EXPECT_EQ(atoms[1]->declaration(), outcome.tree->globals()->variables().at(0).get());
    EXPECT_EQ(atoms[2]->resolution(), Atom::Resolution::BuiltInVariable);
    EXPECT_EQ(atoms[2]->declaration()->kindName(), "Built in Variable");
    EXPECT_EQ(atoms[3]->resolution(), Atom::Resolution::BuiltInFunction);
    EXPECT_EQ(atoms[3]->declaration()->kindName(), "Built in Function");
    EXPECT_EQ(atoms[4]->resolution(), Atom::Resolution::Function);
    EXPECT_EQ(atoms[4]->declaration(), &f);

    const Instruction& x = *outcome.tree->instructions()->instructions().at(0);
    // The instruction's first machine-code piece is its VESK block, whose first command is the
    // emitNumber call. That call's argument imm resolves to the integers entry as a replacement,
    // not to a variable.
    const VeskBlock* block = x.machineCode()->pieces().at(0)->veskBlock();
    const auto* call = dynamic_cast<const FunctionCall*>(block->commands().at(0).get());
    const auto* imm = dynamic_cast<const Atom*>(call->arguments().at(0).get());
    EXPECT_EQ(imm->resolution(), Atom::Resolution::Replacement);
    EXPECT_EQ(imm->replacement(), outcome.tree->integers()->replacements().at(0).get());
}

}  // namespace
