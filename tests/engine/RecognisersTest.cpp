#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"
#include "translation/MatchState.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/MachineCodePieces.h"

using namespace valtoris;

namespace {

// What a recogniser left behind for one operand.
struct Outcome {
    // The recogniser's return value.
    bool matched = false;
    std::string value;    // the piece's value in decimal (integers, indexes)
    std::string bits;     // the piece's bits (reals)
    std::string message;  // the reported message without its location
    std::size_t end = 0;  // the position after the call
    // The first piece the line holds after the call, or null when the call added none.
    const MachineCodeBase* piece = nullptr;
};

// Chooses which recogniser run calls and which declaration type it casts to.
enum class Kind { Integer, Index, Real, String };

class RecognisersTest : public AssemblingFixture {
protected:
    // Pass number 1 puts the recognisers in the first pass, where an undefined label is accepted.
    // LOOP (32) and FAR (300) are ordinary labels, and MAC is a macro name. AUTO is an automatic
    // label with value 7, tied to origin row 3, which LabelLookup sets on the line to make it
    // usable.
    RecognisersTest() {
        builtIns.passNumber = BinaryNumber::fromInt(1);
        state.definition = definition.get();
        state.useSettings(settings());
        state.labels = &labels;
        state.builtIns = &builtIns;
        labels.append(Symbol("LOOP", Symbol::OrdinaryLabel, 0, BinaryNumber::fromInt(32)));
        labels.append(Symbol("FAR", Symbol::OrdinaryLabel, 0, BinaryNumber::fromInt(300)));
        labels.append(Symbol("MAC", Symbol::MacroReplacementName, 0, BinaryNumber()));
        labels.append(Symbol("AUTO", Symbol::AutomaticLabel, 3, BinaryNumber::fromInt(7)));
    }

    // Bit flags combined with '|' for integer(); 0 sets none of them, and the tests then expect a
    // mandatory sign.
    enum Attribute { Free = 1, Signed = 2, Unsigned = 4, LabelOnly = 8, NoLabel = 16 };

    static std::unique_ptr<Integer> integer(int attributes, int width) {
        auto declaration = std::make_unique<Integer>();
        declaration->setName("n");
        declaration->setWidth(BinaryNumber::fromInt(width));
        declaration->setFree((attributes & Free) != 0);
        declaration->setSigned((attributes & Signed) != 0);
        declaration->setUnsigned((attributes & Unsigned) != 0);
        declaration->setLabel((attributes & LabelOnly) != 0);
        declaration->setNoLabel((attributes & NoLabel) != 0);
        return declaration;
    }

    // Recognises `operand`, which stands at position 1 of an instruction field, with the
    // report flag on unless `report` is false.
    Outcome run(Kind kind, const Replacement& declaration, const std::string& operand,
                bool report = true) {
        // Wraps the operand as a prepared instruction field would look, " op \n", so position 1 is
        // its first character and the closing space stops it.
        fieldText = " " + operand + " \n";
        line.keepFields(lineTexts, {}, fieldText);
        line.resetPieceLevels();
        // Clearing the console and the counter leaves each row with only its own messages and
        // count.
        console.clear();
        counter = BinaryNumber();
        // The report flag goes into state.strict; some failures set it back to true, and
        // LabelLookup checks this.
        state.strict = report;
        std::size_t position = 1;
        Outcome outcome;
        const std::string& text = fieldText;
        switch (kind) {
            case Kind::Integer:
                outcome.matched = line.recogniseInteger(
                    text, position, static_cast<const Integer&>(declaration), "op", state);
                break;
            case Kind::Index:
                outcome.matched = line.recogniseIndex(
                    text, position, static_cast<const IndexReplacement&>(declaration), "op", state);
                break;
            case Kind::Real:
                outcome.matched = line.recogniseReal(
                    text, position, static_cast<const RealNumber&>(declaration), "op", state);
                break;
            case Kind::String:
                outcome.matched = line.recogniseString(
                    text, position, static_cast<const StringReplacement&>(declaration), "op",
                    state);
                break;
        }
        // The recogniser moves position in place; for "+127" at positions 1 to 4 a match leaves it
        // at 4, the last character.
        outcome.end = position;
        const std::string prefix = "Error in line 1: ";
        // rfind at 0 is a starts-with test; the prefix and the final line break are removed, and
        // any other console text is kept whole, empty when nothing was reported.
        if (console.all.rfind(prefix, 0) == 0) {
            outcome.message = console.all.substr(prefix.size());
            outcome.message.pop_back();  // the line break
        } else {
            outcome.message = console.all;
        }
        const auto& pieces = line.currentPieces();
        // A match must add exactly one piece and a failure none.
        EXPECT_EQ(pieces.size(), outcome.matched ? 1u : 0u) << operand;
        if (!pieces.empty()) {
            outcome.piece = pieces.front().get();
            EXPECT_EQ(outcome.piece->name(), "op");
            // Integer and index pieces give a decimal value and real pieces a bit string; the
            // string tests read codes themselves.
            if (outcome.piece->isIntegerReplacement()) {
                outcome.value =
                    static_cast<const MachineCodeIntegerRepl&>(*outcome.piece).value().toDecimal();
            } else if (outcome.piece->isIndexReplacement()) {
                outcome.value =
                    static_cast<const MachineCodeIndexRepl&>(*outcome.piece).value().toDecimal();
            } else if (outcome.piece->isRealReplacement()) {
                outcome.bits = static_cast<const MachineCodeRealRepl&>(*outcome.piece).bits();
            }
        }
        return outcome;
    }

