/*
 * Reads and evaluates operand expressions by recursive descent, binding binary operators by C-like
 * precedence levels. An OperandExpression is built once from an ExpressionSyntax: it folds
 * spellings when case is ignored and fills per-character tables for name starts, name characters,
 * quotes and function starts. Each evaluate call creates a short-lived ExpressionReader, which
 * walks the text from the start position and asks the ExpressionEnvironment for names, the
 * location counter, the default base and function results. The reader records the first failure in
 * an ExpressionError. A value that is not yet known flows through the operators as unknown instead
 * of failing. A successful read reports whether names were used, whether the whole expression was
 * a single name, and where the reading ended.
 */
#include "translation/OperandExpression.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/CharClass.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/AstExpressions.h"

namespace valtoris {

namespace {

// Past the end reads as a character that continues nothing.
char charAt(std::string_view text, std::size_t at) {
    // Callers may therefore probe at + 1 or at + 2 with no bounds check of their own.
    return at < text.size() ? text[at] : '\0';
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

bool isAlphanumeric(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Any base other than 2, 8 or 10 falls to the default branch and is read as hexadecimal.
bool isDigitOf(char c, int base) {
    switch (base) {
        case 2:
            return c == '0' || c == '1';
        case 8:
            return isOctalDigit(c);
        case 10:
            return isAsciiDigit(c);
        default:
            return isAsciiHexDigit(c);
    }
}

// Bits that one digit of the base can add to a literal's value.
std::size_t bitsPerDigit(int base) {
    // Decimal is given 4 bits as an upper bound (one decimal digit needs less than 4 bits), so the
    // size check in number over-estimates decimal literals rather than under-estimating them.
    return base == 2 ? 1 : (base == 8 ? 3 : 4);
}

// Shared by several failure points in the reader so that the same failure always reads the same.
const char* const kOperandExpected = "A number, a name or '(' is expected in the expression.";
const char* const kTooLarge = "The value of the expression is too large.";
const char* const kShiftCount = "Shift count out of range in the expression.";

// C's levels, from || (1) to * / % (10); VESK's own operators ^^ and >>> are not read here.
int precedenceOf(Operator op) {
    // The default branch puts Multiply, Divide, Remainder and any other operator at 10. Because
    // binary reads a right operand at one level higher, equal levels group left to right: 8 - 3 -
    // 2 is read as (8 - 3) - 2.
    switch (op) {
        case Operator::LogOr:
            return 1;
        case Operator::LogAnd:
            return 2;
        case Operator::BitOr:
            return 3;
        case Operator::BitXor:
            return 4;
        case Operator::BitAnd:
            return 5;
        case Operator::Equal:
        case Operator::NotEqual:
            return 6;
        case Operator::Less:
        case Operator::LessEqual:
        case Operator::Greater:
        case Operator::GreaterEqual:
            return 7;
        case Operator::ShiftLeft:
        case Operator::ShiftRight:
            return 8;
        case Operator::Plus:
        case Operator::Minus:
            return 9;
        default:
            return 10;
    }
}

// The binary operator at `at`, with its length in characters; 0 when none stands there.
std::size_t binaryOperatorAt(std::string_view text, std::size_t at, Operator& op) {
    // '=' and '!' standing alone give length 0 even though op is set, so the caller stops there
    // and `a = b` ends the expression before '='. '<' followed by '<' is a shift, followed by '='
    // is LessEqual, and followed by anything else is Less of length 1.
    const char next = charAt(text, at + 1);
    switch (charAt(text, at)) {
        case '|':
            op = next == '|' ? Operator::LogOr : Operator::BitOr;
            return next == '|' ? 2 : 1;
        case '&':
            op = next == '&' ? Operator::LogAnd : Operator::BitAnd;
            return next == '&' ? 2 : 1;
        case '^':
            op = Operator::BitXor;
            return 1;
        case '=':
            op = Operator::Equal;
            return next == '=' ? 2 : 0;
        case '!':
            op = Operator::NotEqual;
            return next == '=' ? 2 : 0;
        case '<':
            op = next == '<' ? Operator::ShiftLeft
                             : (next == '=' ? Operator::LessEqual : Operator::Less);
            return next == '<' || next == '=' ? 2 : 1;
        case '>':
            op = next == '>' ? Operator::ShiftRight
                             : (next == '=' ? Operator::GreaterEqual : Operator::Greater);
            return next == '>' || next == '=' ? 2 : 1;
        case '+':
            op = Operator::Plus;
            return 1;
        case '-':
            op = Operator::Minus;
            return 1;
        case '*':
            op = Operator::Multiply;
            return 1;
        case '/':
            op = Operator::Divide;
            return 1;
        case '%':
            op = Operator::Remainder;
            return 1;
        default:
            return 0;
    }
}

// Upper-cases every character with toUpperAscii; the constructor applies it to the location
// counter and the function spellings when case is ignored.
std::string folded(std::string text) {
    for (char& c : text) {
        c = toUpperAscii(c);
    }
    return text;
}

}  // namespace

// Returns the message for the first character that is not a digit of the base, or null when every
// character is one; an empty view returns null. The message depends only on the base, not on which
// character failed.
const char* illegalDigitMessage(std::string_view digits, int base) {
    for (const char c : digits) {
        if (isDigitOf(c, base)) {
            continue;
        }
        switch (base) {
            case 2:
                return "Illegal character (not 0 or 1) is found in binary number.";
            case 8:
                return "Illegal character (not 0-7) is found in octal number.";
            case 10:
                return "Illegal character (not 0-9) is found in decimal number.";
            default:
                return "Illegal character (not 0-9, A-F, a-f) is found in hexadecimal number.";
        }
    }
    return nullptr;
}

// Expects a decimal or hexadecimal digit; letters are upper-cased first, so 'b' and 'B' both give
// 11.
int hexDigitValue(char c) {
    return isAsciiDigit(c) ? c - '0' : toUpperAscii(c) - 'A' + 10;
}

// With defaultMarkers set, the marker lists and markersArePrefixes keep their ExpressionSyntax
// defaults, and only ignoreCase is copied from the settings.
ExpressionSyntax ExpressionSyntax::of(const ProcessorSyntax& settings) {
    ExpressionSyntax syntax;
    syntax.ignoreCase = settings.ignoreCase;
    if (!settings.defaultMarkers) {
        // Prefix mode holds unless suffixes are on and prefixes off; both on, or both off, still
        // gives prefixes.
        syntax.markersArePrefixes = !(settings.markersAreSuffixes && !settings.markersArePrefixes);
        syntax.binaryMarkers = settings.binaryMarkers;
        syntax.decimalMarkers = settings.decimalMarkers;
        syntax.hexadecimalMarkers = settings.hexadecimalMarkers;
    }
    return syntax;
}

// Trailing newlines and full stops are stripped before the column is added. For example, "Division
// by zero in the expression." at column 7 becomes "Division by zero in the expression (column 7)."
std::string ExpressionError::text(std::size_t column) const {
    std::string core = message;
    while (!core.empty() && (core.back() == '\n' || core.back() == '.')) {
        core.pop_back();
    }
    return core + " (column " + std::to_string(column) + ").";
}

// On entry `at` is the backslash. On success it moves past the escape and `code` holds the
// character value. On failure `at` is left unchanged and the message is returned.
const char* readEscape(std::string_view text, std::size_t& at, bool cEscapes, int& code) {
    const char escaped = charAt(text, at + 1);
    switch (escaped) {
        case 'n':
            code = 10;
            break;
        case 'r':
            code = 13;
            break;
        case '\\':
        case '"':
        case '\'':
            code = escaped;
            break;
        default:
            // -1 means the escape is not one of those shared by both modes; the mode-specific
            // reading below decides it.
            code = -1;
            break;
    }
    // Without C escapes the only other forms are \0 and two hexadecimal digits: \41 gives 4 * 16 +
    // 1 = 65 and takes three characters. Since '0' is tested first, `\0` always gives 0 in two
    // characters, even when a hexadecimal digit follows.
    if (!cEscapes) {
        if (code < 0 && escaped == '0') {
            code = 0;
        } else if (code < 0 && isAsciiHexDigit(escaped) && isAsciiHexDigit(charAt(text, at + 2))) {
            code = hexDigitValue(escaped) * 16 + hexDigitValue(charAt(text, at + 2));
            at += 3;
            return nullptr;
        }
        if (code < 0) {
            return "Unknown escape sequence after '\\'.";
        }
        at += 2;
        return nullptr;
    }
    // Pairs of characters: each even position holds the letter after the backslash, and the next
    // position holds the character it gives.
    static constexpr const char kSimple[] = "a\ab\bf\ft\tv\v??";
    // The 12 characters make 6 whole pairs. The terminating null adds one to sizeof, but k + 1 <
    // sizeof never reaches it as a letter. The loop stops as soon as a code is found.
    for (std::size_t k = 0; code < 0 && k + 1 < sizeof kSimple; k += 2) {
        if (kSimple[k] == escaped) {
            code = kSimple[k + 1];
        }
    }
    if (code >= 0) {
        at += 2;
        return nullptr;
    }
    // What is left is an octal escape of up to three digits, or \x with hexadecimal digits. \101
    // gives 65, and \777 gives 511, which is refused below.
    std::size_t p = at + 1;
    int value = 0;
    if (isOctalDigit(escaped)) {
        for (int digits = 0; digits < 3 && isOctalDigit(charAt(text, p)); ++digits, ++p) {
            value = value * 8 + (charAt(text, p) - '0');
        }
    } else if (escaped == 'x') {
        ++p;
        if (!isAsciiHexDigit(charAt(text, p))) {
            return "'\\x' must be followed by hexadecimal digits.";
        }
        // As GNU as does, every hexadecimal digit that follows belongs to the escape.
        for (; isAsciiHexDigit(charAt(text, p)); ++p) {
            // Once the value passes 255 it stops growing, so a long run of digits cannot overflow
            // int. Every digit is still consumed, and the escape is refused below.
            value = value > 255 ? value : value * 16 + hexDigitValue(charAt(text, p));
        }
    } else {
        return "Unknown escape sequence after '\\'.";
    }
    if (value > 255) {
        return "The value of the escape is larger than 255.";
    }
    code = value;
    at = p;
    return nullptr;
}

// One reading of one expression: the position, the nesting depth and the first error.
class ExpressionReader {
public:
    // Every member is a reference or a view, apart from the counters. evaluate builds the reader
    // for a single call and drops it, so no state carries over to the next evaluation.
    ExpressionReader(const OperandExpression& owner, std::string_view text, std::size_t start,
                     ExpressionEnvironment& environment, ExpressionError& error)
        : m_owner(owner),
          m_syntax(owner.m_syntax),
          m_text(text),
          m_position(start),
          m_environment(environment),
          m_error(error) {}

    // Reads one whole expression at the lowest precedence. It stops without complaint at the first
    // character that cannot continue it, so checking any trailing text is left to the caller
    // through result.end. On failure, result is not written.
    bool read(ExpressionValue& result) {
        Operand value;
        if (!binary(1, value)) {
            return false;
        }
        result.value = std::move(value.number);
        result.known = value.known;
        // m_names counts both names and the location counter. singleName holds for one name with
        // no operator, parentheses or call: `loop` is one, but `(loop)`, `-loop` and `loop+0` are
        // not.
        result.usesNames = m_names > 0;
        result.singleName = m_names == 1 && !m_compound;
        result.end = m_end;
        return true;
    }

private:
    struct Operand {
        BinaryNumber number;
        bool known = true;
    };

    // Always returns false, so that callers can write `return fail(...)`. Every path that calls it
    // returns at once, so the first recorded error is the one that stands.
    bool fail(std::string message, std::size_t at, bool always = false) {
        m_error.message = std::move(message);
        m_error.offset = at;
        m_error.alwaysReported = always;
        return false;
    }

    void skipBlanks() {
        while (charAt(m_text, m_position) == ' ' || charAt(m_text, m_position) == '\t') {
            ++m_position;
        }
    }

    // Counts the nesting of unary operators, parentheses and calls. With maxDepth 3, `---x` passes
    // and `----x` fails at the fourth '-'. A successful caller decrements m_depth on the way out;
    // after a failure the depth no longer matters.
    bool enter(std::size_t at) {
        if (++m_depth > m_syntax.maxDepth) {
            return fail("The expression is nested too deeply.", at);
        }
        return true;
    }

    // Trimming is tried only when the raw length is over the limit. With maxValueBits 32, a 33-bit
    // value fails only if trimmed() still leaves it longer than 32 bits.
    bool fits(const BinaryNumber& value, std::size_t at) {
        if (value.length() > m_syntax.maxValueBits &&
            value.trimmed().length() > m_syntax.maxValueBits) {
            return fail(kTooLarge, at);
        }
        return true;
    }

    // A longer shift could only make a value too large, and the number type refuses it.
    std::size_t maxLeftShift() const {
        // apply refuses any known left-shift count above this value, so shiftLeft never receives a
        // larger one.
        return std::min<std::size_t>(m_syntax.maxValueBits, BinaryNumber::kMaxLeftShift);
    }

    // Operators of `minPrecedence` and above, left to right, after the first operand.
    bool binary(int minPrecedence, Operand& left) {
        if (!unary(left)) {
            return false;
        }
        for (;;) {
            // The position before the blanks is kept, so that on a stop m_position stays right
            // after the operand and the trailing blanks are left unread.
            const std::size_t before = m_position;
            skipBlanks();
            Operator op = Operator::Plus;
            const std::size_t length = binaryOperatorAt(m_text, m_position, op);
            if (length == 0 || precedenceOf(op) < minPrecedence) {
                m_position = before;
                return true;
            }
            const std::size_t at = m_position;
            m_position += length;
            // Any binary operator makes the expression compound, which turns singleName false.
            m_compound = true;
            Operand right;
            if (!binary(precedenceOf(op) + 1, right) || !apply(op, left, right, at)) {
                return false;
            }
        }
    }

    // The range checks run whenever the right operand is known, even if the left is not, so
    // `later/0` fails at once. If either side is unknown, the result is unknown with an empty
    // number and is not size-checked.
    bool apply(Operator op, Operand& left, const Operand& right, std::size_t at) {
        const BinaryNumber& a = left.number;
        const BinaryNumber& b = right.number;
        if (op == Operator::Divide || op == Operator::Remainder) {
            if (right.known && b.isZero()) {
                return fail("Division by zero in the expression.", at);
            }
        } else if (op == Operator::ShiftLeft || op == Operator::ShiftRight) {
            // A negative count is refused for both shifts. Only left shifts have an upper limit:
            // with maxLeftShift 32, `1<<33` is refused here, while `1<<32` passes this test and
            // then goes to fits.
            if (right.known &&
                (b.isNegative() ||
                 (op == Operator::ShiftLeft &&
                  BinaryNumber::compare(b, BinaryNumber::fromUint64(maxLeftShift())) > 0))) {
                return fail(kShiftCount, at);
            }
        }
        if (!left.known || !right.known) {
            left.known = false;
            left.number = BinaryNumber();
            return true;
        }
        BinaryNumber result;
        switch (op) {
            case Operator::LogOr:
                result = BinaryNumber::logicalOr(a, b);
                break;
            case Operator::LogAnd:
                result = BinaryNumber::logicalAnd(a, b);
                break;
            case Operator::BitOr:
                result = a | b;
                break;
            case Operator::BitXor:
                result = a ^ b;
                break;
            case Operator::BitAnd:
                result = a & b;
                break;
            case Operator::Equal:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) == 0);
                break;
            case Operator::NotEqual:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) != 0);
                break;
            case Operator::Less:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) < 0);
                break;
            case Operator::LessEqual:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) <= 0);
                break;
            case Operator::Greater:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) > 0);
                break;
            case Operator::GreaterEqual:
                result = BinaryNumber::truth(BinaryNumber::compare(a, b) >= 0);
                break;
            case Operator::ShiftLeft:
                result = a.shiftLeft(b.toInt32());
                break;
            case Operator::ShiftRight: {
                // A count beyond 32 bits leaves only the sign, as any count past the length.
                const int32_t count = b.toInt32();
                result = a.shiftRightArithmetic(count < 0 ? INT32_MAX : count);
                break;
            }
            case Operator::Plus:
                result = a + b;
                break;
            case Operator::Minus:
                result = a - b;
                break;
            case Operator::Multiply:
                result = a * b;
                break;
            case Operator::Divide:
                result = a / b;
                break;
            case Operator::Remainder:
                result = a % b;
                break;
            default:
                // VESK's other operators are never read from an operand.
                return true;
        }
        // Every binary result is checked on its own, so an intermediate value that is too large
        // fails even if later steps would have made it small again.
        if (!fits(result, at)) {
            return false;
        }
        left.number = std::move(result);
        return true;
    }

    // Prefix operators nest by recursion, so in `-~x` the ~ is applied first and the - after it;
    // each level counts toward maxDepth. '+' does nothing but mark the expression compound.
    bool unary(Operand& out) {
        skipBlanks();
        const std::size_t at = m_position;
        const char c = charAt(m_text, at);
        if (c != '-' && c != '+' && c != '~' && c != '!') {
            return primary(out);
        }
        // A function spelled like an operator would be shadowed; the definition checker
        // refuses such spellings, so the operator is read first.
        ++m_position;
        m_compound = true;
        if (!enter(at) || !unary(out)) {
            return false;
        }
        --m_depth;
        // An unknown operand stays unknown, and '+' leaves the value as it is, so neither case
        // needs a size check. The other operators check their result like a binary result.
        if (!out.known || c == '+') {
            return true;
        }
        if (c == '-') {
            out.number = -out.number;
        } else if (c == '~') {
            out.number = ~out.number;
        } else {
            out.number = out.number.logicalNot();
        }
        return fits(out.number, at);
    }

    // The order of the tests decides what an ambiguous start means: function spellings first, then
    // '(', character quotes, prefix-marked numbers, the location counter, a marker with no digits,
    // plain digits, and names last.
    bool primary(Operand& out) {
        const std::size_t start = m_position;
        const char c = charAt(m_text, start);
        // m_functionStart only filters by the first character. If functionAt finds no function
        // called at this position, the readings that follow are tried.
        if (m_owner.m_functionStart[static_cast<unsigned char>(c)]) {
            std::size_t index = 0;
            if (functionAt(start, index)) {
                return call(index, out);
            }
        }
        if (c == '(') {
            return parenthesised(out);
        }
        if (m_owner.m_quote[static_cast<unsigned char>(c)]) {
            return character(out);
        }
        int base = 0;
        std::size_t digits = start;
        if (m_syntax.markersArePrefixes) {
            // prefixMarker moves `digits` past a matching marker. When no marker matches, base
            // stays 0 and `digits` is left unchanged.
            base = prefixMarker(digits);
            // A marker followed by a digit of its base is read as a number before the location
            // counter is tried, so a counter spelling that begins like such a marker loses to the
            // number.
            if (base != 0 && isDigitOf(charAt(m_text, digits), base)) {
                return number(start, digits, base, out);
            }
        }
        if (locationCounterAt(start)) {
            m_position = start + m_syntax.locationCounter.size();
            m_end = m_position;
            ++m_names;
            // The environment decides whether the counter is known. An unknown counter gives an
            // unknown operand, not an error.
            out.known =
                m_environment.locationCounter(out.number) == ExpressionEnvironment::Lookup::Known;
            if (!out.known) {
                out.number = BinaryNumber();
            }
            return true;
        }
        if (base != 0 && !m_owner.m_nameStart[static_cast<unsigned char>(c)]) {
            // A marker with no digit of its base after it: the digits say what is wrong. (A
            // marker that is also a name character starts a name instead: `$L5`.)
            if (!isAlphanumeric(charAt(m_text, digits))) {
                // If a letter or digit that is not of the base follows, number reports it as an
                // illegal digit. Anything else is reported as a bare marker.
                return fail("The base marker is not followed by a number.", start);
            }
            return number(start, digits, base, out);
        }
        if (isAsciiDigit(c)) {
            return unmarkedNumber(start, out);
        }
        if (m_owner.m_nameStart[static_cast<unsigned char>(c)]) {
            std::size_t end = start + 1;
            while (m_owner.m_nameInside[static_cast<unsigned char>(charAt(m_text, end))]) {
                ++end;
            }
            std::size_t suffix = 0;
            // The marker has to begin where the name run ends. A marker made of name characters
            // falls inside the run, and its letters fail the hexadecimal-digit test.
            if (!m_syntax.markersArePrefixes && hexSuffixAfter(start, end, suffix)) {
                return number(start, start, 16, out, end, end + suffix);
            }
            return name(start, end, out);
        }
        return fail(kOperandExpected, start);
    }

    // The longest function spelling at `at` that is called there: followed by '(', or, for a
    // function of one parameter spelled with an operator character last (`<`), by its operand.
    bool functionAt(std::size_t at, std::size_t& index) const {
        // Keeps the longest spelling that is called at this position. A spelling no longer than
        // the best so far is skipped, so among spellings of equal length the first in the list
        // wins.
        std::size_t best = 0;
        bool found = false;
        for (std::size_t k = 0; k < m_syntax.functions.size(); ++k) {
            const ExpressionFunction& function = m_syntax.functions[k];
            const std::string& spelling = function.spelling;
            if (spelling.empty() || spelling.size() <= best ||
                m_text.compare(at, spelling.size(), spelling) != 0) {
                continue;
            }
            // A one-parameter function whose spelling ends in a character that is not a name
            // character can be called without parentheses: with spelling `<`, the text `<x` calls
            // it. A spelling that ends in a name character needs '(', so names that begin with it
            // stay names.
            const bool called =
                charAt(m_text, at + spelling.size()) == '(' ||
                (function.parameters == 1 &&
                 !m_owner.m_nameInside[static_cast<unsigned char>(spelling.back())]);
            if (called) {
                best = spelling.size();
                index = k;
                found = true;
            }
        }
        return found;
    }

    // Without '(' the single argument is one unary operand. `<x+1` therefore applies the function
    // to x, and + then applies to the function's result in the caller's loop.
    bool call(std::size_t index, Operand& out) {
        const std::size_t start = m_position;
        const ExpressionFunction& function = m_syntax.functions[index];
        m_position += function.spelling.size();
        m_compound = true;
        if (!enter(start)) {
            return false;
        }
        std::array<BinaryNumber, ExpressionSyntax::kMaxFunctionParameters> arguments;
        std::size_t count = 0;
        bool known = true;
        if (charAt(m_text, m_position) != '(') {
            Operand operand;
            if (!unary(operand)) {
                return false;
            }
            arguments[count++] = std::move(operand.number);
            known = operand.known;
        } else {
            ++m_position;
            skipBlanks();
            // An immediate ')' gives zero arguments; otherwise each argument is a full expression,
            // and arguments are separated by commas.
            bool more = charAt(m_text, m_position) != ')';
            while (more) {
                const std::size_t at = m_position;
                Operand operand;
                if (!binary(1, operand)) {
                    return false;
                }
                // The count is checked after each argument is read, so the error points at the
                // first argument past kMaxFunctionParameters.
                if (count == arguments.size()) {
                    return fail("Too many arguments for the function '" + function.spelling + "'.",
                                at);
                }
                arguments[count++] = std::move(operand.number);
                known = known && operand.known;
                skipBlanks();
                // A comma just before ')' makes the loop read one more argument, which then fails
                // at ')' with kOperandExpected.
                more = charAt(m_text, m_position) == ',';
                m_position += more ? 1 : 0;
            }
            if (charAt(m_text, m_position) != ')') {
                return fail("')' is missing in the expression.", m_position);
            }
            m_end = ++m_position;
        }
        --m_depth;
        // The number of arguments is checked only once all of them are read, so a syntax error
        // inside an argument is reported first.
        if (count != function.parameters) {
            return fail("The function '" + function.spelling + "' takes " +
                            std::to_string(function.parameters) +
                            (function.parameters == 1 ? " argument, not " : " arguments, not ") +
                            std::to_string(count) + ".",
                        start);
        }
        out.known = known;
        out.number = BinaryNumber();
        // If any argument is unknown, the call's value is unknown and the environment is not
        // called.
        if (!known) {
            return true;
        }
        std::string message;
        if (!m_environment.callFunction(index, arguments.data(), count, out.number, message)) {
            return fail(std::move(message), start);
        }
        return fits(out.number, start);
    }

    bool parenthesised(Operand& out) {
        const std::size_t start = m_position++;
        m_compound = true;
        if (!enter(start) || !binary(1, out)) {
            return false;
        }
        skipBlanks();
        if (charAt(m_text, m_position) != ')') {
            return fail("')' is missing in the expression.", m_position);
        }
        // m_end moves past ')', so result.end includes the closing parenthesis.
        m_end = ++m_position;
        --m_depth;
        return true;
    }

    // Reads exactly one character or one escape between two equal quotes. The code is the unsigned
    // byte value, so a byte above 127 gives 128 to 255, never a negative number.
    bool character(Operand& out) {
        const std::size_t start = m_position;
        const char quote = m_text[start];
        std::size_t p = start + 1;
        const char c = charAt(m_text, p);
        int code = static_cast<unsigned char>(c);
        // An opening quote at the end of the text, or one followed by a newline, is an unclosed
        // constant.
        if (p >= m_text.size() || c == '\n') {
            return fail("The character constant is not closed.", start);
        }
        if (c == quote) {
            return fail("A character constant must hold exactly one character.", start);
        }
        if (c == '\\') {
            if (const char* failure = readEscape(m_text, p, m_syntax.cEscapes, code)) {
                return fail(failure, p);
            }
        } else {
            ++p;
        }
        // If the next character is not the closing quote, a later quote means too many characters,
        // as in `'ab'`, and no later quote means the constant is not closed.
        if (charAt(m_text, p) != quote) {
            const std::size_t close = m_text.find(quote, p);
            return fail(close == std::string_view::npos
                            ? "The character constant is not closed."
                            : "A character constant must hold exactly one character.",
                        start);
        }
        m_position = m_end = p + 1;
        out.number = BinaryNumber::fromInt(code);
        out.known = true;
        return true;
    }

    // The marker lists in the order they are tried: binary, decimal, hexadecimal.
    const std::vector<std::string>& markerList(int k) const {
        return k == 0 ? m_syntax.binaryMarkers
                      : (k == 1 ? m_syntax.decimalMarkers : m_syntax.hexadecimalMarkers);
    }

    // The first marker of the three lists at the position `at`, which it passes; 0 if none.
    int prefixMarker(std::size_t& at) const {
        // The lists are tried binary, then decimal, then hexadecimal, and each list in its own
        // order. The first match wins, not the longest, so a marker in an earlier list shadows a
        // longer marker that begins with it.
        static constexpr int kBases[3] = {2, 10, 16};
        for (int k = 0; k < 3; ++k) {
            for (const std::string& marker : markerList(k)) {
                if (!marker.empty() && charAt(m_text, at) == marker[0] &&
                    m_text.compare(at, marker.size(), marker) == 0) {
                    at += marker.size();
                    return kBases[k];
                }
            }
        }
        return 0;
    }

    bool locationCounterAt(std::size_t at) const {
        const std::string& name = m_syntax.locationCounter;
        if (name.empty() || m_text.compare(at, name.size(), name) != 0) {
            return false;
        }
        // `.L3` is a name, not the counter followed by L3.
        const auto last = static_cast<unsigned char>(name.back());
        // If the counter spelling ends in a character that is not a name character, it matches
        // whatever follows. Otherwise it matches only when the next character does not continue a
        // name.
        return !m_owner.m_nameInside[last] ||
               !m_owner.m_nameInside[static_cast<unsigned char>(charAt(m_text, at + name.size()))];
    }

    std::size_t alphanumericEnd(std::size_t from) const {
        while (isAlphanumeric(charAt(m_text, from))) {
            ++from;
        }
        return from;
    }

    // The digits from `digits` in `base`, the literal having started at `start`; the position
    // moves past `end` (past the digits, or past a suffix marker).
    bool number(std::size_t start, std::size_t digits, int base, Operand& out,
                std::size_t digitsEnd = std::string_view::npos,
                std::size_t end = std::string_view::npos) {
        // When no explicit end is given, the digits run to the end of the letters and digits, so a
        // stray letter in that run is reported as an illegal digit instead of ending the number.
        if (digitsEnd == std::string_view::npos) {
            digitsEnd = end = alphanumericEnd(digits);
        }
        const std::string_view text = m_text.substr(digits, digitsEnd - digits);
        if (const char* failure = illegalDigitMessage(text, base)) {
            return fail(failure, start);
        }
        // Leading zeros add nothing; the rest bounds the value before it is made.
        const std::size_t significant =
            text.size() - std::min(text.find_first_not_of('0'), text.size());
        // significant is the number of digits left after the leading zeros, which is 0 for an
        // empty or all-zero run. With maxValueBits 32, nine hexadecimal digits (36 bits) pass on
        // to fits, while ten (40 bits) are refused here.
        if (significant * bitsPerDigit(base) > m_syntax.maxValueBits + 4) {
            return fail(kTooLarge, start);
        }
        out.number = BinaryNumber::fromText(text, base);
        out.known = true;
        m_position = m_end = end;
        return fits(out.number, start);
    }

    // A literal that starts with a digit and carries no prefix marker: a local label, a
    // number with a suffix marker, or a number in the default base.
    bool unmarkedNumber(std::size_t start, Operand& out) {
        // A run made only of digits and followed directly by localLabelSuffix is a local label
        // named with the suffix included: with suffix '$', `12$` is looked up as the name `12$`.
        const std::size_t runEnd = alphanumericEnd(start);
        if (m_syntax.localLabelSuffix != '\0' &&
            charAt(m_text, runEnd) == m_syntax.localLabelSuffix) {
            std::size_t p = start;
            while (isAsciiDigit(charAt(m_text, p))) {
                ++p;
            }
            // A run that also holds letters, such as `1a` before the suffix, is not a local label
            // and goes on to be read as a number.
            if (p == runEnd) {
                return name(start, runEnd + 1, out);
            }
        }
        if (!m_syntax.markersArePrefixes) {
            // The longest run of digits followed by a marker that ends the literal: `1BH` is
            // hexadecimal with the suffix H, `101B` binary with the suffix B.
            for (std::size_t split = runEnd; split > start; --split) {
                static constexpr int kBases[3] = {2, 10, 16};
                for (int k = 0; k < 3; ++k) {
                    for (const std::string& marker : markerList(k)) {
                        if (!marker.empty() && split + marker.size() >= runEnd &&
                            m_text.compare(split, marker.size(), marker) == 0) {
                            return number(start, start, kBases[k], out, split,
                                          split + marker.size());
                        }
                    }
                }
            }
        }
        // The default base is read live from the environment. A base of 0 means there is no
        // default, so an unmarked number is an error.
        int base = m_environment.defaultBase();
        // With octalLeadingZero, a leading 0 followed by more characters makes the literal octal:
        // `017` is 15, and `09` fails on the 9. A lone `0` stays in the default base.
        if (m_syntax.octalLeadingZero && m_text[start] == '0' && runEnd - start > 1) {
            base = 8;
        }
        if (base == 0) {
            return fail(m_syntax.markersArePrefixes
                            ? "Missing mandatory base prefix in front of the number."
                            : "Missing mandatory base sufix after the number.",
                        start);
        }
        return number(start, start, base, out);
    }

    // In suffix mode a name of hexadecimal digits followed by a hexadecimal marker is a
    // number, as the integer recogniser reads `FF#H`; `length` is the marker's.
    bool hexSuffixAfter(std::size_t start, std::size_t end, std::size_t& length) const {
        // Every character from start to end must be a hexadecimal digit; the caller passes the end
        // of a name run, so the range is never empty.
        for (std::size_t p = start; p < end; ++p) {
            if (!isAsciiHexDigit(m_text[p])) {
                return false;
            }
        }
        for (const std::string& marker : m_syntax.hexadecimalMarkers) {
            if (!marker.empty() && m_text.compare(end, marker.size(), marker) == 0) {
                length = marker.size();
                return true;
            }
        }
        return false;
    }

    // Local labels arrive here with their suffix included. Undefined and Misused failures are
    // marked as always reported, while Refused ones are not. NotYetKnown gives an unknown operand,
    // so the rest of the expression is still read.
    bool name(std::size_t start, std::size_t end, Operand& out) {
        const std::string_view name = m_text.substr(start, end - start);
        m_position = m_end = end;
        ++m_names;
        std::string message;
        switch (m_environment.name(name, out.number, message)) {
            case ExpressionEnvironment::Lookup::Known:
                out.known = true;
                return fits(out.number, start);
            case ExpressionEnvironment::Lookup::NotYetKnown:
                out.known = false;
                out.number = BinaryNumber();
                return true;
            case ExpressionEnvironment::Lookup::Undefined:
                return fail("Undefined name '" + std::string(name) + "' in the expression.", start,
                            true);
            case ExpressionEnvironment::Lookup::Refused:
                return fail(std::move(message), start);
            case ExpressionEnvironment::Lookup::Misused:
                return fail(std::move(message), start, true);
        }
        return false;
    }

    const OperandExpression& m_owner;
    const ExpressionSyntax& m_syntax;
    std::string_view m_text;
    std::size_t m_position;
    // The position just after the last operand or ')' read; it is 0 until one has been read.
    std::size_t m_end = 0;
    ExpressionEnvironment& m_environment;
    ExpressionError& m_error;
    int m_depth = 0;
    // Counts names and uses of the location counter; read decides usesNames and singleName from
    // it.
    int m_names = 0;
    bool m_compound = false;
};

