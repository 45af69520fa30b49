/*
 * Defines the out-of-line members of the replacement and machine-code nodes. accept dispatches to
 * the Visitor operation for the node's class, and the setters pair each stored value with the flag
 * or kind that says which data is meaningful. The setters do not clear fields of another choice,
 * so readers check translation(), bits(), kind(), hasNumber() or hasLength() first. FormatString
 * keeps its called replacements in two parallel vectors, which the checker fills and format
 * matching searches by name.
 */
#include "vesk/front/AstReplacements.h"

#include "vesk/front/Visitor.h"

namespace valtoris {

void Integer::accept(Visitor& visitor) {
    visitor.visitInteger(*this);
}

void IndexReplacement::accept(Visitor& visitor) {
    visitor.visitIndexReplacement(*this);
}

void RealNumber::accept(Visitor& visitor) {
    visitor.visitRealNumber(*this);
}

void StringReplacement::accept(Visitor& visitor) {
    visitor.visitStringReplacement(*this);
}

bool FormatStringInterface::setFormat(const Token& token) {
    // Any non-string token is refused and the earlier format and line stay as they were; the
    // caller decides what to report.
    if (token.kind != TokenKind::String) {
        return false;
    }
    m_format = token.text;
    m_formatLine = token.line;
    return true;
}

void FormatString::addCalledReplacement(std::string name, Replacement* replacement) {
    // Both vectors grow together, so index i of the names matches index i of the replacements. A
    // name added twice is kept twice.
    m_calledNames.push_back(std::move(name));
    m_called.push_back(replacement);
}

void FormatString::clearCalledReplacements() {
    m_calledNames.clear();
    m_called.clear();
}

Replacement* FormatString::findCalledReplacement(const std::string& name) const {
    // Searches from the front, so with a duplicate name the first recorded call wins. Returns null
    // when the name was never added.
    for (std::size_t i = 0; i < m_calledNames.size(); ++i) {
        if (m_calledNames[i] == name) {
            return m_called[i];
        }
    }
    return nullptr;
}

void MachineCodeLength::setBits(BinaryNumber bits) {
    // hasNumber tells an item with bits apart from a lone final #, whose bits stay default.
    m_hasNumber = true;
    m_bits = std::move(bits);
}

void ReplacementName::accept(Visitor& visitor) {
    visitor.visitReplacementName(*this);
}

void ReplacementName::selectTranslation(std::string name) {
    m_translation = Translation::ByName;
    m_translationName = std::move(name);
}

void ReplacementName::selectTranslation(BinaryNumber index) {
    m_translation = Translation::ByIndex;
    m_translationIndex = std::move(index);
}

void ReplacementName::selectBit(BinaryNumber bit) {
    m_bits = Bits::One;
    // The copy must come before the move on the next line, or lowerBit would get a moved-from
    // value. For example, selectBit(5) gives lower 5 and higher 5.
    m_lowerBit = bit;
    m_higherBit = std::move(bit);
}

void ReplacementName::selectBits(BinaryNumber lower, BinaryNumber higher) {
    m_bits = Bits::Range;
    m_lowerBit = std::move(lower);
    m_higherBit = std::move(higher);
}

void VeskBlock::accept(Visitor& visitor) {
    visitor.visitVeskBlock(*this);
}

void VeskBlock::setLength(MachineCodeLengthList length) {
    // Set even for an empty list, so that "()" is told apart from having no specification.
    m_hasLength = true;
    m_length = std::move(length);
}

void BitStream::accept(Visitor& visitor) {
    visitor.visitBitStream(*this);
}

void BitStream::setWordBoundary() {
    // Earlier contents such as a constant string or an owned reference remain; only kind() says
    // which accessor holds the piece.
    m_kind = Kind::WordBoundary;
}

void BitStream::setConstant(std::string bits) {
    m_kind = Kind::Constant;
    m_constant = std::move(bits);
}

void BitStream::setReplacement(std::unique_ptr<ReplacementName> reference) {
    m_kind = Kind::Replacement;
    m_replacement = std::move(reference);
}

void BitStream::setVeskBlock(std::unique_ptr<VeskBlock> block) {
    m_kind = Kind::VeskBlock;
    m_block = std::move(block);
}

void MachineCode::accept(Visitor& visitor) {
    visitor.visitMachineCode(*this);
}

void MachineCode::appendPiece(std::unique_ptr<BitStream> piece) {
    // The piece is read before it is stored, so it must not be null. Once the flag is set it stays
    // true.
    if (piece->isWordBoundary()) {
        m_containsWordBoundaries = true;
    }
    m_pieces.push_back(std::move(piece));
}

void Instruction::accept(Visitor& visitor) {
    visitor.visitInstruction(*this);
}

void Instruction::setMachineCode(std::unique_ptr<MachineCode> code) {
    m_machineCode = std::move(code);
}

void FormatWithTranslation::accept(Visitor& visitor) {
    visitor.visitFormatWithTranslation(*this);
}

void FormatWithTranslation::appendMachineCode(std::unique_ptr<MachineCode> code) {
    m_codes.push_back(std::move(code));
}

void SignReplacement::accept(Visitor& visitor) {
    visitor.visitSignReplacement(*this);
}

void SignReplacement::appendTranslationName(std::string name) {
    m_translationNames.push_back(std::move(name));
    // The count follows the names: after "a", "b", "c" it is 3, overwriting any earlier
    // setTranslationCount. A later setTranslationCount overwrites it in turn.
    m_translationCount = static_cast<int>(m_translationNames.size());
}

void SignReplacement::appendLength(MachineCodeLengthList length) {
    // One list per parenthesised group, appended in parse order.
    m_lengths.push_back(std::move(length));
}

void SignReplacement::appendFormat(std::unique_ptr<FormatWithTranslation> format) {
    m_formats.push_back(std::move(format));
}

void KeywordsGroup::accept(Visitor& visitor) {
    visitor.visitKeywordsGroup(*this);
}

void KeywordsGroup::appendKeyword(std::unique_ptr<FormatString> keyword) {
    m_keywords.push_back(std::move(keyword));
}

}  // namespace valtoris