    // Rows of operand text and the expected value ("=value") or message.
    struct Row {
        std::string operand;
        std::string expected;
    };

    void expectRows(Kind kind, const Replacement& declaration, const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            const Outcome outcome = run(kind, declaration, row.operand);
            // Every row has a non-empty expected text, so reading its first character is always in
            // range.
            if (row.expected[0] == '=') {
                EXPECT_TRUE(outcome.matched) << row.operand << ": " << outcome.message;
                EXPECT_EQ("=" + (kind == Kind::Real ? outcome.bits : outcome.value), row.expected)
                    << row.operand;
                // The whole operand was consumed, and the position is on its last character.
                EXPECT_EQ(outcome.end, row.operand.size()) << row.operand;
            } else {
                EXPECT_FALSE(outcome.matched) << row.operand;
                EXPECT_EQ(outcome.message, row.expected) << row.operand;
                // A failed recognition must leave the position where it started.
                EXPECT_EQ(outcome.end, 1u) << row.operand;
            }
        }
    }

    // Only the hexadecimal and binary lists are replaced, so decimal keeps its built-in markers
    // (see "%D99" below).
    void usePrefixes() {
        settings().defaultMarkers = false;
        settings().markersArePrefixes = true;
        settings().hexadecimalMarkers = {"0x", "$"};
        settings().binaryMarkers = {"0b"};
    }

    // The decimal list is emptied here, so no decimal marker remains under suffixes.
    void useSuffixes() {
        settings().defaultMarkers = false;
        settings().markersAreSuffixes = true;
        settings().hexadecimalMarkers = {"H", ".h"};
        settings().binaryMarkers = {"%B"};
        settings().decimalMarkers = {};
    }

    ProgramLine line{diagnostics};
    std::string fieldText;  // the line views it
    SymbolTable labels;
    BuiltInValues builtIns;
    MatchState state;
};

