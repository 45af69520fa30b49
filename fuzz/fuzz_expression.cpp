// Operand expressions from arbitrary bytes, under syntaxes chosen by the first byte: number
// markers as prefixes or suffixes, octal and C escapes, a location counter that is also a
// marker or a name character, and functions called with and without parentheses. Besides
// crashes, hangs and runaway memory, it traps on a result or error that points outside the
// text, and on an answer that changes when the same text is read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "translation/OperandExpression.h"

using namespace valtoris;

namespace {

// Names are known, forward or undefined by their first character, so that every path of a
// lookup is reached; functions keep the low byte of their first argument.
class Environment : public ExpressionEnvironment {
public:
    Lookup name(std::string_view name, BinaryNumber& value, std::string& message) override {
        switch (static_cast<unsigned char>(name[0]) % 5) {
            case 0:
                value = BinaryNumber::fromInt(static_cast<int64_t>(name.size()) * 4099);
                return Lookup::Known;
            case 1:
                return Lookup::NotYetKnown;
            case 2:
                return Lookup::Undefined;
            case 3:
                message = "reserved";
                return Lookup::Refused;
            default:
                message = "a macro";
                return Lookup::Misused;
        }
    }
    Lookup locationCounter(BinaryNumber& value) override {
        value = BinaryNumber::fromInt(0x8000);
        return Lookup::Known;
    }
    bool callFunction(std::size_t index, const BinaryNumber* arguments, std::size_t,
                      BinaryNumber& result, std::string& message) override {
        if (index == 3 && arguments[0].bitAt(0)) {
            message = "odd";
            return false;
        }
        result = arguments[0] & BinaryNumber::fromInt(255);
        return true;
    }
    int defaultBase() const override { return base; }

    int base = 10;
};

ExpressionSyntax syntaxFor(uint8_t choice) {
    ExpressionSyntax syntax;
    syntax.markersArePrefixes = (choice & 1) == 0;
    if (syntax.markersArePrefixes) {
        syntax.binaryMarkers = {"0b", "%"};
        syntax.hexadecimalMarkers = {"0x", "$"};
    } else {
        syntax.binaryMarkers = {"B"};
        syntax.decimalMarkers = {"D"};
        syntax.hexadecimalMarkers = {"H", "#H"};
    }
    syntax.octalLeadingZero = (choice & 2) != 0;
    syntax.cEscapes = (choice & 4) != 0;
    syntax.ignoreCase = (choice & 8) != 0;
    static const char* const kCounters[4] = {"", ".", "$", "*"};
    syntax.locationCounter = kCounters[(choice >> 4) & 3];
    syntax.nameCharacters = (choice & 64) != 0 ? ".$" : "";
    syntax.localLabelSuffix = (choice & 128) != 0 ? '$' : '\0';
    syntax.characterQuotes = "'\"";
    syntax.functions = {{"%hi", 1}, {"LOW", 1}, {"<", 1}, {"EVEN", 1}, {"MAX", 2}};
    return syntax;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const OperandExpression expressions(syntaxFor(data[0]));
    Environment environment;
    environment.base = (data[1] & 3) == 0 ? 0 : ((data[1] & 3) == 1 ? 16 : 10);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t start = data[1] >> 2 < text.size() ? data[1] >> 2 : 0;

    ExpressionValue first;
    ExpressionError firstError;
    const bool ok = expressions.evaluate(text, start, environment, first, firstError);
    if (ok ? first.end > text.size() || first.end <= start : firstError.offset > text.size()) {
        __builtin_trap();
    }
    ExpressionValue again;
    ExpressionError againError;
    if (expressions.evaluate(text, start, environment, again, againError) != ok ||
        (ok && (!again.value.sameBits(first.value) || again.end != first.end)) ||
        (!ok && againError.message != firstError.message)) {
        __builtin_trap();
    }
    return 0;
}
