#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vesk/front/AstCommands.h"
#include "vesk/front/AstNode.h"
#include "vesk/front/Token.h"

namespace valtoris {

// The six kinds of replacement declarations; every Replacement is exactly one of them.
enum class ReplacementKind { Integer, Index, Real, String, Sign, KeywordsGroup };

// Base of the replacement families and keyword groups.
class Replacement : public AST {
public:
    using AST::AST;
    virtual ReplacementKind replacementKind() const = 0;
};

// Entry of the integers block: [free] [signed|unsigned] [nolabel|label] name(width);
class Integer final : public Replacement {
public:
    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::Integer; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    bool isFree() const { return m_free; }
    void setFree(bool value) { m_free = value; }
    bool isSigned() const { return m_signed; }
    void setSigned(bool value) { m_signed = value; }
    bool isUnsigned() const { return m_unsigned; }
    void setUnsigned(bool value) { m_unsigned = value; }
    bool isNoLabel() const { return m_noLabel; }
    void setNoLabel(bool value) { m_noLabel = value; }
    bool isLabel() const { return m_label; }
    void setLabel(bool value) { m_label = value; }
    const BinaryNumber& width() const { return m_width; }
    void setWidth(BinaryNumber width) { m_width = std::move(width); }

private:
    std::string m_name;
    bool m_free = false;
    bool m_signed = false;
    bool m_unsigned = false;
    bool m_noLabel = false;
    bool m_label = false;
    BinaryNumber m_width;
};

// Entry of the indexes block: name(width);
class IndexReplacement final : public Replacement {
public:
    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::Index; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const BinaryNumber& width() const { return m_width; }
    void setWidth(BinaryNumber width) { m_width = std::move(width); }

private:
    std::string m_name;
    BinaryNumber m_width;
};

// Entry of the reals block: ieee_32 name; or ieee_64 name;
class RealNumber final : public Replacement {
public:
    enum class Format { Ieee32, Ieee64 };

    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::Real; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    Format format() const { return m_format; }
    void setFormat(Format format) { m_format = format; }
    bool isIeee32() const { return m_format == Format::Ieee32; }
    bool isIeee64() const { return m_format == Format::Ieee64; }

private:
    std::string m_name;
    Format m_format = Format::Ieee32;
};

// Entry of the strings block: [terminated] singleQuoted|doubleQuoted|freeQuoted name;
class StringReplacement final : public Replacement {
public:
    enum class Quotes { Single, Double, Free };

    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::String; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    bool isTerminated() const { return m_terminated; }
    void setTerminated(bool value) { m_terminated = value; }
    Quotes quotes() const { return m_quotes; }
    void setQuotes(Quotes quotes) { m_quotes = quotes; }
    bool isSingleQuoted() const { return m_quotes == Quotes::Single; }
    bool isDoubleQuoted() const { return m_quotes == Quotes::Double; }
    bool isFreeQuoted() const { return m_quotes == Quotes::Free; }

private:
    std::string m_name;
    bool m_terminated = false;
    Quotes m_quotes = Quotes::Single;
};

// The format-string interface: the format token's text (escape pairs still in it) and line.
class FormatStringInterface : public AST {
public:
    using AST::AST;

    // Takes only a string token; returns whether it did.
    bool setFormat(const Token& token);
    const std::string& format() const { return m_format; }
    int formatLine() const { return m_formatLine; }
    // For the checker, which normalises top-level formats into the shape of an instruction
    // field before matching.
    void setFormatText(std::string text) { m_format = std::move(text); }

private:
    std::string m_format;
    int m_formatLine = 0;
};

// A format string with its matching data: the replacements it calls, in the order of the
// calls, with the names under which they are called. The checker fills these; format matching
// looks calls up by name.
class FormatString : public FormatStringInterface {
public:
    using FormatStringInterface::FormatStringInterface;
    // Plain format strings (the items of keyword groups) have no visitor operation; their
    // group handles them.
    void accept(Visitor&) override {}

    const std::vector<Replacement*>& calledReplacements() const { return m_called; }
    const std::vector<std::string>& calledNames() const { return m_calledNames; }
    void addCalledReplacement(std::string name, Replacement* replacement);
    void clearCalledReplacements();
    // The replacement called under `name`, or null.
    Replacement* findCalledReplacement(const std::string& name) const;

private:
    std::vector<Replacement*> m_called;  // not owned
    std::vector<std::string> m_calledNames;
};

// One item of a machine-code length specification: [#] number, or a final # alone.
class MachineCodeLength final : public AST {
public:
    using AST::AST;
    void accept(Visitor&) override {}

    bool hasWordBoundaryBefore() const { return m_wordBoundaryBefore; }
    void setWordBoundaryBefore(bool value) { m_wordBoundaryBefore = value; }
    bool hasNumber() const { return m_hasNumber; }
    const BinaryNumber& bits() const { return m_bits; }
    void setBits(BinaryNumber bits);

private:
    bool m_wordBoundaryBefore = false;
    bool m_hasNumber = false;
    BinaryNumber m_bits;
};

using MachineCodeLengthList = std::vector<std::unique_ptr<MachineCodeLength>>;

// A reference to a replacement: in machine code name[translation](bits), in an expression
// name[index].
class ReplacementName final : public AST {
public:
    enum class Translation { None, ByName, ByIndex };
    enum class Bits { None, One, Range };

    using AST::AST;
    void accept(Visitor& visitor) override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    Translation translation() const { return m_translation; }
    const std::string& translationName() const { return m_translationName; }
    const BinaryNumber& translationIndex() const { return m_translationIndex; }
    void selectTranslation(std::string name);
    void selectTranslation(BinaryNumber index);