// With sign required, an 8-bit signed operand spans [-128, 127] and needs a '+' or '-' even when
// positive.
TEST_F(RecognisersTest, IntegerSignRulesAndRanges) {
    const auto signed8 = integer(Signed, 8);
    expectRows(Kind::Integer, *signed8,
               {{"+127", "=127"},
                {"-128", "=-128"},
                {"127", "Missing mandatory sign (+ or -) in front of the number."},
                {"+128", "The number is out of range.\n    Allowed range is[-128, 127]."},
                {"-129", "The number is out of range.\n    Allowed range is[-128, 127]."}});

    // The free range joins the signed low end and the unsigned high end: for 8 bits that is [-2^7,
    // 2^8-1] = [-128, 255]. 1099511627776 (2^40) is rejected as well, even though it does not fit
    // in 32 bits.
    const auto free8 = integer(Free, 8);
    expectRows(
        Kind::Integer, *free8,
        {{"-128", "=-128"},
         {"255", "=255"},
         {"+255", "=255"},
         {"0", "=0"},
         {"256", "The number is out of range.\n    Allowed range is[-128, 255]."},
         {"-129", "The number is out of range.\n    Allowed range is[-128, 255]."},
         {"1099511627776", "The number is out of range.\n    Allowed range is[-128, 255]."}});

    // Ranges compared as machine integers (values of up to 32 bits, widths up to 62) and with
    // numbers beyond them.
    const auto free31 = integer(Free, 31);
    // For 31 bits the range is [-2^30, 2^31-1] = [-1073741824, 2147483647].
    expectRows(Kind::Integer, *free31,
               {{"2147483647", "=2147483647"},
                {"-1073741824", "=-1073741824"},
                {"2147483648",
                 "The number is out of range.\n    Allowed range is[-1073741824, 2147483647]."},
                {"-1073741825",
                 "The number is out of range.\n    Allowed range is[-1073741824, 2147483647]."}});
    const auto free32 = integer(Free, 32);
    expectRows(Kind::Integer, *free32,
               {{"4294967295", "=4294967295"},
                {"-2147483648", "=-2147483648"},
                {"4294967296",
                 "The number is out of range.\n    Allowed range is[-2147483648, 4294967295]."}});
    // For 62 bits the range is [-2^61, 2^62-1], far beyond 32-bit values.
    const auto free62 = integer(Free, 62);
    expectRows(Kind::Integer, *free62,
               {{"-2147483648", "=-2147483648"},
                {"4611686018427387903", "=4611686018427387903"},
                {"4611686018427387904",
                 "The number is out of range.\n    Allowed range is[-2305843009213693952, "
                 "4611686018427387903]."}});

    // Free and unsigned: a minus is accepted only on zero ("-0", "-000"), and the range is [0,
    // 2^8-1].
    const auto freeUnsigned8 = integer(Free | Unsigned, 8);
    expectRows(Kind::Integer, *freeUnsigned8,
               {{"-0", "=0"},
                {"-000", "=0"},
                {"+5", "=5"},
                {"5", "=5"},
                {"-1", "Illegal usage of '-' in unsigned number."},
                {"256", "The number is out of range.\n    Allowed range is[0, 255]."}});

    // Unsigned but not free takes no sign of either kind.
    const auto unsigned8 = integer(Unsigned, 8);
    expectRows(Kind::Integer, *unsigned8,
               {{"5", "=5"},
                {"+5", "Illegal usage of '+' in front of the number."},
                {"-5", "Illegal usage of '-' in front of the number."}});

    // Neither free nor unsigned: a sign is mandatory, and the range is the free one.
    const auto plain8 = integer(0, 8);
    expectRows(Kind::Integer, *plain8,
               {{"+255", "=255"},
                {"-128", "=-128"},
                {"5", "Missing mandatory sign (+ or -) in front of the number."}});
}

// A space is rejected before the number, before the sign and after the sign; once '+' is also a
// separator, spaces may stand around it.
TEST_F(RecognisersTest, SpacesAroundTheSign) {
    const auto free8 = integer(Free, 8);
    expectRows(Kind::Integer, *free8,
               {{" 5", "Illegal space is found in front of number."},
                {" +5", "Illegal space is found in front of sign (+ or -) of the number."},
                {"+ 5", "Illegal space is found after sign (+ or -) of the number."}});
    // A sign that is also a separator may have spaces on both sides.
    settings().separators += "+";
    expectRows(Kind::Integer, *free8, {{"+ 5", "=5"}, {" + 5", "=5"}});
}

// Without markers the base comes from builtIns.defaultBase, decimal at first, so "12A" fails on
// the letter.
TEST_F(RecognisersTest, DefaultBaseWithoutMarkers) {
    const auto free16 = integer(Free, 16);
    expectRows(Kind::Integer, *free16,
               {{"12", "=12"}, {"12A", "Illegal character (not 0-9) is found in decimal number."}});
    // Base 16 reads "1F" as 31 and "+0ff" as 255, with the sign in front and letters of either
    // case.
    builtIns.defaultBase = BinaryNumber::fromInt(16);
    expectRows(Kind::Integer, *free16, {{"1F", "=31"}, {"+0ff", "=255"}});
    builtIns.defaultBase = BinaryNumber::fromInt(2);
    expectRows(
        Kind::Integer, *free16,
        {{"101", "=5"}, {"102", "Illegal character (not 0 or 1) is found in binary number."}});
    // An empty default base means no base is implied, so a marker becomes mandatory; the message
    // names a suffix once the markers are suffixes.
    builtIns.defaultBase = BinaryNumber();
    expectRows(Kind::Integer, *free16,
               {{"12", "Missing mandatory base prefix in front of the number."}});
    useSuffixes();
    expectRows(Kind::Integer, *free16, {{"12", "Missing mandatory base sufix after the number."}});
}

