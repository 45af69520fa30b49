/*
 * Parses the operand literals of an instruction line into machine-code pieces: integers written as
 * numbers or labels, decimal indexes, IEEE reals and quoted strings. Each ProgramLine recogniser
 * reads the instruction field from `position` and checks the text against its declaration (sign,
 * base marker, quoting, range). On success it appends one piece to the line and leaves `position`
 * on the last character it used. On a mismatch it returns false, reporting the message only when
 * the shared MatchState is strict; a few plain errors are reported regardless and switch strict
 * on. MatchState also supplies the syntax settings, built-in values, label table and reserved
 * words.
 */
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CharClass.h"
#include "base/ProcessorSyntax.h"
#include "translation/KeywordComparison.h"
#include "translation/MatchState.h"
#include "translation/OperandExpression.h"
#include "translation/ProgramLine.h"
#include "translation/SymbolTable.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

// The recognisers of the operand literals that format strings call: integers (numbers with
// sign and base marker, or labels), indexes, reals and strings.

namespace {

// The instruction field always ends in a line feed, so reading one past a run never leaves
// the text; past the end reads as a character that matches nothing.
char charAt(const std::string& text, std::size_t at) {
    return at < text.size() ? text[at] : '\0';
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

// One shared empty list, static so that BaseMarkers can keep pointers to it for as long as the
// program runs.
const std::vector<std::string>& noMarkers() {
    static const std::vector<std::string> empty;
    return empty;
}

// The base markers in force. A definition that set none reads numbers in prefix mode with
// empty lists, so that only `defaultBase` decides (the built-in default markers are not used).
struct BaseMarkers {
    bool prefixMode = true;
    // Indexed 0 to 2 for binary, decimal and hexadecimal, the order in which `read` tries them and
    // the order of kBases.
    const std::vector<std::string>* lists[3] = {&noMarkers(), &noMarkers(), &noMarkers()};

    explicit BaseMarkers(const ProcessorSyntax& settings) {
        if (settings.defaultMarkers) {
            return;
        }
        // Suffix mode only when suffixes are on and prefixes off; a definition that enables both
        // reads prefixes.
        prefixMode = !(settings.markersAreSuffixes && !settings.markersArePrefixes);
        lists[0] = &settings.binaryMarkers;
        lists[1] = &settings.decimalMarkers;
        lists[2] = &settings.hexadecimalMarkers;
    }

    // Base 2, 10 or 16 of the first marker found at `at` (consumed), or 0.
    int read(const std::string& text, std::size_t& at) const {
        static const int kBases[3] = {2, 10, 16};
        // Lists are tried binary first, then decimal, then hexadecimal, and within a list in their
        // order, so when two markers start alike the earlier one wins even if a later one is
        // longer.
        for (int k = 0; k < 3; ++k) {
            for (const std::string& marker : *lists[k]) {
                // The first character rules out nearly every marker before a full compare.
                if (!marker.empty() && at < text.size() && text[at] == marker[0] &&
                    text.compare(at, marker.size(), marker) == 0) {
                    at += marker.size();
                    return kBases[k];
                }
            }
        }
        // With no marker found, `at` is left where it was.
        return 0;
    }
};

// Reads an optional sign at `at`. Returns null on success (`sign` 0 when there is none, `at`
// then unchanged), otherwise the message of the failure.
const char* readSign(const std::string& text, std::size_t& at, char& sign,
                     const ProcessorSyntax& settings) {
    sign = '\0';
    std::size_t p = at;
    bool spaceBefore = false;
    // A space is allowed only in front of a sign: with no sign after it the operand is refused,
    // even though it has no sign at all.
    if (charAt(text, p) == ' ') {
        if (!isSign(charAt(text, p + 1))) {
            return "Illegal space is found in front of number.";
        }
        spaceBefore = true;
        ++p;
    }
    const char c = charAt(text, p);
    if (!isSign(c)) {
        return nullptr;
    }
    ++p;
    // Spaces around a sign that is also a separator are free.
    if (isOneOf(settings.separators, c)) {
        if (charAt(text, p) == ' ') {
            ++p;
        }
    } else if (spaceBefore) {
        return "Illegal space is found in front of sign (+ or -) of the number.";
    } else if (charAt(text, p) == ' ') {
        return "Illegal space is found after sign (+ or -) of the number.";
    }
    sign = c;
    at = p;
    return nullptr;
}

// The declared width of an integer replacement, as its range uses it.
int rangeWidth(const Integer& declaration) {
    // Widths below 1 count as 1 and widths above kMaxLeftShift as kMaxLeftShift.
    const int width = declaration.width().toInt32();
    return width < 1 ? 1
                     : (width > BinaryNumber::kMaxLeftShift ? BinaryNumber::kMaxLeftShift : width);
}

// The range of an integer replacement of width at most 62, as machine integers.
void smallIntegerRange(const Integer& declaration, int width, std::int64_t& lowest,
                       std::int64_t& highest) {
    // With width at most 62, 1 << width still fits in int64. For width 8: unsigned gives [0, 255],
    // signed [-128, 127], and a declaration that is neither gives [-128, 255], allowing both
    // readings. If both flags are set, unsigned wins, as in integerRange.
    const std::int64_t full = std::int64_t{1} << width;
    const std::int64_t half = full >> 1;
    const bool isUnsigned = declaration.isUnsigned();
    lowest = isUnsigned ? 0 : -half;
    highest = declaration.isSigned() && !isUnsigned ? half - 1 : full - 1;
}

// The lowest and highest value of an integer replacement of width w.
void integerRange(const Integer& declaration, BinaryNumber& lowest, BinaryNumber& highest) {
    const int width = rangeWidth(declaration);
    if (width <= 62) {
        std::int64_t low = 0;
        std::int64_t high = 0;
        smallIntegerRange(declaration, width, low, high);
        lowest = BinaryNumber::fromInt(low);
        highest = BinaryNumber::fromInt(high);
        return;
    }
    // Above 62 bits 1 << width no longer fits a machine integer, so the same three cases are built
    // with BinaryNumber shifts and subtraction.
    const BinaryNumber one = BinaryNumber::fromInt(1);
    const BinaryNumber full = one.shiftLeft(width);
    const BinaryNumber half = one.shiftLeft(width - 1);
    if (declaration.isUnsigned()) {
        lowest = BinaryNumber();
        highest = full - one;
    } else if (declaration.isSigned()) {
        lowest = -half;
        highest = half - one;
    } else {
        lowest = -half;
        highest = full - one;
    }
}

// Whether `value` lies in the range of the declaration. Every operand of every line is
// checked: the usual widths and values are compared as machine integers.
bool inIntegerRange(const Integer& declaration, const BinaryNumber& value) {
    const int width = rangeWidth(declaration);
    // Fast path when the value's length() is at most 32: it is read with toInt32 and compared as
    // int64, sparing BinaryNumber arithmetic on the common operand.
    if (width <= 62 && value.length() <= 32) {
        std::int64_t lowest = 0;
        std::int64_t highest = 0;
        smallIntegerRange(declaration, width, lowest, highest);
        const std::int64_t v = value.toInt32();
        return v >= lowest && v <= highest;
    }
    BinaryNumber lowest;
    BinaryNumber highest;
    integerRange(declaration, lowest, highest);
    return BinaryNumber::compare(value, lowest) >= 0 && BinaryNumber::compare(value, highest) <= 0;
}

bool allZeros(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

// A label that cannot be a hexadecimal number: '_' or a letter beyond F.
bool hasNonHexNameChar(const std::string& token) {
    for (const char c : token) {
        if (c == '_' || (isAsciiLetter(c) && !isAsciiHexDigit(c))) {
            return true;
        }
    }
    return false;
}

// Conversion of real literals must not follow the process locale (the editor sets the user's,
// whose decimal point may be a comma).
locale_t classicLocale() {
    // Created once on first use and kept for the life of the process; with a null base, newlocale
    // builds a fresh C locale.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string bitsOf(std::uint64_t pattern, int width) {
    // Most significant bit first: pattern 5 with width 4 gives "0101".
    std::string bits(static_cast<std::size_t>(width), '0');
    for (int k = 0; k < width; ++k) {
        if ((pattern >> k) & 1u) {
            bits[static_cast<std::size_t>(width - 1 - k)] = '1';
        }
    }
    return bits;
}

// The two texts differ only in the parentheses around the last item; the first is chosen when the
// character after '\' is a hexadecimal digit.
const char* const kForbiddenHexEscape =
    "Forbidden combination starting with '\\' is found inside the string.\n    Allowed "
    "combinations are:  \\n,  \\r,  \\\\,  \\\",  \\',  \\HH,  and (at the string end) \\0";
const char* const kForbiddenEscape =
    "Forbidden combination starting with '\\' is found inside the string.\n    Allowed "
    "combinations are:  \\n,  \\r,  \\\\,  \\\",  \\',  \\HH,  and at the string end \\0";

// The keyword group of the reserved word equal to `name`, or null.
const KeywordsGroup* reservedWordGroup(const std::string& name, const ProgramLine& line,
                                       MatchState& state) {
    // Without a processor definition there are no reserved words to compare with.
    if (!state.definition) {
        return nullptr;
    }
    return Symbol::findReservedWordGroup(name, line.macroRowIndex, line.originalRowIndex,
                                         *state.definition, line.diagnostics(), state.reservedWords,
                                         state.keywordIndex);
}

}  // namespace

// Reports only when asked and returns false either way, so a recogniser can fail with a single
// `return refuse(...)`.
bool ProgramLine::refuse(bool report, const std::string& message) const {
    if (report) {
        reportError(message);
    }
    return false;
}

bool ProgramLine::recogniseInteger(const std::string& text, std::size_t& position,
                                   const Integer& declaration, const std::string& callName,
                                   MatchState& state) {
    // Read once: failures below report only if the state was strict when this call began.
    const bool report = state.strict;
    const ProcessorSyntax& settings = *state.settings;
    std::size_t p = position;

    char sign = '\0';
    if (const char* failure = readSign(text, p, sign, settings)) {
        return refuse(report, failure);
    }

    const BaseMarkers markers(settings);
    // In prefix mode the marker comes before the digits; in suffix mode `base` stays 0 until the
    // token has been read.
    int base = markers.prefixMode ? markers.read(text, p) : 0;

    const char first = charAt(text, p);
    bool isNumber;
    // A digit starts a number, and '_' or a letter beyond F starts a label. Anything else, such as
    // 'A5', is a number only after a sign or base marker or when the declaration forbids labels,
    // so a bare 'A5' is read as a label.
    if (isAsciiDigit(first)) {
        isNumber = true;
    } else if (first == '_' || (isAsciiLetter(first) && !isAsciiHexDigit(first))) {
        isNumber = false;
    } else {
        isNumber = sign != '\0' || base != 0 || declaration.isNoLabel();
    }

    std::size_t end = p;
    if (isNumber) {
        // Every hexadecimal digit is taken whatever the base; illegalDigitMessage refuses the ones
        // the base does not allow once the base is known.
        while (isAsciiHexDigit(charAt(text, end))) {
            ++end;
        }
        if (end == p) {
            return refuse(report,
                          "Number (or label) is missing (or it consists of illegal characters).");
        }
    } else {
        while (isNameChar(charAt(text, end))) {
            ++end;
        }
        if (end == p) {
            return refuse(report,
                          "Label (or number) is missing (or it consists of illegal characters).");
        }
    }
    const std::string token = text.substr(p, end - p);
    std::size_t next = end;

    if (!markers.prefixMode) {
        base = markers.read(text, next);
        // A label-like token followed by a hexadecimal suffix is re-read as a number when the
        // declaration does not ask for a label and the token has no '_' or letter beyond F.
        if (!isNumber && base == 16 && !declaration.isLabel() && !hasNonHexNameChar(token)) {
            isNumber = true;
        }
    }

    BinaryNumber value;
    bool known = true;
    if (isNumber) {
        if (declaration.isLabel()) {
            return refuse(report, "The number is used in place where a label is expected.");
        }
        // A declaration that is neither free nor unsigned needs a sign, and an unsigned one that
        // is not free forbids it. A free one allows any sign, except '-' on a nonzero unsigned
        // value, so '-0' still passes.
        if (!declaration.isFree() && !declaration.isUnsigned()) {
            if (sign == '\0') {
                return refuse(report, "Missing mandatory sign (+ or -) in front of the number.");
            }
        } else if (!declaration.isFree()) {
            if (sign != '\0') {
                return refuse(
                    report, std::string("Illegal usage of '") + sign + "' in front of the number.");
            }
        } else if (declaration.isUnsigned() && sign == '-' && !allZeros(token)) {
            return refuse(report, "Illegal usage of '-' in unsigned number.");
        }
        if (base == 0) {
            // With no marker the built-in default base applies, or 10 when there are no built-ins;
            // a default base of 0 makes a marker mandatory.
            base = state.builtIns ? state.builtIns->defaultBase.toInt32() : 10;
            if (base == 0) {
                return refuse(report, markers.prefixMode
                                          ? "Missing mandatory base prefix in front of the number."
                                          : "Missing mandatory base sufix after the number.");
            }
        }
        if (const char* failure = illegalDigitMessage(token, base)) {
            return refuse(report, failure);
        }
        value = BinaryNumber::fromText(token, base, sign == '-');
    } else {
        // A label is refused where the declaration asks for a plain number.
        if (declaration.isNoLabel()) {
            return refuse(report, "The label '" + token +
                                      "' is used in place where 'plain' number is expected.");
        }
        if (sign != '\0') {
            return refuse(report,
                          "Sign (+ or -) cannot be used in front of the label '" + token + "' .");
        }
        if (base != 0) {
            return refuse(report,
                          markers.prefixMode
                              ? "Base prefix cannot be used in front of the label '" + token + "' ."
                              : "Base sufix cannot be used after the label '" + token + "' .");
        }
        // Every name in the label table was compared with the reserved words when it was
        // entered, so only names not (yet) defined need the comparison.
        const Symbol* entry = state.labels ? state.labels->find(token) : nullptr;
        if (!entry) {
            if (const KeywordsGroup* group = reservedWordGroup(token, *this, state)) {
                return refuse(report,
                              "The label used in instruction/directive cannot be equal to " +
                                  Symbol::operandKindText(group->name()) + " '" + token + "'.");
            }
        }

        // Using a macro's name is reported whatever `report` says, and strict is switched on so
        // later recognisers sharing this state report too.
        if (entry && entry->type() == Symbol::MacroReplacementName) {
            reportError("Illegal label " + token + "is used. Label cannot be name of a macro.");
            state.strict = true;
            return false;
        }
        // An automatic label is accepted only where its expansion number matches this line's
        // originRowMark.
        if (entry && entry->type() == Symbol::AutomaticLabel &&
            entry->expansionNumber() != static_cast<std::uint16_t>(originRowMark)) {
            return refuse(report, "Label " + token + "cannot be used outside of its macro.");
        }
        if (entry) {
            value = entry->value();
        } else if (!state.builtIns || state.builtIns->passNumber.toInt32() != 2) {
            // Defined further down, perhaps: the second pass translates the line again.
            rowTranslationMark = 0;
            // Outside pass 2, or with no built-ins, the label is taken as unknown: the piece is
            // still appended, flagged so, with `value` left default-constructed.
            known = false;
        } else {
            // On pass 2 a name still missing from the table is reported as undefined, whatever
            // `report` says.
            reportError("Found usage of undefined label " + token + ".");
            state.strict = true;
            return false;
        }
    }

    // Example: a signed declaration of width 4 refuses 9, giving the allowed range [-8, 7].
    if (!inIntegerRange(declaration, value)) {
        BinaryNumber lowest;
        BinaryNumber highest;
        integerRange(declaration, lowest, highest);
        return refuse(report, std::string(isNumber ? "The number is out of range."
                                                   : "The label has value that is out of range.") +
                                  "\n    Allowed range is[" + lowest.toDecimal() + ", " +
                                  highest.toDecimal() + "].");
    }

    MachineCodeIntegerRepl& piece = appendIntegerPiece(callName, std::move(value), &declaration);
    piece.setIsNumber(isNumber);
    piece.setIsLabel(!isNumber);
    piece.setValueKnown(known);
    // `next` is one past the operand and any suffix; `position` is left on its last character, as
    // in the other recognisers.
    position = next - 1;
    return true;
}

bool ProgramLine::recogniseIndex(const std::string& text, std::size_t& position,
                                 const IndexReplacement& declaration, const std::string& callName,
                                 MatchState& state) {
    const bool report = state.strict;
    std::size_t end = position;
    // Only decimal digits: an index takes no sign, base marker or label.
    while (isAsciiDigit(charAt(text, end))) {
        ++end;
    }
    if (end == position) {
        return refuse(report, "Decimal number (index) is expected but not found.");
    }
    const std::string digits = text.substr(position, end - position);
    // '0' alone passes, but '007' is refused.
    if (digits.size() > 1 && digits[0] == '0') {
        return refuse(report,
                      "Illegal index '" + digits + "' (leading zeros are not allowed in index).");
    }
    BinaryNumber value = BinaryNumber::fromText(digits, 10);
    // The width is clamped as in rangeWidth.
    int width = declaration.width().toInt32();
    width =
        width < 1 ? 1 : (width > BinaryNumber::kMaxLeftShift ? BinaryNumber::kMaxLeftShift : width);
    const BinaryNumber one = BinaryNumber::fromInt(1);
    // The largest index is 2^width - 1: for width 3, '7' passes and '8' is refused.
    if (BinaryNumber::compare(value, one.shiftLeft(width) - one) > 0) {
        return refuse(report, "Decimal number (index) is out of range.");
    }
    appendPiece(std::make_unique<MachineCodeIndexRepl>(callName, std::move(value), &declaration));
    position = end - 1;
    return true;
}

bool ProgramLine::recogniseReal(const std::string& text, std::size_t& position,
                                const RealNumber& declaration, const std::string& callName,
                                MatchState& state) {
    const bool report = state.strict;
    std::size_t p = position;
    char sign = '\0';
    if (const char* failure = readSign(text, p, sign, *state.settings)) {
        return refuse(report, failure);
    }

    std::size_t end = p;
    std::size_t points = 0;
    // Digits and points are taken as one run so that a missing, leading or repeated point can be
    // named in the messages below.
    for (char c = charAt(text, end); isAsciiDigit(c) || c == '.'; c = charAt(text, ++end)) {
        points += c == '.' ? 1 : 0;
    }
    if (end == p) {
        return refuse(report,
                      "Floating point number is missing (or it consists of illegal characters).");
    }
    // end > p, so p is inside the text. '.5' is refused here, while '5.' is accepted.
    if (!isAsciiDigit(text[p])) {
        return refuse(report, "Floating point number must start with decimal digit.");
    }
    if (points == 0) {
        return refuse(report, "Missing point '.' in floating point number.");
    }
    if (points > 1) {
        return refuse(report, "Multiple points '.' are forbidden in floating point number.");
    }

    // The literal is rebuilt from sign, mantissa and exponent, so a space skipped after a
    // separator sign never reaches the conversion.
    std::string literal;
    if (sign != '\0') {
        literal += sign;
    }
    literal.append(text, p, end - p);
    const char e = charAt(text, end);
    if (e == 'E' || e == 'e') {
        // After 'e' an optional sign and at least one digit must follow: '1.5e+' is refused, and
        // the message quotes 'e+'.
        const std::size_t start = end++;
        if (isSign(charAt(text, end))) {
            ++end;
        }
        const std::size_t digits = end;
        while (isAsciiDigit(charAt(text, end))) {
            ++end;
        }
        if (end == digits) {
            return refuse(report, "Missing exponent (after '" + text.substr(start, end - start) +
                                      "') in floating point number.");
        }
        literal.append(text, start, end - start);
    }

    // Out of range means too big for the format, or so small that nothing of it is left;
    // a subnormal result is still a number of the format.
    std::string bits;
    // errno is cleared first because strtod_l and strtof_l set it only on a range error and never
    // reset it.
    errno = 0;
    if (declaration.isIeee64()) {
        const double number = strtod_l(literal.c_str(), nullptr, classicLocale());
        // A subnormal result may also set ERANGE, so only an infinite or zero result is refused.
        if (errno == ERANGE && (std::isinf(number) || number == 0.0)) {
            return refuse(report,
                          "The floating point number is out of range for 64-bit IEEE "
                          "format.");
        }
        std::uint64_t pattern = 0;
        // The IEEE bit pattern is copied out with memcpy and spelled as 64 bits, sign bit first.
        std::memcpy(&pattern, &number, sizeof pattern);
        bits = bitsOf(pattern, 64);
    } else {
        // Converting straight to float rounds the literal once, rather than to double and then
        // again to float.
        const float number = strtof_l(literal.c_str(), nullptr, classicLocale());
        if (errno == ERANGE && (std::isinf(number) || number == 0.0f)) {
            return refuse(report,
                          "The floating point number is out of range for 32-bit IEEE "
                          "format.");
        }
        std::uint32_t pattern = 0;
        std::memcpy(&pattern, &number, sizeof pattern);
        bits = bitsOf(pattern, 32);
    }
    appendPiece(std::make_unique<MachineCodeRealRepl>(
        callName, BinaryNumber::fromBits(std::move(bits)), &declaration));
    position = end - 1;
    return true;
}

bool ProgramLine::recogniseString(const std::string& text, std::size_t& position,
                                  const StringReplacement& declaration, const std::string& callName,
                                  MatchState& state) {
    const bool report = state.strict;
    const char open = charAt(text, position);
    // One opening quote is accepted per quoting kind, and the same character must close the
    // string.
    if (declaration.isDoubleQuoted() && open != '"') {
        return refuse(report, "String must start with double quote (\") character .");
    }
    if (declaration.isSingleQuoted() && open != '\'') {
        return refuse(report, "String must start with single quote (') character.");
    }
    if (declaration.isFreeQuoted() && open != '"' && open != '\'') {
        return refuse(report,
                      "String must start with single quote (') or double quote (\") character.");
    }

    // Escape errors are reported whatever the call: the operand is plainly a string.
    auto escapeError = [&](const char* message) {
        reportError(message);
        state.strict = true;
        return false;
    };

    std::vector<BinaryNumber> codes;
    std::size_t p = position + 1;
    for (;;) {
        if (p >= text.size()) {
            // Line preparation closes every string, so this is not an operand of this kind.
            return false;
        }
        const char c = text[p];
        // Only the opening character closes: inside a double-quoted string a single quote is an
        // ordinary character.
        if (c == open) {
            break;
        }
        if (c != '\\') {
            // Each plain character becomes its byte value, read as unsigned so that bytes above
            // 127 stay positive.
            codes.push_back(BinaryNumber::fromInt(static_cast<unsigned char>(c)));
            ++p;
            continue;
        }
        const char escaped = charAt(text, p + 1);
        // \0 is never the start of a pair of hexadecimal digits: it ends the string.
        if (escaped == '0' && charAt(text, p + 2) != open) {
            return escapeError("Combination '\\0' is allowed only at the end of a string.");
        }
        int code = 0;
        // A true result from readEscape is taken as a forbidden combination; otherwise `code`
        // holds the value it gives.
        if (readEscape(text, p, false, code)) {
            return escapeError(isAsciiHexDigit(escaped) ? kForbiddenHexEscape : kForbiddenEscape);
        }
        codes.push_back(BinaryNumber::fromInt(code));
    }

    // A terminated string gets one zero code at its end unless its last code is already zero; an
    // empty terminated string gives a single zero.
    if (declaration.isTerminated() && (codes.empty() || !codes.back().isZero())) {
        codes.push_back(BinaryNumber());
    }
    appendPiece(std::make_unique<MachineCodeStringRepl>(callName, std::move(codes), &declaration));
    // `position` is left on the closing quote, the last character of the operand.
    position = p;
    return true;
}

}  // namespace valtoris
