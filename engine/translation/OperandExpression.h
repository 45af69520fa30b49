#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class ProcessorSyntax;

// A function that operand expressions may call, under the spelling the definition gives it
// (`%hi`, `LOW`, `<`). The function itself is VESK code that the environment runs.
struct ExpressionFunction {
    std::string spelling;
    std::size_t parameters = 1;
};

// How the operand expressions of one definition are written: its number markers, the names
// it allows, its location counter and functions, and the limits that keep any input cheap.
struct ExpressionSyntax {
    // Most parameters a function may take; the arguments of a call are kept on the stack.
    static constexpr std::size_t kMaxFunctionParameters = 8;

    // Base markers, as the integer recogniser reads them.
    bool markersArePrefixes = true;
    std::vector<std::string> binaryMarkers;
    std::vector<std::string> decimalMarkers;
    std::vector<std::string> hexadecimalMarkers;
    // The line is folded to upper case before it is read: spellings are folded to match.
    bool ignoreCase = false;
    // `010` is 8, as GNU as, z80asm and as31 read it.
    bool octalLeadingZero = false;
    // C escapes in character constants (\t, \NNN, \xHH) instead of the engine's \HH set.
    bool cEscapes = false;
    // The quotes that open a character constant.
    std::string characterQuotes = "'";
    // The name of the location counter (`.`, `$`, `*`); empty: it has none.
    std::string locationCounter;
    // Characters allowed in names besides letters, digits and '_', at the start and inside
    // (`.` and `$` for `.L3` and `$L5`).
    std::string nameCharacters;
    // sdcc's local labels: digits followed by this character (`00101$`); '\0': none.
    char localLabelSuffix = '\0';
    std::vector<ExpressionFunction> functions;
    // Parentheses, function calls and unary operators nested deeper than this are refused.
    int maxDepth = 64;
    // No value, literal or intermediate, may be longer (multiplication is quadratic in it).
    std::size_t maxValueBits = 4096;

    // The markers and case rule of a loaded definition; everything else at its default. A
    // definition that set no marker reads numbers as prefix mode with no markers at all.
    static ExpressionSyntax of(const ProcessorSyntax& settings);
};

// What an expression's names and functions mean: the caller's labels, constants, location
// counter and VESK functions. Lookups may be made while the matcher only probes a format, so
// they report nothing themselves.
class ExpressionEnvironment {
public:
    enum class Lookup {
        Known,
        NotYetKnown,  // a forward reference in the first pass: resolved in the second
        Undefined,    // no such name, and none will come: reported whatever the call
        Refused,      // a name that may not stand here; `message` says why
        Misused       // as Refused, but reported whatever the call (a macro's name)
    };

    virtual ~ExpressionEnvironment() = default;

    // The value of a label or constant named `name` (as the line has it, folded if the
    // definition ignores case).
    virtual Lookup name(std::string_view name, BinaryNumber& value, std::string& message) = 0;
    // The address of the line's first word.
    virtual Lookup locationCounter(BinaryNumber& value) = 0;
    // Runs function `index` of the syntax on known arguments. False, with the function's own
    // message, when the function refuses them.
    virtual bool callFunction(std::size_t index, const BinaryNumber* arguments, std::size_t count,
                              BinaryNumber& result, std::string& message) = 0;
    // The base of numbers written without a marker: 2, 10 or 16, or 0 when a marker is
    // required (the built-in `defaultBase`, which VESK code may change between lines).
    virtual int defaultBase() const = 0;
};

// The outcome of reading one expression.
struct ExpressionValue {
    BinaryNumber value;       // 0 while not known
    bool known = true;        // false when a name is not yet known; nothing was computed then
    bool usesNames = false;   // a name or the location counter occurs: the value is an address
    bool singleName = false;  // the expression is one name alone, as a label operand is
    std::size_t end = 0;      // one past its last character
};

// Why an expression was refused, and where: an offset into the text that was read.
struct ExpressionError {
    std::string message;  // without the column
    std::size_t offset = 0;
    // Reported whatever the call (an undefined or misused name), as the integer recogniser
    // reports such labels.
    bool alwaysReported = false;

    // The message as the line reports it, with the 1-based column of the program line.
    std::string text(std::size_t column) const;
};

// The message for the first character of `digits` that is no digit of `base` (2, 8, 10 or
// 16), or null when all are. Program literals of every kind are checked with it.
const char* illegalDigitMessage(std::string_view digits, int base);

// The value of a hexadecimal digit character.
int hexDigitValue(char c);

// Reads an escape pair at `at` (the backslash) of a character constant or string, moving `at`
// past it. The engine's set: \n \r \\ \" \' \0 and \HH (two hexadecimal digits); with C
// escapes: \a \b \f \n \r \t \v \\ \' \" \?, \NNN (octal, one to three digits) and \xH...
// Returns null and sets `code` (0..255), or returns the message of the failure.
const char* readEscape(std::string_view text, std::size_t& at, bool cEscapes, int& code);

// The evaluator of operand expressions: reads an expression from a position of an operand
// text and computes its value at once. There is no tree: every operand is read anew on each
// line and in each pass, and a plain number or name costs one token, as the integer
// recogniser's literal does.
//
// Grammar, C precedence from lowest to highest, binary operators left-associative:
//   ||   &&   |   ^   &   == !=   < <= > >=   << >>   + -   * / %
//   unary - + ~ !   then a primary: a number, a character constant, a name, the location
//   counter, a parenthesised expression, or a function call spelling(arguments).
// The expression ends at the first character that cannot continue it: a ')' it did not open,
// a separator, a '(' after an operand (so `4*2(sp)` reads `4*2`), the end of the operands.
class OperandExpression {
public:
    explicit OperandExpression(ExpressionSyntax syntax);

    // Reads the expression that starts at `start` of `text` (blanks before it are skipped).
    // True with the value; false with the error.
    bool evaluate(std::string_view text, std::size_t start, ExpressionEnvironment& environment,
                  ExpressionValue& result, ExpressionError& error) const;

    const ExpressionSyntax& syntax() const { return m_syntax; }

private:
    friend class ExpressionReader;

    ExpressionSyntax m_syntax;
    // Per byte: may start a name, may continue one, opens a character constant, may start a
    // function's spelling.
    std::array<bool, 256> m_nameStart{};
    std::array<bool, 256> m_nameInside{};
    std::array<bool, 256> m_quote{};
    std::array<bool, 256> m_functionStart{};
};

}  // namespace valtoris