TEST_F(RecognisersTest, BasePrefixes) {
    usePrefixes();
    const auto free16 = integer(Free, 16);
    // The sign comes before the prefix: "-$10" is -16.
    expectRows(Kind::Integer, *free16,
               {{"0x1F", "=31"},
                {"$ff", "=255"},
                {"-$10", "=-16"},
                {"0b101", "=5"},
                {"%D99", "=99"},  // the decimal list kept its built-in markers
                {"0b12", "Illegal character (not 0 or 1) is found in binary number."},
                {"0xZZ", "Base prefix cannot be used in front of the label 'ZZ' ."},
                {"0x", "Number (or label) is missing (or it consists of illegal characters)."}});
}

TEST_F(RecognisersTest, BaseSuffixes) {
    useSuffixes();
    builtIns.defaultBase = BinaryNumber();
    const auto free16 = integer(Free, 16);
    // "0FFH" starts with a digit and so is a number; "101%B" is 5.
    expectRows(Kind::Integer, *free16,
               {{"0FFH", "=255"},
                {"101%B", "=5"},
                // Only hexadecimal letters and a suffix of its own: a number after all.
                {"AB.h", "=171"},
                {"AG.h", "Base sufix cannot be used after the label 'AG' ."}});
    // The label token takes the H, so no suffix follows it: FFH is a label.
    const Outcome label = run(Kind::Integer, *free16, "FFH");
    ASSERT_TRUE(label.matched);
    const auto& piece = static_cast<const MachineCodeIntegerRepl&>(*label.piece);
    EXPECT_TRUE(piece.isLabel());
    // "FFH" is not in the table and the pass is the first, so its value is still unknown.
    EXPECT_FALSE(piece.isValueKnown());
    // Where no label may stand, the same text is a number with its suffix.
    const auto noLabel = integer(Free | NoLabel, 16);
    expectRows(Kind::Integer, *noLabel, {{"FFH", "=255"}});
}

TEST_F(RecognisersTest, NumbersAndLabelsWhereTheOtherIsExpected) {
    const auto labelOnly = integer(LabelOnly, 16);
    const auto noLabel = integer(Free | NoLabel, 8);
    // A label-only operand takes LOOP's value 32 and rejects a plain number.
    expectRows(Kind::Integer, *labelOnly,
               {{"LOOP", "=32"}, {"5", "The number is used in place where a label is expected."}});
    // Where labels are barred, "FF" is read as a decimal number and fails on its letters.
    expectRows(Kind::Integer, *noLabel,
               {{"LOOP", "The label 'LOOP' is used in place where 'plain' number is expected."},
                {"FF", "Illegal character (not 0-9) is found in decimal number."}});
    const auto free8 = integer(Free, 8);
    expectRows(
        Kind::Integer, *free8,
        {{"-LOOP", "Sign (+ or -) cannot be used in front of the label 'LOOP' ."},
         {"LOOP", "=32"},
         {"_", "=0"},  // not defined yet: the first pass leaves it for the second
         {"FAR", "The label has value that is out of range.\n    Allowed range is[-128, 255]."},
         {",", "Label (or number) is missing (or it consists of illegal characters)."},
         {"+,", "Number (or label) is missing (or it consists of illegal characters)."}});
}