// When case is ignored, the location counter and function spellings are folded first. Then the
// per-character tables are filled: letters and '_' start names, isNameChar characters continue
// them, and the extra nameCharacters do both.
OperandExpression::OperandExpression(ExpressionSyntax syntax) : m_syntax(std::move(syntax)) {
    if (m_syntax.ignoreCase) {
        m_syntax.locationCounter = folded(std::move(m_syntax.locationCounter));
        for (ExpressionFunction& function : m_syntax.functions) {
            function.spelling = folded(std::move(function.spelling));
        }
    }
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        m_nameStart[static_cast<std::size_t>(c)] = isAsciiLetter(ch) || ch == '_';
        m_nameInside[static_cast<std::size_t>(c)] = isNameChar(ch);
    }
    // An extra name character can start a name as well as continue one; if '.' is listed, for
    // example, `.L3` reads as one name.
    for (const char c : m_syntax.nameCharacters) {
        m_nameStart[static_cast<unsigned char>(c)] = true;
        m_nameInside[static_cast<unsigned char>(c)] = true;
    }
    for (const char c : m_syntax.characterQuotes) {
        m_quote[static_cast<unsigned char>(c)] = true;
    }
    for (const ExpressionFunction& function : m_syntax.functions) {
        if (!function.spelling.empty()) {
            m_functionStart[static_cast<unsigned char>(function.spelling[0])] = true;
        }
    }
}

// Each call gets a fresh reader, so position, depth and counts never carry over between calls. On
// false, error holds the first failure and result is left as it was.
bool OperandExpression::evaluate(std::string_view text, std::size_t start,
                                 ExpressionEnvironment& environment, ExpressionValue& result,
                                 ExpressionError& error) const {
    return ExpressionReader(*this, text, start, environment, error).read(result);
}

}  // namespace valtoris