    // For one bit, lowerBit() and higherBit() both hold its number.
    Bits bits() const { return m_bits; }
    const BinaryNumber& lowerBit() const { return m_lowerBit; }
    const BinaryNumber& higherBit() const { return m_higherBit; }
    void selectBit(BinaryNumber bit);
    void selectBits(BinaryNumber lower, BinaryNumber higher);

private:
    std::string m_name;
    Translation m_translation = Translation::None;
    std::string m_translationName;
    BinaryNumber m_translationIndex;
    Bits m_bits = Bits::None;
    BinaryNumber m_lowerBit;
    BinaryNumber m_higherBit;
};

// A machine-code block of VESK: [(length specification)] { declarations commands }
class VeskBlock final : public AST,
                        public InterfaceCommandSequence,
                        public InterfaceVariableSequence {
public:
    using AST::AST;
    void accept(Visitor& visitor) override;

    // An empty specification `()` still counts: the block must then emit nothing.
    bool hasLength() const { return m_hasLength; }
    const MachineCodeLengthList& length() const { return m_length; }
    void setLength(MachineCodeLengthList length);

private:
    bool m_hasLength = false;
    MachineCodeLengthList m_length;
};

// One piece of machine code: a word boundary, a constant bit string, a replacement reference
// or a VESK block.
class BitStream final : public AST {
public:
    enum class Kind { WordBoundary, Constant, Replacement, VeskBlock };

    using AST::AST;
    void accept(Visitor& visitor) override;

    Kind kind() const { return m_kind; }
    bool isWordBoundary() const { return m_kind == Kind::WordBoundary; }

    void setWordBoundary();
    // The bits as written (digits of a decimal or binary number token); checked later.
    const std::string& constant() const { return m_constant; }
    void setConstant(std::string bits);
    ReplacementName* replacement() const { return m_replacement.get(); }
    void setReplacement(std::unique_ptr<ReplacementName> reference);
    VeskBlock* veskBlock() const { return m_block.get(); }
    void setVeskBlock(std::unique_ptr<VeskBlock> block);

private:
    Kind m_kind = Kind::WordBoundary;
    std::string m_constant;
    std::unique_ptr<ReplacementName> m_replacement;
    std::unique_ptr<VeskBlock> m_block;
};

// A machine-code template: its pieces in order.
class MachineCode final : public AST {
public:
    using AST::AST;
    void accept(Visitor& visitor) override;

    const std::vector<std::unique_ptr<BitStream>>& pieces() const { return m_pieces; }
    // A word-boundary piece also sets containsWordBoundaries().
    void appendPiece(std::unique_ptr<BitStream> piece);
    bool containsWordBoundaries() const { return m_containsWordBoundaries; }

private:
    std::vector<std::unique_ptr<BitStream>> m_pieces;
    bool m_containsWordBoundaries = false;
};

// Entry of the directives and instructions blocks: [!] "format" = machine code
class Instruction final : public FormatString {
public:
    using FormatString::FormatString;
    void accept(Visitor& visitor) override;

    bool isDirective() const { return m_directive; }
    void setDirective(bool value) { m_directive = value; }
    MachineCode* machineCode() const { return m_machineCode.get(); }
    void setMachineCode(std::unique_ptr<MachineCode> code);

private:
    bool m_directive = false;
    std::unique_ptr<MachineCode> m_machineCode;
};

// A format of a sign replacement with one machine code per translation: "f" = mc1 = mc2
class FormatWithTranslation final : public FormatString {
public:
    using FormatString::FormatString;
    void accept(Visitor& visitor) override;

    const std::vector<std::unique_ptr<MachineCode>>& machineCodes() const { return m_codes; }
    void appendMachineCode(std::unique_ptr<MachineCode> code);

private:
    std::vector<std::unique_ptr<MachineCode>> m_codes;
};

// Entry of the replacements block: names [translations] (lengths)... { formats }
// All names share the one definition.
class SignReplacement final : public Replacement {
public:
    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::Sign; }

    const std::vector<std::string>& names() const { return m_names; }
    void appendName(std::string name) { m_names.push_back(std::move(name)); }

    // Empty unless the translations were given by name.
    const std::vector<std::string>& translationNames() const { return m_translationNames; }
    // Also sets the number of translations to the number of names.
    void appendTranslationName(std::string name);
    // 1 unless given by a number or by names.
    int translationCount() const { return m_translationCount; }
    void setTranslationCount(int count) { m_translationCount = count; }

    // One specification per parenthesised group, in order.
    const std::vector<MachineCodeLengthList>& lengths() const { return m_lengths; }
    void appendLength(MachineCodeLengthList length);

    const std::vector<std::unique_ptr<FormatWithTranslation>>& formats() const { return m_formats; }
    void appendFormat(std::unique_ptr<FormatWithTranslation> format);

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_translationNames;
    int m_translationCount = 1;
    std::vector<MachineCodeLengthList> m_lengths;
    std::vector<std::unique_ptr<FormatWithTranslation>> m_formats;
};

// A group of the reserved_words block: name { "keyword", ... }
class KeywordsGroup final : public Replacement {
public:
    using Replacement::Replacement;
    void accept(Visitor& visitor) override;
    ReplacementKind replacementKind() const override { return ReplacementKind::KeywordsGroup; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::vector<std::unique_ptr<FormatString>>& keywords() const { return m_keywords; }
    void appendKeyword(std::unique_ptr<FormatString> keyword);

private:
    std::string m_name;
    std::vector<std::unique_ptr<FormatString>> m_keywords;
};

}  // namespace valtoris