// LabelLookup covers how label operands are resolved across both passes and inside macros.
TEST_F(RecognisersTest, LabelLookup) {
    const auto free16 = integer(Free, 16);

    Outcome outcome = run(Kind::Integer, *free16, "LOOP");
    ASSERT_TRUE(outcome.matched);
    auto* piece = static_cast<const MachineCodeIntegerRepl*>(outcome.piece);
    EXPECT_TRUE(piece->isLabel());
    EXPECT_FALSE(piece->isNumber());
    // A table label gives a piece marked as a label, not a number, with its value known.
    EXPECT_TRUE(piece->isValueKnown());

    // Undefined in the first pass: accepted with value 0, and the line waits for the second.
    line.rowTranslationMark = 1;
    outcome = run(Kind::Integer, *free16, "LATER");
    ASSERT_TRUE(outcome.matched);
    piece = static_cast<const MachineCodeIntegerRepl*>(outcome.piece);
    EXPECT_EQ(outcome.value, "0");
    EXPECT_FALSE(piece->isValueKnown());
    // The undefined label clears the line's mark from 1 to 0, so the line is translated again in
    // the second pass.
    EXPECT_EQ(line.rowTranslationMark, 0);

    // Undefined in the second pass, or a macro name: reported even without the report flag.
    builtIns.passNumber = BinaryNumber::fromInt(2);
    outcome = run(Kind::Integer, *free16, "LATER", false);
    EXPECT_FALSE(outcome.matched);
    EXPECT_EQ(outcome.message, "Found usage of undefined label LATER.");
    // These errors are reported even with the flag off, and the flag is switched back on.
    EXPECT_TRUE(state.strict);
    outcome = run(Kind::Integer, *free16, "MAC", false);
    EXPECT_EQ(outcome.message, "Illegal label MACis used. Label cannot be name of a macro.");
    EXPECT_TRUE(state.strict);

    // An automatic label only within its own expansion.
    outcome = run(Kind::Integer, *free16, "AUTO");
    EXPECT_EQ(outcome.message, "Label AUTOcannot be used outside of its macro.");
    // With the line's origin set to AUTO's origin row 3, the label is found with its value 7.
    line.originRowMark = 3;
    outcome = run(Kind::Integer, *free16, "AUTO");
    EXPECT_EQ(outcome.value, "7");
}

TEST_F(RecognisersTest, LabelEqualToAReservedWord) {
    // The register pattern uses the 3-bit index rn, so only R0 to R7 are register names.
    parseDefinition(
        "init { }\n"
        "indexes { rn(3); }\n"
        "reserved_words { registers { \"R`rn`\" } directives { \"ORG\" } }\n"
        "instructions { \"NOP\" = 0 }\n");
    const auto free16 = integer(Free, 16);
    expectRows(
        Kind::Integer, *free16,
        {{"R5", "The label used in instruction/directive cannot be equal to register name 'R5'."},
         {"ORG",
          "The label used in instruction/directive cannot be equal to directive name 'ORG'."},
         {"R8", "=0"}});  // beyond the index's width: an ordinary, undefined label
}

// With the flag off a failure prints nothing, leaves the counter at 0 and keeps the flag off.
TEST_F(RecognisersTest, FailuresAreSilentWithoutTheReportFlag) {
    const auto signed8 = integer(Signed, 8);
    const Outcome outcome = run(Kind::Integer, *signed8, "+300", false);
    EXPECT_FALSE(outcome.matched);
    EXPECT_EQ(console.all, "");
    EXPECT_EQ(counter.toInt32(), 0);
    EXPECT_FALSE(state.strict);
}

// A 4-bit index spans 0 to 15; "0" alone is accepted, but any other leading zero is refused.
TEST_F(RecognisersTest, Indexes) {
    IndexReplacement index4;
    index4.setWidth(BinaryNumber::fromInt(4));
    expectRows(Kind::Index, index4,
               {{"0", "=0"},
                {"15", "=15"},
                {"16", "Decimal number (index) is out of range."},
                {"00", "Illegal index '00' (leading zeros are not allowed in index)."},
                {"007", "Illegal index '007' (leading zeros are not allowed in index)."},
                {"x", "Decimal number (index) is expected but not found."}});
}

TEST_F(RecognisersTest, RealsBecomeIeeeBitPatterns) {
    // With no format set, the tests expect the 32-bit IEEE encoding.
    RealNumber ieee32;
    RealNumber ieee64;
    ieee64.setFormat(RealNumber::Format::Ieee64);
    // "1.0" encodes as sign 0, exponent 01111111 (127, meaning 2^0) and mantissa 0; "-2.5" as sign
    // 1, exponent 128 (2^1) and mantissa .01, that is 1.25 * 2. A point is required and must
    // follow a digit, while "1." alone is enough.
    expectRows(Kind::Real, ieee32,
               {{"1.", "=00111111100000000000000000000000"},
                {"1.0", "=00111111100000000000000000000000"},
                {"1.5E-3", "=00111010110001001001101110100110"},
                {"-2.5", "=11000000001000000000000000000000"},
                {"3.4e+38", "=01111111011111111100100110011110"},
                {".5", "Floating point number must start with decimal digit."},
                {"15", "Missing point '.' in floating point number."},
                {"1E5", "Missing point '.' in floating point number."},
                {"1.2.3", "Multiple points '.' are forbidden in floating point number."},
                {"x", "Floating point number is missing (or it consists of illegal characters)."},
                {"1.5E", "Missing exponent (after 'E') in floating point number."},
                {"1.5e-", "Missing exponent (after 'e-') in floating point number."},
                {"1.0E39", "The floating point number is out of range for 32-bit IEEE format."},
                {"1.0E-60", "The floating point number is out of range for 32-bit IEEE format."}});
    // The 64-bit format takes 1.0E300 but not 1.0E309, which is beyond its range.
    expectRows(Kind::Real, ieee64,
               {{"1.0", "=0011111111110000000000000000000000000000000000000000000000000000"},
                {"1.0E300", "=0111111000110111111001000011110010001000000000000111010110011100"},
                {"1.0E309", "The floating point number is out of range for 64-bit IEEE format."}});
}

