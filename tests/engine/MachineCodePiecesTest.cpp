/*
 * Tests the machine-code pieces: records tagged with one of six kinds (VESK block, string,
 * integer, real, index or sign replacement) that yield bit strings. Integer, index and real pieces
 * take their width and format from the declaration object they point to. Sign pieces hold
 * translation texts that are either shared or owned by the piece and refilled in place. The free
 * helpers appendPattern and appendExtractedBits append bit text, and findPiece looks up a piece by
 * name. Ranges are lower..higher with bit 0 as the last character, and refused sign extractions
 * print through Diagnostics and throw AsmFatalError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingConsole.h"
#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/front/AstReplacements.h"
#include "vesk/interp/MachineCodePieces.h"

using namespace valtoris;

namespace {

// The piece receives only a pointer to this declaration, so each test keeps the returned owner
// alive for as long as the piece that uses it.
std::unique_ptr<Integer> integerOfWidth(int width, bool isSigned) {
    auto declaration = std::make_unique<Integer>();
    declaration->setWidth(BinaryNumber::fromInt(width));
    declaration->setSigned(isSigned);
    return declaration;
}

// The six kind flags in the order of the base record.
std::vector<bool> kinds(const MachineCodeBase& piece) {
    return {piece.isVeskBlock(),       piece.isStringReplacement(), piece.isIntegerReplacement(),
            piece.isRealReplacement(), piece.isIndexReplacement(),  piece.isSignReplacement()};
}

// Null declarations are enough here because only the kind flags and the name are read.
TEST(MachineCodePieces, EachPieceHasExactlyItsOwnKind) {
    const IndexReplacement index;
    const RealNumber real;
    const StringReplacement text;
    const MachineCodeVESKBlock block("b", "01");
    const MachineCodeStringRepl string("s", {}, &text);
    const MachineCodeIntegerRepl integer("i", BinaryNumber(), nullptr);
    const MachineCodeRealRepl realPiece("r", BinaryNumber(), &real);
    const MachineCodeIndexRepl indexPiece("x", BinaryNumber(), &index);
    const MachineCodeSignRepl sign("g", nullptr, {"1"}, {true});
    using Kinds = std::vector<bool>;
    EXPECT_EQ(kinds(block), (Kinds{true, false, false, false, false, false}));
    EXPECT_EQ(kinds(string), (Kinds{false, true, false, false, false, false}));
    EXPECT_EQ(kinds(integer), (Kinds{false, false, true, false, false, false}));
    EXPECT_EQ(kinds(realPiece), (Kinds{false, false, false, true, false, false}));
    EXPECT_EQ(kinds(indexPiece), (Kinds{false, false, false, false, true, false}));
    EXPECT_EQ(kinds(sign), (Kinds{false, false, false, false, false, true}));
    EXPECT_EQ(sign.name(), "g");
}

// -1 in a signed 8-bit declaration gives eight ones, and bits(0, 3) is the low four. 0xABC in 12
// bits is 1010 1011 1100, and bits 4..7 read from the right give the middle group 1011. A piece
// made straight from a value reports unknown, not a number and not a label.
TEST(MachineCodePieces, IntegerBitsAreTheWidthOfItsDeclaration) {
    const auto signed8 = integerOfWidth(8, true);
    const MachineCodeIntegerRepl minusOne("imm", BinaryNumber::fromInt(-1), signed8.get());
    EXPECT_EQ(minusOne.bits(), "11111111");
    EXPECT_EQ(minusOne.bits(0, 3), "1111");
    EXPECT_EQ(minusOne.bits(7, 7), "1");
    EXPECT_FALSE(minusOne.isValueKnown());
    EXPECT_FALSE(minusOne.isNumber());
    EXPECT_FALSE(minusOne.isLabel());

    const auto free12 = integerOfWidth(12, false);
    const MachineCodeIntegerRepl address("a", BinaryNumber::fromInt(0xABC), free12.get());
    EXPECT_EQ(address.bits(), "101010111100");
    EXPECT_EQ(address.bits(4, 7), "1011");
    EXPECT_EQ(address.bits(0, 11), address.bits());
    EXPECT_EQ(address.bits(11, 11), "1");
}

// The bits are written straight from the value: they must be those of the value resized to
// the width and cut, for values narrower and wider than the width, past 64 bits, and for
// bits above the width (they repeat its top bit).
TEST(MachineCodePieces, PatternBitsAreThoseOfTheResizedValue) {
    const BinaryNumber wide = BinaryNumber::fromText("1FFFFFFFFFFFFFFFFF5", 16);  // 77 bits
    const BinaryNumber negativeWide = -wide;
    struct Case {
        BinaryNumber value;
        int width, lower, higher;
    };
    // Worked cases: 5 in 4 bits is 0101 and -3 in 6 bits is 111101. For -3 in 4 bits (1101), the
    // range 2..9 takes bits 3 and 2 and then repeats the top 1, which gives eight ones. The width
    // 0 case and the reversed range 3..1 each give empty text.
    const std::vector<Case> cases = {
        {BinaryNumber::fromInt(5), 4, 0, 3},
        {BinaryNumber::fromInt(-3), 6, 0, 5},
        {BinaryNumber::fromInt(0x1F5), 4, 0, 3},
        {BinaryNumber::fromInt(-3), 4, 2, 9},
        {BinaryNumber::fromInt(0xA), 4, 1, 7},
        {wide, 80, 0, 79},
        {wide, 70, 60, 75},
        {negativeWide, 90, 70, 89},
        {wide, 8, 0, 7},
        {BinaryNumber::fromInt(1), 64, 0, 63},
        {BinaryNumber::fromInt(-1), 1, 0, 0},
        {BinaryNumber::fromInt(6), 0, 0, 3},
        {BinaryNumber::fromInt(6), 4, 3, 1},
        {BinaryNumber::fromInt(0x1234), 16, 4, 11},
        {BinaryNumber::fromInt(-3), 40, 35, 39},
        {negativeWide, 80, 5, 66},
        {BinaryNumber::fromInt(-0x800), 12, 11, 11},
    };
    for (const Case& c : cases) {
        // Width 0 has no resized form, so the expected text is empty for both calls.
        const std::string resized =
            c.width >= 1 ? c.value.resized(static_cast<size_t>(c.width)).bits() : "";
        // The leading # shows that appendPattern appends after the existing text instead of
        // overwriting it.
        std::string out = "#";
        appendPattern(out, c.value, c.width);
        EXPECT_EQ(out, "#" + resized) << c.value.toDecimal() << " in " << c.width;
        out = "#";
        appendPattern(out, c.value, c.width, c.lower, c.higher);
        EXPECT_EQ(out, "#" + extractBits(resized, c.lower, c.higher))
            << c.value.toDecimal() << " in " << c.width << ", " << c.lower << ".." << c.higher;
    }
}

// Cut bits are read from the last character (bit 0) upwards; above the text's top bit its
// first character repeats, and an empty text or a reversed or negative range gives nothing.
TEST(MachineCodePieces, ExtractedBitsRepeatTheFirstCharacterAboveTheText) {
    struct Case {
        const char* bits;
        int lower, higher;
        const char* expected;
    };
    // Output runs from higher to lower bit. For "10110", 3..7 is bits 7, 6 and 5 (the first
    // character 1 repeated), then bit 4 = 1 and bit 3 = 0, which gives "11110". For "01", 0..5
    // repeats 0 four times and then writes 0 and 1.
    const std::vector<Case> cases = {
        {"10110", 0, 4, "10110"}, {"10110", 1, 3, "011"}, {"10110", 4, 4, "1"},
        {"10110", 3, 7, "11110"}, {"01", 0, 5, "000001"}, {"10", 4, 6, "111"},
        {"10110", 5, 5, "1"},     {"", 0, 3, ""},         {"101", 2, 1, ""},
        {"101", -1, 1, ""},
    };
    for (const Case& c : cases) {
        std::string out = "#";
        appendExtractedBits(out, c.bits, c.lower, c.higher);
        EXPECT_EQ(out, std::string("#") + c.expected)
            << c.bits << " " << c.lower << ".." << c.higher;
    }
}

// 5 in a 4-bit index is 0101, and bits 1..2 written high first give "10". A default RealNumber
// yields 32 bits, and bits 23..30 of 0x3F800000 are 01111111. The Ieee64 format yields 64 bits.
TEST(MachineCodePieces, IndexAndRealBitsFollowTheirDeclarations) {
    IndexReplacement register4;
    register4.setWidth(BinaryNumber::fromInt(4));
    const MachineCodeIndexRepl r5("reg", BinaryNumber::fromInt(5), &register4);
    EXPECT_EQ(r5.bits(), "0101");
    EXPECT_EQ(r5.bits(1, 2), "10");

    RealNumber single;
    const MachineCodeRealRepl one("f", BinaryNumber::fromUint64(0x3F800000), &single);
    EXPECT_EQ(one.bits(), "00111111100000000000000000000000");
    EXPECT_EQ(one.bits(23, 30), "01111111");

    RealNumber dbl;
    dbl.setFormat(RealNumber::Format::Ieee64);
    const MachineCodeRealRepl minusTwo("d", BinaryNumber::fromUint64(0xC000000000000000u), &dbl);
    EXPECT_EQ(minusTwo.bits(), "11" + std::string(62, '0'));
}

class SignExtraction : public ::testing::Test {
protected:
    // The console text of a refused extraction, which must end with the fatal error.
    std::string refusal(const MachineCodeSignRepl& piece, int translation) {
        // Clearing the console leaves only this extraction's text to compare. The exception text
        // itself is generic, so the details are checked in the console.
        console.clear();
        try {
            piece.bits(translation, 0, 1, 42, diagnostics);
        } catch (const AsmFatalError& e) {
            EXPECT_EQ(e.text, "Fatal error occurred\n");
            return console.all;
        }
        // Returned when nothing throws, so a missing refusal fails the comparison visibly.
        return "<no fatal error>";
    }

    RecordingConsole console;
    Diagnostics diagnostics{&console};
};

TEST_F(SignExtraction, OnlyPlainTranslationsWithALengthCanBeCut) {
    // Translation 0 has a plain length, so bits 1..3 of "10110" give "011". bits(1) with no range
    // returns the text whole, # included. Cutting translation 1 (with #) and translation 2
    // (without a plain length) is refused with different messages.
    const MachineCodeSignRepl piece("op", nullptr, {"10110", "01#10", "0011"},
                                    {true, false, false});
    EXPECT_EQ(piece.translationCount(), 3);
    EXPECT_EQ(piece.bits(1), "01#10");
    EXPECT_EQ(piece.bits(0, 1, 3, 42, diagnostics), "011");
    EXPECT_EQ(piece.bits(0, 4, 4, 42, diagnostics), "1");
    EXPECT_EQ(refusal(piece, 1),
              "Fatal error: Bit extraction is forbidden from the sign replacement which contains "
              "\"#\".\nLook at the line 42 in VESK file!\n");
    EXPECT_EQ(refusal(piece, 2),
              "Fatal error: Bit extraction is forbidden from the sign replacement without "
              "definition of bit-length.\nLook at the line 42 in VESK file!\n");
}

// A remade sign piece reads the translations it was last remade with: its own (filled in
// place, reusing the room of the earlier ones) or shared ones, never those of before.
TEST(MachineCodePieces, RemadeSignPiecesReadTheirLatestTranslations) {
    const auto shared =
        std::make_shared<const SignTranslations>(SignTranslations{{"0101", "11"}, {true, false}});
    MachineCodeSignRepl piece("old", nullptr, shared);
    // remakeOwn renames the piece and hands back its own record to fill. The shared record keeps
    // its two texts.
    SignTranslations& own = piece.remakeOwn("own", nullptr);
    own.texts = {"1"};
    own.hasPlainLength = {false};
    EXPECT_EQ(piece.name(), "own");
    EXPECT_EQ(piece.translations(), std::vector<std::string>{"1"});
    EXPECT_FALSE(piece.hasPlainLength(0));
    EXPECT_EQ(shared->texts.size(), 2u);  // the shared ones are untouched

    // remake points the piece at the shared texts again, so its own single text no longer shows.
    piece.remake("again", nullptr, shared);
    EXPECT_EQ(piece.translationCount(), 2);
    EXPECT_EQ(piece.bits(0), "0101");
    EXPECT_TRUE(piece.hasPlainLength(0));

    // The same record comes back and still holds the earlier text, so index 0 is in range without
    // a resize.
    SignTranslations& reused = piece.remakeOwn("mine", nullptr);
    EXPECT_EQ(&reused, &own);
    reused.texts[0] = "0";
    EXPECT_EQ(piece.bits(0), "0");
}

TEST(MachineCodePieces, PiecesAreFoundByTheirCallName) {
    // Two pieces are named "b", and findPiece returns the first in list order, the one with bits
    // "1". The name match is case-sensitive, and an empty or unknown name gives null.
    PieceList pieces;
    pieces.push_back(std::make_unique<MachineCodeVESKBlock>("a", "0"));
    pieces.push_back(std::make_unique<MachineCodeVESKBlock>("b", "1"));
    pieces.push_back(std::make_unique<MachineCodeVESKBlock>("b", "11"));
    ASSERT_NE(findPiece(pieces, "b"), nullptr);
    EXPECT_EQ(static_cast<const MachineCodeVESKBlock*>(findPiece(pieces, "b"))->bits(), "1");
    EXPECT_EQ(findPiece(pieces, "B"), nullptr);
    EXPECT_EQ(findPiece(pieces, ""), nullptr);
}

}  // namespace
