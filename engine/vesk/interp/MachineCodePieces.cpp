/*
 * Implements the pieces a matched line is built from and the bit cutting they share. Every piece
 * records exactly one kind, set by its constructor through a setter that clears the other five.
 * Integer, index and real pieces turn their value into a fixed-width two's complement pattern
 * through appendPattern; sign pieces cut their translation texts through appendExtractedBits. Bit
 * strings are written most significant first, so the last character is bit 0, and positions above
 * the top read as the top bit. A sign piece reads its translations through m_translations, which
 * points at either a shared constant record or the piece's own, so remake and remakeOwn set both
 * together.
 */
#include "vesk/interp/MachineCodePieces.h"

#include <algorithm>

#include "base/Diagnostics.h"
#include "vesk/front/AstReplacements.h"

namespace valtoris {

namespace {

// Exactly `width` bits of the value (a declaration without a usable width gives no bits),
// or bits `higher` down to `lower` of them.
std::string patternOf(const BinaryNumber& value, int width) {
    std::string out;
    appendPattern(out, value, width);
    return out;
}

std::string patternOf(const BinaryNumber& value, int width, int lower, int higher) {
    std::string out;
    appendPattern(out, value, width, lower, higher);
    return out;
}

}  // namespace

MachineCodeBase::~MachineCodeBase() = default;

// Called first by every kind setter, so a piece that changes kind never holds two kinds.
void MachineCodeBase::clearKinds() {
    m_isVeskBlock = false;
    m_isStringReplacement = false;
    m_isIntegerReplacement = false;
    m_isRealReplacement = false;
    m_isIndexReplacement = false;
    m_isSignReplacement = false;
}

void MachineCodeBase::setVeskBlock() {
    clearKinds();
    m_isVeskBlock = true;
}

void MachineCodeBase::setStringReplacement() {
    clearKinds();
    m_isStringReplacement = true;
}

void MachineCodeBase::setIntegerReplacement() {
    clearKinds();
    m_isIntegerReplacement = true;
}

void MachineCodeBase::setRealReplacement() {
    clearKinds();
    m_isRealReplacement = true;
}

void MachineCodeBase::setIndexReplacement() {
    clearKinds();
    m_isIndexReplacement = true;
}

void MachineCodeBase::setSignReplacement() {
    clearKinds();
    m_isSignReplacement = true;
}

// The pieces stay owned by `pieces`; the returned pointer is only valid while the list keeps that
// piece. On duplicate names the earliest call wins.
const MachineCodeBase* findPiece(const PieceList& pieces, const std::string& name) {
    const std::size_t size = name.size();
    const char* const wanted = name.data();
    for (const auto& piece : pieces) {
        // Call names are a few characters long: a plain loop beats a library call.
        const std::string& called = piece->name();
        // Comparing lengths first means the character loop below never reads past the end of
        // either string.
        if (called.size() != size) {
            continue;
        }
        std::size_t k = 0;
        while (k < size && called[k] == wanted[k]) {
            ++k;
        }
        // k reaches size only when every character matched.
        if (k == size) {
            return piece.get();
        }
    }
    return nullptr;
}

std::string extractBits(const std::string& bits, int lower, int higher) {
    std::string out;
    appendExtractedBits(out, bits, lower, higher);
    return out;
}

void appendExtractedBits(std::string& out, const std::string& bits, int lower, int higher) {
    // An empty text, a negative lower bound or an inverted range append nothing and report
    // nothing.
    if (bits.empty() || lower < 0 || higher < lower) {
        return;
    }
    const int length = static_cast<int>(bits.size());
    // Above the text's top bit its first character repeats; below, the bits are one run of
    // the text. Appending runs lets `out` grow as it would anyway (no exact reserve).
    if (higher >= length) {
        // Example: bits "101" (length 3), lower 1, higher 4 gives 4 - max(1, 3) + 1 = 2 copies of
        // '1' here; below, top = 2, start 3 - 1 - 2 = 0 and count 2 append "10", so `out` gets
        // "1110", bits 4..1 of 11101.
        out.append(static_cast<size_t>(higher - std::max(lower, length) + 1), bits[0]);
    }
    // When lower is at or above the length, only the repeated first character was appended.
    if (lower < length) {
        const int top = std::min(higher, length - 1);
        // Bit b sits at character length - 1 - b, so the run from bit `top` down to bit `lower`
        // starts at that index.
        out.append(bits, static_cast<size_t>(length - 1 - top),
                   static_cast<size_t>(top - lower + 1));
    }
}

void appendPattern(std::string& out, const BinaryNumber& value, int width) {
    // A width of 0 comes from a piece without a declaration, so such a piece yields an empty
    // pattern.
    if (width >= 1) {
        value.appendBits(out, static_cast<size_t>(width));
    }
}

void appendPattern(std::string& out, const BinaryNumber& value, int width, int lower, int higher) {
    if (width < 1 || lower < 0 || higher < lower) {
        return;
    }
    // Bit k of the pattern is bit k of the value; above the pattern's top bit, the top bit.
    if (higher >= width) {
        // Example: value 5 with width 4 is 0101; for lower 1, higher 5 this appends 5 - 4 + 1 = 2
        // zeros, then top = 3, count 3, and 5 shifted right by 1 is 2, giving "010", so `out` gets
        // "00010".
        const char top = value.bitAt(static_cast<size_t>(width - 1)) ? '1' : '0';
        out.append(static_cast<size_t>(higher - std::max(lower, width) + 1), top);
    }
    const int top = std::min(higher, width - 1);
    // When lower is at or above the width, only copies of the top bit were appended.
    if (lower <= top) {
        // Bits top..lower are the lowest bits of the value shifted down, sign-extended as the
        // value reads past its length.
        const auto count = static_cast<size_t>(top - lower + 1);
        // With lower 0 the value's lowest bits are already in place, so the shift is skipped.
        if (lower == 0) {
            value.appendBits(out, count);
        } else {
            value.shiftRightArithmetic(lower).appendBits(out, count);
        }
    }
}

MachineCodeIntegerRepl::MachineCodeIntegerRepl(std::string name, BinaryNumber value,
                                               const Integer* declaration)
    : MachineCodeBase(std::move(name)), m_declaration(declaration), m_value(std::move(value)) {
    // The kind is set in the body because the base's setters are only reachable once the base is
    // built.
    setIntegerReplacement();
}

void MachineCodeIntegerRepl::remake(const std::string& name, BinaryNumber value,
                                    const Integer* declaration) {
    rename(name);
    m_value = std::move(value);
    m_declaration = declaration;
    // The three flags go back to false as in a new piece; the integer recogniser must set them
    // again.
    m_valueKnown = false;
    m_isNumber = false;
    m_isLabel = false;
}

int MachineCodeIntegerRepl::width() const {
    // Without a declaration the width is 0, which makes bits() empty.
    return m_declaration ? m_declaration->width().toInt32() : 0;
}

std::string MachineCodeIntegerRepl::bits() const {
    return patternOf(m_value, width());
}

std::string MachineCodeIntegerRepl::bits(int lower, int higher) const {
    return patternOf(m_value, width(), lower, higher);
}

MachineCodeIndexRepl::MachineCodeIndexRepl(std::string name, BinaryNumber value,
                                           const IndexReplacement* declaration)
    : MachineCodeBase(std::move(name)), m_declaration(declaration), m_value(std::move(value)) {
    setIndexReplacement();
}

int MachineCodeIndexRepl::width() const {
    return m_declaration ? m_declaration->width().toInt32() : 0;
}

std::string MachineCodeIndexRepl::bits() const {
    return patternOf(m_value, width());
}

std::string MachineCodeIndexRepl::bits(int lower, int higher) const {
    return patternOf(m_value, width(), lower, higher);
}

MachineCodeRealRepl::MachineCodeRealRepl(std::string name, BinaryNumber value,
                                         const RealNumber* declaration)
    : MachineCodeBase(std::move(name)), m_declaration(declaration), m_value(std::move(value)) {
    setRealReplacement();
}

int MachineCodeRealRepl::width() const {
    // A null declaration, or one that is not the 64-bit IEEE format, gives 32.
    return m_declaration && m_declaration->isIeee64() ? 64 : 32;
}

std::string MachineCodeRealRepl::bits() const {
    return patternOf(m_value, width());
}

std::string MachineCodeRealRepl::bits(int lower, int higher) const {
    return patternOf(m_value, width(), lower, higher);
}

MachineCodeStringRepl::MachineCodeStringRepl(std::string name, std::vector<BinaryNumber> codes,
                                             const StringReplacement* declaration)
    : MachineCodeBase(std::move(name)), m_declaration(declaration), m_codes(std::move(codes)) {
    setStringReplacement();
}

// The vectors are wrapped into a new shared record, so a piece made this way never uses m_own.
MachineCodeSignRepl::MachineCodeSignRepl(std::string name, const SignReplacement* declaration,
                                         std::vector<std::string> translations,
                                         std::vector<bool> hasPlainLength)
    : MachineCodeSignRepl(std::move(name), declaration,
                          std::make_shared<const SignTranslations>(SignTranslations{
                              std::move(translations), std::move(hasPlainLength)})) {}

// m_translations is initialised from m_shared after the move; this relies on m_shared being
// declared before m_translations.
MachineCodeSignRepl::MachineCodeSignRepl(std::string name, const SignReplacement* declaration,
                                         std::shared_ptr<const SignTranslations> translations)
    : MachineCodeBase(std::move(name)),
      m_declaration(declaration),
      m_shared(std::move(translations)),
      m_translations(m_shared.get()) {
    setSignReplacement();
}

void MachineCodeSignRepl::remake(const std::string& name, const SignReplacement* declaration,
                                 std::shared_ptr<const SignTranslations> translations) {
    rename(name);
    m_declaration = declaration;
    m_shared = std::move(translations);
    m_translations = m_shared.get();
}

SignTranslations& MachineCodeSignRepl::remakeOwn(const std::string& name,
                                                 const SignReplacement* declaration) {
    rename(name);
    m_declaration = declaration;
    // The shared record is released and m_own is not cleared: its old texts stay until the caller
    // overwrites them through the returned reference.
    m_shared.reset();
    m_translations = &m_own;
    return m_own;
}

bool MachineCodeSignRepl::hasPlainLength(int translation) const {
    const std::vector<bool>& plain = m_translations->hasPlainLength;
    // A negative or out-of-range translation index reads as false, as do missing entries.
    return translation >= 0 && static_cast<size_t>(translation) < plain.size() &&
           plain[static_cast<size_t>(translation)];
}

const std::string& MachineCodeSignRepl::bits(int translation) const {
    // A negative index turns into a huge size_t here, so at() throws std::out_of_range for it as
    // for any index past the end.
    return m_translations->texts.at(static_cast<size_t>(translation));
}

std::string MachineCodeSignRepl::bits(int translation, int lower, int higher, int definitionLine,
                                      Diagnostics& diagnostics) const {
    std::string out;
    appendBits(out, translation, lower, higher, definitionLine, diagnostics);
    return out;
}

void MachineCodeSignRepl::appendBits(std::string& out, int translation, int lower, int higher,
                                     int definitionLine, Diagnostics& diagnostics) const {
    const std::string& text = bits(translation);
    // The suffix is only built when a complaint is printed.
    auto lookAt = [definitionLine] {
        return ".\nLook at the line " + std::to_string(definitionLine) + " in VESK file!";
    };
    // A '#' is the more precise complaint: a translation with word marks cannot have a plain
    // length either.
    if (text.find('#') != std::string::npos) {
        diagnostics.printAndFail(
            "Fatal error: Bit extraction is forbidden from the sign replacement which contains "
            "\"#\"" +
            lookAt());
    }
    // Checked after the '#' test, so a translation failing both gets the '#' message first.
    if (!hasPlainLength(translation)) {
        diagnostics.printAndFail(
            "Fatal error: Bit extraction is forbidden from the sign replacement without "
            "definition of bit-length" +
            lookAt());
    }
    // Reached after both checks; the translation is cut as a sign-extended bit string.
    appendExtractedBits(out, text, lower, higher);
}

MachineCodeVESKBlock::MachineCodeVESKBlock(std::string name, std::string text)
    : MachineCodeBase(std::move(name)), m_text(std::move(text)) {
    // The text is kept as given; bits() returns it whole.
    setVeskBlock();
}

}  // namespace valtoris