TEST_F(RecognisersTest, StringsWithEscapes) {
    // A declaration with no quote set takes single quotes only.
    StringReplacement single;
    StringReplacement terminated;
    terminated.setQuotes(StringReplacement::Quotes::Double);
    terminated.setTerminated(true);
    StringReplacement free;
    free.setQuotes(StringReplacement::Quotes::Free);

    auto codes = [&](const StringReplacement& declaration, const std::string& operand) {
        const Outcome outcome = run(Kind::String, declaration, operand);
        EXPECT_TRUE(outcome.matched) << operand << ": " << outcome.message;
        // The position is on the closing quote.
        EXPECT_EQ(outcome.end, operand.size()) << operand;
        std::vector<int> values;
        if (outcome.piece) {
            for (const BinaryNumber& code :
                 static_cast<const MachineCodeStringRepl&>(*outcome.piece).codes()) {
                values.push_back(code.toInt32());
            }
        }
        return values;
    };
    using Codes = std::vector<int>;
    // A closing \0 gives a 0 code; two hexadecimal digits after '\' give one code, so "\41" is
    // 0x41.
    EXPECT_EQ(codes(single, "'ab\\0'"), (Codes{97, 98, 0}));
    EXPECT_EQ(codes(single, "'\\41\\n\\r\\\\\\'\\\"'"), (Codes{0x41, 10, 13, 92, 39, 34}));
    // "\1a" is 0x1A, and the ';' after it is part of the string, not a comment.
    EXPECT_EQ(codes(single, "'\\1a;'"), (Codes{0x1A, ';'}));
    EXPECT_EQ(codes(single, "''"), Codes{});
    // A terminated string gets a 0 code appended, even when empty; when it already ends with \0
    // ("a\0") no second 0 is added.
    EXPECT_EQ(codes(terminated, "\"\""), Codes{0});
    EXPECT_EQ(codes(terminated, "\"a\""), (Codes{97, 0}));
    EXPECT_EQ(codes(terminated, "\"a\\0\""), (Codes{97, 0}));
    // Free quoting takes either quote character.
    EXPECT_EQ(codes(free, "\"x\""), Codes{'x'});
    EXPECT_EQ(codes(free, "'x'"), Codes{'x'});

    // A string in the wrong quote is refused, with a message naming the quote that was expected.
    expectRows(Kind::String, single,
               {{"\"a\"", "String must start with single quote (') character."}});
    expectRows(Kind::String, terminated,
               {{"'a'", "String must start with double quote (\") character ."}});
    expectRows(Kind::String, free,
               {{"x", "String must start with single quote (') or double quote (\") character."}});
}

// Escape errors are reported even with the flag off, and each one switches the flag back on.
TEST_F(RecognisersTest, StringEscapeErrorsAreAlwaysReported) {
    StringReplacement single;
    const std::vector<Row> rows = {
        {"'a\\0b'", "Combination '\\0' is allowed only at the end of a string."},
        {"'\\0A'", "Combination '\\0' is allowed only at the end of a string."},
        {"'a\\x'",
         "Forbidden combination starting with '\\' is found inside the string.\n    Allowed "
         "combinations are:  \\n,  \\r,  \\\\,  \\\",  \\',  \\HH,  and at the string end \\0"},
        {"'a\\4z'",
         "Forbidden combination starting with '\\' is found inside the string.\n    Allowed "
         "combinations are:  \\n,  \\r,  \\\\,  \\\",  \\',  \\HH,  and (at the string end) \\0"}};
    for (const Row& row : rows) {
        const Outcome outcome = run(Kind::String, single, row.operand, false);
        EXPECT_FALSE(outcome.matched);
        EXPECT_EQ(outcome.message, row.expected);
        EXPECT_TRUE(state.strict) << row.operand;
    }
}

}  // namespace
