/*
 * Checks that OperandExpression evaluates operand text against a FakeEnvironment. The test checks
 * the value, whether it is known, where reading stopped, and the error message, offset and
 * reporting flag. evaluate() copies the syntax's function spellings into the fake in declaration
 * order, so the index passed to callFunction maps back to a spelling. It then reads from position
 * 0. Each case builds a fresh FakeEnvironment, so recorded calls and changed settings do not carry
 * over. The last tests cover readEscape, ExpressionError::text and building an ExpressionSyntax
 * from a ProcessorSyntax.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ProcessorSyntax.h"
#include "translation/OperandExpression.h"

using namespace valtoris;

namespace {

// Labels and constants by name, a few names that stand for something else, the functions of a
// RISC-V or 8-bit definition, and a record of the calls made.
class FakeEnvironment : public ExpressionEnvironment {
public:
    // Names answered as Known. FFH and LOWER check that text looking like a suffixed number or a
    // function name is read as a name. .L3, $L5 and 00101$ rely on the name characters and
    // local-label suffix set in riscvSyntax().
    std::map<std::string, long long> known = {
        {"SIZE", 64},  {"START", 0x100}, {"END", 0x1a4}, {"TABLE", 0x1234}, {".L3", 0x40},
        {"$L5", 0x44}, {"00101$", 0x48}, {"FFH", 7},     {"LOWER", 3},      {"X", 5}};
    // A name here makes the whole expression unknown rather than failing.
    std::set<std::string> forward = {"LATER"};
    // Register names are refused with a message. The test expects that refusal to have
    // alwaysReported false.
    std::set<std::string> registers = {"SP", "A0"};
    // Macro names are answered Misused. The test expects that error to have alwaysReported true.
    std::set<std::string> macros = {"MAC"};
    // Returned by defaultBase(). Setting it to 0 makes unmarked numbers an error, and 16 makes
    // them hexadecimal.
    int base = 10;
    // 0x200 is 512, the value that ".", "$" and "*" yield in the location-counter cases.
    long long counter = 0x200;
    // When false, locationCounter still writes the value but answers NotYetKnown.
    bool counterKnown = true;
    // One entry per callFunction call. The unknown-value test requires this to stay empty.
    std::vector<std::string> calls;
    // Filled by evaluate() in the order of syntax.functions. callFunction indexes it with at(),
    // which throws if an index falls outside the list.
    std::vector<std::string> functionNames;

    // The sets are checked in a fixed order: known, then forward, registers and macros, else
    // Undefined. A name in several sets gets the first match. The message is only written for
    // Refused and Misused.
    Lookup name(std::string_view name, BinaryNumber& value, std::string& message) override {
        const std::string text(name);
        if (const auto found = known.find(text); found != known.end()) {
            value = BinaryNumber::fromInt(found->second);
            return Lookup::Known;
        }
        if (forward.count(text) != 0) {
            return Lookup::NotYetKnown;
        }
        if (registers.count(text) != 0) {
            message = "The label used in instruction/directive cannot be equal to register name '" +
                      text + "'";
            return Lookup::Refused;
        }
        if (macros.count(text) != 0) {
            message = "Illegal label " + text + " is used. Label cannot be name of a macro";
            return Lookup::Misused;
        }
        return Lookup::Undefined;
    }
    Lookup locationCounter(BinaryNumber& value) override {
        value = BinaryNumber::fromInt(counter);
        return counterKnown ? Lookup::Known : Lookup::NotYetKnown;
    }
    // Branches on the spelling at the given index. A spelling with no branch leaves result
    // untouched and reports success. Returning false with a message is how a function signals an
    // error.
    bool callFunction(std::size_t index, const BinaryNumber* arguments, std::size_t count,
                      BinaryNumber& result, std::string& message) override {
        const std::string& function = functionNames.at(index);
        calls.push_back(function);
        const BinaryNumber& v = arguments[0];
        // Adding 2048 before the 12-bit shift rounds, so that %hi*4096 plus the signed %lo gives
        // the value back. Example: 0x12345800 plus 0x800 is 0x12346000, and shifted right by 12
        // that is 74566.
        if (function == "%hi") {
            result = (v + BinaryNumber::fromInt(2048)).shiftRightArithmetic(12) &
                     BinaryNumber::fromInt(0xfffff);
        } else if (function == "%lo") {
            // Takes the low 12 bits and sign-extends them. For 0x12345800 the low bits are 2048,
            // which is above 2047, so the result is 2048 minus 4096, which is -2048.
            BinaryNumber low = v & BinaryNumber::fromInt(4095);
            if (BinaryNumber::compare(low, BinaryNumber::fromInt(2047)) > 0) {
                low = low - BinaryNumber::fromInt(4096);
            }
            result = low;
        } else if (function == "LOW" || function == "<") {
            result = v & BinaryNumber::fromInt(255);
        } else if (function == "HIGH" || function == ">") {
            result = v.shiftRightArithmetic(8) & BinaryNumber::fromInt(255);
        } else if (function == "MAX") {
            result = BinaryNumber::compare(v, arguments[count - 1]) > 0 ? v : arguments[count - 1];
        } else if (function == "EVEN") {
            if (v.bitAt(0)) {
                message = "EVEN needs an even number";
                return false;
            }
            result = v;
        }
        return true;
    }
    int defaultBase() const override { return base; }
};

// Markers and functions for a RISC-V style operand. The '$' local-label suffix lets 00101$ start
// with digits and still be a name. Each function is listed with its argument count, and the list
// order fixes the indices callFunction receives.
ExpressionSyntax riscvSyntax() {
    ExpressionSyntax syntax;
    syntax.binaryMarkers = {"0b", "0B"};
    syntax.hexadecimalMarkers = {"0x", "0X"};
    syntax.locationCounter = ".";
    syntax.nameCharacters = ".$";
    syntax.localLabelSuffix = '$';
    syntax.functions = {{"%hi", 1}, {"%lo", 1}, {"LOW", 1}, {"HIGH", 1},
                        {"<", 1},   {">", 1},   {"MAX", 2}, {"EVEN", 1}};
    return syntax;
}

// The return flag of evaluate, plus the value and error it fills.
struct Outcome {
    bool ok = false;
    ExpressionValue value;
    ExpressionError error;
};

// functionNames is rebuilt on every call, so the same environment can be reused with a different
// syntax.
Outcome evaluate(const ExpressionSyntax& syntax, FakeEnvironment& environment,
                 const std::string& text) {
    environment.functionNames.clear();
    for (const ExpressionFunction& function : syntax.functions) {
        environment.functionNames.push_back(function.spelling);
    }
    Outcome outcome;
    outcome.ok =
        OperandExpression(syntax).evaluate(text, 0, environment, outcome.value, outcome.error);
    return outcome;
}

struct ValueCase {
    const char* text;
    const char* value;  // decimal
};

// Each case must succeed and be known. end must equal the text length, which proves the whole text
// was read.
void expectValues(const ExpressionSyntax& syntax, const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(syntax, environment, c.text);
        ASSERT_TRUE(outcome.ok) << c.text << ": " << outcome.error.message;
        EXPECT_TRUE(outcome.value.known) << c.text;
        EXPECT_EQ(outcome.value.value.toDecimal(), c.value) << c.text;
        EXPECT_EQ(outcome.value.end, std::string(c.text).size()) << c.text;
    }
}

// Worked precedence examples. 1<<2+1 is 1<<3, which is 8. In 1|2^3&4, 3&4 is 0, 2^0 is 2 and 1|2
// is 3. In 6&3^1|8, the steps are 2, then 3, then 11.
TEST(OperandExpression, OperatorsFollowCPrecedenceAndGroupToTheLeft) {
    expectValues(riscvSyntax(), {{"1+2*3", "7"},      {"(1+2)*3", "9"},
                                 {"10-4-3", "3"},     {"100/10/5", "2"},
                                 {"2*3%4", "2"},      {"1<<2+1", "8"},
                                 {"256>>2>>1", "32"}, {"1|2^3&4", "3"},
                                 {"6&3^1|8", "11"},   {"1+2==3", "1"},
                                 {"3>2==1", "1"},     {"1<2!=0", "1"},
                                 {"2<=2", "1"},       {"3>=4", "0"},
                                 {"5&&0||1", "1"},    {"0||0&&1", "0"},
                                 {"-2*-3", "6"},      {"~0", "-1"},
                                 {"!0", "1"},         {"!5", "0"},
                                 {"- -8", "8"},       {"+5", "5"},
                                 {"~~7", "7"},        {"!!3", "1"},
                                 {"-(3-5)", "2"},     {"2 * ( 3 + 4 )", "14"},
                                 {"SIZE*4+1", "257"}, {"END-START", "164"},
                                 {"0x10+0b11", "19"}, {"4*5+1", "21"}});
}

// Division truncates toward zero and the remainder takes the dividend's sign: -7%2 is -1 and 7%-2
// is 1. A right shift is arithmetic, so a huge count gives -1 or 0. Sums pass 64 bits without
// wrapping.
TEST(OperandExpression, ValuesAreUnboundedWithTheEnginesDivisionAndShifts) {
    expectValues(riscvSyntax(), {{"7/2", "3"},
                                 {"-7/2", "-3"},
                                 {"7/-2", "-3"},
                                 {"-7%2", "-1"},
                                 {"7%-2", "1"},
                                 {"-8>>1", "-4"},
                                 {"-8>>100", "-1"},
                                 {"8>>100", "0"},
                                 {"1>>0x100000000", "0"},
                                 {"-1<0", "1"},
                                 {"0<-1", "0"},
                                 {"0-8", "-8"},
                                 {"0x7fffffffffffffff+1", "9223372036854775808"},
                                 {"-0x8000000000000000-1", "-9223372036854775809"},
                                 {"1<<100", "1267650600228229401496703205376"},
                                 {"(1<<64)*(1<<64)", "340282366920938463463374607431768211456"},
                                 {"(1<<100)/(1<<98)", "4"},
                                 {"((1<<70)+5)%(1<<70)", "5"},
                                 {"~(1<<80)&(1<<80)", "0"}});
}

// Reading stops at the first character that cannot continue the expression, and end points there.
// Blanks before a stopper stay unread, so "1 , 2" ends at 1 and "SIZE * 4 \n" ends at 8.
TEST(OperandExpression, TheExpressionEndsWhereTheFormatGoesOn) {
    struct EndCase {
        const char* text;
        const char* value;
        std::size_t end;
    };
    const EndCase cases[] = {
        {"4*2(sp)", "8", 3},            // the base register of a load follows
        {"(4*2)(sp)", "8", 5},          // a parenthesised offset, then the base register
        {"%lo(TABLE)(a5)", "564", 10},  // a function call, then the base register
        {"5)", "5", 1},                 // a ')' the expression did not open: (ix+5)
        {"5*2),y", "10", 3},            // 6502 (zp),y with an expression inside
        {"1 , 2", "1", 1},              // a separator, with the blanks left for it
        {"SIZE * 4 \n", "256", 8},      // the end of the operands
        {"3=4", "3", 1},                // '=' alone is no operator
        {"3!4", "3", 1},                // nor '!' alone
        {"LOWER(sp)", "3", 5},          // a name that starts like a function is a name
    };
    for (const EndCase& c : cases) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(riscvSyntax(), environment, c.text);
        ASSERT_TRUE(outcome.ok) << c.text << ": " << outcome.error.message;
        EXPECT_EQ(outcome.value.value.toDecimal(), c.value) << c.text;
        EXPECT_EQ(outcome.value.end, c.end) << c.text;
    }
}

// Position 13 is the blank after the second comma. Leading blanks are skipped, and end is
// field.size()-2, the blank before the newline.
TEST(OperandExpression, ReadingStartsAtThePositionAndSkipsBlanks) {
    FakeEnvironment environment;
    ExpressionValue value;
    ExpressionError error;
    const std::string field = " addi a0, a0, SIZE*4+1 \n";
    ASSERT_TRUE(OperandExpression(riscvSyntax()).evaluate(field, 13, environment, value, error));
    EXPECT_EQ(value.value.toDecimal(), "257");
    EXPECT_EQ(value.end, field.size() - 2);
}

// With '$' as both counter and hex prefix, "$" alone is 512 and "$10" is 16, so "$-$10" gives 496.
TEST(OperandExpression, NumbersFollowTheDefinitionsMarkersAndDefaultBase) {
    ExpressionSyntax dollar;
    dollar.binaryMarkers = {"%"};
    dollar.hexadecimalMarkers = {"0x", "$"};
    dollar.locationCounter = "$";
    expectValues(dollar, {{"$FF", "255"},
                          {"%1010", "10"},
                          {"$+2", "514"},
                          {"$", "512"},
                          {"$-$10", "496"},
                          {"0x10*$2", "32"}});

    // `$` as the hexadecimal prefix and a name character: a digit after it makes a number.
    ExpressionSyntax both = dollar;
    // Here '$' is a hex prefix and a name character. A digit after it gives a number ($1F is 31)
    // and a letter gives a name ($L5 is 68, and $L5-$40 is 68-64, or 4).
    both.locationCounter = ".";
    both.nameCharacters = "$";
    expectValues(both, {{"$L5", "68"}, {"$1F", "31"}, {"$L5-$40", "4"}});

    // A leading zero means octal only when octalLeadingZero is set. The plain RISC-V syntax reads
    // 010 as ten.
    ExpressionSyntax octal = riscvSyntax();
    octal.octalLeadingZero = true;
    expectValues(octal, {{"010", "8"}, {"0", "0"}, {"0777", "511"}, {"0x10", "16"}, {"10", "10"}});
    expectValues(riscvSyntax(), {{"010", "10"}});

    // With suffix markers, "1BH" is hex 0x1B, or 27: the B is taken as a digit because H follows.
    // "FFH" starts with a letter, so it resolves as a name to 7.
    ExpressionSyntax suffix;
    suffix.markersArePrefixes = false;
    suffix.binaryMarkers = {"B"};
    suffix.decimalMarkers = {"D"};
    suffix.hexadecimalMarkers = {"H"};
    expectValues(suffix, {{"0FFH", "255"},
                          {"101B", "5"},
                          {"1BH", "27"},
                          {"12D", "12"},
                          {"12", "12"},
                          {"FFH", "7"},
                          {"0FFH+1", "256"}});

    // Suffix markers may be longer than one character.
    ExpressionSyntax hashSuffix;
    hashSuffix.markersArePrefixes = false;
    hashSuffix.binaryMarkers = {"#B"};
    hashSuffix.hexadecimalMarkers = {"#H"};
    expectValues(hashSuffix, {{"FF#H", "255"}, {"11#B*2", "6"}});
}

// With no default base, the message names a prefix or a suffix according to markersArePrefixes.
// The offset 0 is the first unmarked number.
TEST(OperandExpression, UnmarkedNumbersNeedADefaultBase) {
    for (const bool prefixes : {true, false}) {
        ExpressionSyntax syntax = riscvSyntax();
        syntax.markersArePrefixes = prefixes;
        FakeEnvironment environment;
        environment.base = 0;
        const Outcome outcome = evaluate(syntax, environment, "2+12");
        ASSERT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error.message,
                  prefixes ? "Missing mandatory base prefix in front of the number."
                           : "Missing mandatory base sufix after the number.");
        EXPECT_EQ(outcome.error.offset, 0u);
    }
    FakeEnvironment hexadecimal;
    hexadecimal.base = 16;
    EXPECT_EQ(evaluate(riscvSyntax(), hexadecimal, "1F+1").value.value.toDecimal(), "32");
}

// Under the definition's own escapes, '\41' gives 65, meaning the digits are read as hexadecimal
// 0x41. cEscapes switches to octal (\101 is 65) and \x. characterQuotes adds the double quote.
TEST(OperandExpression, CharacterConstantsTakeTheEscapesOfTheDefinition) {
    expectValues(riscvSyntax(), {{"'a'", "97"},
                                 {"'A'+1", "66"},
                                 {"'\\n'", "10"},
                                 {"'\\\\'", "92"},
                                 {"'\\''", "39"},
                                 {"'\\41'", "65"},
                                 {"'\\0'", "0"},
                                 {"' '", "32"},
                                 {"'\"'", "34"}});
    ExpressionSyntax c = riscvSyntax();
    c.cEscapes = true;
    c.characterQuotes = "'\"";
    expectValues(c, {{"'\\101'", "65"},
                     {"'\\x41'", "65"},
                     {"'\\t'", "9"},
                     {"'\\0'", "0"},
                     {"'\\377'", "255"},
                     {"'\\?'", "63"},
                     {"\"a\"", "97"}});
}

// singleName holds only for a lone name. usesNames holds for any name in the expression. A
// parenthesised number sets neither.
TEST(OperandExpression, NamesResolveThroughTheEnvironment) {
    ExpressionSyntax syntax = riscvSyntax();
    FakeEnvironment environment;
    Outcome label = evaluate(syntax, environment, "TABLE");
    ASSERT_TRUE(label.ok);
    EXPECT_TRUE(label.value.singleName);
    EXPECT_TRUE(label.value.usesNames);
    EXPECT_EQ(label.value.value.toDecimal(), "4660");

    Outcome offset = evaluate(syntax, environment, "TABLE+3");
    EXPECT_FALSE(offset.value.singleName);
    EXPECT_TRUE(offset.value.usesNames);

    Outcome number = evaluate(syntax, environment, "(3)");
    EXPECT_FALSE(number.value.usesNames);
    EXPECT_FALSE(number.value.singleName);

    // Compiler-style names: gcc's .L3 and $L5, sdcc's local 00101$; `.` alone is the counter.
    expectValues(syntax, {{".L3", "64"},
                          {"$L5+4", "72"},
                          {"00101$", "72"},
                          {".", "512"},
                          {".+4", "516"},
                          {".L3-.", "-448"}});

    // With '*' as the counter, "2**" is 2 times 512, or 1024, and "*-2*2" is 512 minus 4, or 508.
    ExpressionSyntax star;
    star.locationCounter = "*";
    expectValues(star, {{"*+2", "514"}, {"*-2*2", "508"}, {"2**", "1024"}});
}

// An unknown operand makes the result unknown with a zero value. No function is called, even when
// another argument is known. Multiplying by zero does not make the result known.
TEST(OperandExpression, UnknownValuesPropagateWithoutComputing) {
    ExpressionSyntax syntax = riscvSyntax();
    for (const char* text : {"LATER", "LATER+1", "-LATER", "%hi(LATER+4)", "1/LATER", "LATER<<2",
                             "(LATER)*0", "MAX(1,LATER)"}) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(syntax, environment, text);
        ASSERT_TRUE(outcome.ok) << text << ": " << outcome.error.message;
        EXPECT_FALSE(outcome.value.known) << text;
        EXPECT_TRUE(outcome.value.value.isZero()) << text;
        EXPECT_TRUE(environment.calls.empty()) << text << ": a function ran on an unknown value";
    }
    FakeEnvironment environment;
    environment.counterKnown = false;
    EXPECT_FALSE(evaluate(syntax, environment, ".+4").value.known);
}

// %hi(%lo(4095)+1) works out as follows: %lo(4095) is -1, plus 1 gives 0, and %hi(0) is 2048
// shifted right by 12, which is 0.
TEST(OperandExpression, FunctionsAreCalledWithTheirArguments) {
    expectValues(riscvSyntax(), {{"%hi(TABLE+4)", "1"},
                                 {"%hi(0x12345800)", "74566"},
                                 {"%lo(0x12345800)", "-2048"},
                                 {"LOW(TABLE+3)", "55"},
                                 {"HIGH(TABLE)", "18"},
                                 {"<TABLE", "52"},
                                 {">TABLE", "18"},
                                 {"<TABLE+1", "53"},
                                 {"<(TABLE+0x100)", "52"},
                                 {"MAX(3, SIZE)", "64"},
                                 {"MAX( 1+1 , -5 )", "2"},
                                 {"%hi(%lo(4095)+1)", "0"}});

    ExpressionSyntax folded = riscvSyntax();
    // With ignoreCase, the spelling %hi is matched against %HI.
    folded.ignoreCase = true;
    FakeEnvironment environment;
    // The definition's spellings are folded as the line is: %hi matches %HI.
    const Outcome outcome = evaluate(folded, environment, "%HI(TABLE)");
    ASSERT_TRUE(outcome.ok) << outcome.error.message;
    EXPECT_EQ(outcome.value.value.toDecimal(), "1");
}

// always is compared with ExpressionError::alwaysReported.
struct ErrorCase {
    const char* text;
    const char* message;
    std::size_t offset;
    bool always;
};

// Offsets point at the failing token. For a missing ')', that is the end of the text or the
// stopping comma, not the blank before it. For division by zero or a bad shift, it is the
// operator. Division by zero is caught even when the dividend is unknown.
TEST(OperandExpression, EachErrorHasOneMessageAndItsColumn) {
    const std::string deep = std::string(65, '(') + "1" + std::string(65, ')');
    const std::string signs = std::string(70, '-') + "1";
    const std::string longLiteral = "0x" + std::string(1100, 'f');
    const ErrorCase cases[] = {
        {"4+", "A number, a name or '(' is expected in the expression.", 2, false},
        {"", "A number, a name or '(' is expected in the expression.", 0, false},
        {"*3", "A number, a name or '(' is expected in the expression.", 0, false},
        {"(1+2", "')' is missing in the expression.", 4, false},
        {"(1+2 , 3)", "')' is missing in the expression.", 5, false},
        {"MAX(1,2", "')' is missing in the expression.", 7, false},
        {"1/0", "Division by zero in the expression.", 1, false},
        {"SIZE % (2-2)", "Division by zero in the expression.", 5, false},
        {"LATER/0", "Division by zero in the expression.", 5, false},
        {"1<<-1", "Shift count out of range in the expression.", 1, false},
        {"1>>-1", "Shift count out of range in the expression.", 1, false},
        {"1<<5000", "Shift count out of range in the expression.", 1, false},
        {"(1<<4000)*(1<<4000)", "The value of the expression is too large.", 9, false},
        {"NOWHERE+1", "Undefined name 'NOWHERE' in the expression.", 0, true},
        {"1+SP", "The label used in instruction/directive cannot be equal to register name 'SP'", 2,
         false},
        {"MAC", "Illegal label MAC is used. Label cannot be name of a macro", 0, true},
        {"12AB", "Illegal character (not 0-9) is found in decimal number.", 0, false},
        {"1+0b102", "Illegal character (not 0 or 1) is found in binary number.", 2, false},
        {"0x+1", "The base marker is not followed by a number.", 0, false},
        {"0xfg", "Illegal character (not 0-9, A-F, a-f) is found in hexadecimal number.", 0, false},
        {"''", "A character constant must hold exactly one character.", 0, false},
        {"'ab'", "A character constant must hold exactly one character.", 0, false},
        {"'a", "The character constant is not closed.", 0, false},
        {"1+'\\q'", "Unknown escape sequence after '\\'.", 3, false},
        {"MAX(1)", "The function 'MAX' takes 2 arguments, not 1.", 0, false},
        {"%hi(1,2)", "The function '%hi' takes 1 argument, not 2.", 0, false},
        {"EVEN(3)", "EVEN needs an even number", 0, false},
    };
    for (const ErrorCase& c : cases) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(riscvSyntax(), environment, c.text);
        ASSERT_FALSE(outcome.ok) << c.text;
        EXPECT_EQ(outcome.error.message, c.message) << c.text;
        EXPECT_EQ(outcome.error.offset, c.offset) << c.text;
        EXPECT_EQ(outcome.error.alwaysReported, c.always) << c.text;
    }
    // Sixty-five parentheses and seventy unary minus signs both fail at offset 64. Signs therefore
    // count toward the same nesting limit as parentheses.
    for (const std::string& text : {deep, signs}) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(riscvSyntax(), environment, text);
        ASSERT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error.message, "The expression is nested too deeply.");
        EXPECT_EQ(outcome.error.offset, 64u);
    }
    // 1100 hexadecimal digits make a value too large to hold, while 1<<4000 is accepted on its
    // own.
    FakeEnvironment environment;
    const Outcome literal = evaluate(riscvSyntax(), environment, longLiteral);
    ASSERT_FALSE(literal.ok);
    EXPECT_EQ(literal.error.message, "The value of the expression is too large.");

    // Sixty-four levels are allowed.
    const std::string allowed = std::string(64, '(') + "1" + std::string(64, ')');
    EXPECT_TRUE(evaluate(riscvSyntax(), environment, allowed).ok);
}

// Escape errors point at the backslash, offset 1. In '\1234', three octal digits make one
// character and the '4' left over is a second character.
TEST(OperandExpression, CEscapeErrors) {
    ExpressionSyntax c = riscvSyntax();
    c.cEscapes = true;
    const ErrorCase cases[] = {
        {"'\\x'", "'\\x' must be followed by hexadecimal digits.", 1, false},
        {"'\\x100'", "The value of the escape is larger than 255.", 1, false},
        {"'\\777'", "The value of the escape is larger than 255.", 1, false},
        {"'\\q'", "Unknown escape sequence after '\\'.", 1, false},
        {"'\\1234'", "A character constant must hold exactly one character.", 0, false},
    };
    for (const ErrorCase& e : cases) {
        FakeEnvironment environment;
        const Outcome outcome = evaluate(c, environment, e.text);
        ASSERT_FALSE(outcome.ok) << e.text;
        EXPECT_EQ(outcome.error.message, e.message) << e.text;
        EXPECT_EQ(outcome.error.offset, e.offset) << e.text;
    }
}

// text() drops a trailing period and newline from the message before appending the column.
TEST(OperandExpression, TheMessageCarriesTheColumnOfTheProgramLine) {
    ExpressionError error;
    error.message = "Division by zero in the expression.";
    EXPECT_EQ(error.text(17), "Division by zero in the expression (column 17).");
    error.message = "EVEN needs an even number.\n";
    EXPECT_EQ(error.text(3), "EVEN needs an even number (column 3).");
}

// readEscape returns null on success, writes the code and moves at past the escape. With the C
// set, \12 is octal 10.
TEST(OperandExpression, EscapesReadForStringsAsWell) {
    // The string recogniser reads gcc's "ab\000" and "\x41" through the same function.
    const std::string text = "\\000\\x41\\t\\12";
    std::size_t at = 0;
    std::vector<int> codes;
    while (at < text.size()) {
        int code = -1;
        ASSERT_EQ(readEscape(text, at, true, code), nullptr) << at;
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 0x41, 9, 10}));

    at = 0;
    int code = -1;
    ASSERT_EQ(readEscape("\\12", at, false, code), nullptr);
    EXPECT_EQ(code, 0x12);  // the engine's own set reads two hexadecimal digits
    EXPECT_EQ(at, 3u);
}

// Default settings give prefix markers but no binary markers. Clearing defaultMarkers makes the
// listed markers and the case setting carry over, and choosing suffixes turns prefixes off.
TEST(OperandExpression, SyntaxOfALoadedDefinition) {
    ProcessorSyntax settings;
    EXPECT_TRUE(ExpressionSyntax::of(settings).markersArePrefixes);
    EXPECT_TRUE(ExpressionSyntax::of(settings).binaryMarkers.empty())
        << "the built-in default markers are not read, as in the integer recogniser";

    settings.defaultMarkers = false;
    settings.markersArePrefixes = true;
    settings.hexadecimalMarkers = {"0x", "$"};
    settings.ignoreCase = true;
    const ExpressionSyntax prefixes = ExpressionSyntax::of(settings);
    EXPECT_TRUE(prefixes.markersArePrefixes);
    EXPECT_EQ(prefixes.hexadecimalMarkers, (std::vector<std::string>{"0x", "$"}));
    EXPECT_TRUE(prefixes.ignoreCase);

    settings.markersArePrefixes = false;
    settings.markersAreSuffixes = true;
    EXPECT_FALSE(ExpressionSyntax::of(settings).markersArePrefixes);
}

}  // namespace
