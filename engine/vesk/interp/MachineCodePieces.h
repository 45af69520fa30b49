#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class Diagnostics;
class IndexReplacement;
class Integer;
class RealNumber;
class SignReplacement;
class StringReplacement;

// What one matched replacement call contributes to a line: the recognised value under the
// name of the call, with the declaration that produced it. Machine-code construction turns a
// piece into bits; VESK blocks read pieces by name.
class MachineCodeBase {
public:
    virtual ~MachineCodeBase();
    MachineCodeBase(const MachineCodeBase&) = delete;
    MachineCodeBase& operator=(const MachineCodeBase&) = delete;

    bool isVeskBlock() const { return m_isVeskBlock; }
    bool isStringReplacement() const { return m_isStringReplacement; }
    bool isIntegerReplacement() const { return m_isIntegerReplacement; }
    bool isRealReplacement() const { return m_isRealReplacement; }
    bool isIndexReplacement() const { return m_isIndexReplacement; }
    bool isSignReplacement() const { return m_isSignReplacement; }

    // The name of the call in the format string (without the '=' of a strict call).
    const std::string& name() const { return m_name; }

protected:
    explicit MachineCodeBase(std::string name) : m_name(std::move(name)) {}
    // For a piece made again in place: the name's room is reused.
    void rename(const std::string& name) { m_name = name; }

    // Each sets its own kind and clears the other five, so exactly one kind holds.
    void setVeskBlock();
    void setStringReplacement();
    void setIntegerReplacement();
    void setRealReplacement();
    void setIndexReplacement();
    void setSignReplacement();

private:
    void clearKinds();

    bool m_isVeskBlock = false;
    bool m_isStringReplacement = false;
    bool m_isIntegerReplacement = false;
    bool m_isRealReplacement = false;
    bool m_isIndexReplacement = false;
    bool m_isSignReplacement = false;
    std::string m_name;
};

// The pieces of one level of a line, in the order of the calls.
using PieceList = std::vector<std::unique_ptr<MachineCodeBase>>;

// The first piece of `pieces` called `name`, or null.
const MachineCodeBase* findPiece(const PieceList& pieces, const std::string& name);

// Bits `higher` down to `lower` of a bit string whose last character is bit 0; positions past
// its start read as its first character, as for a sign-extended number.
std::string extractBits(const std::string& bits, int lower, int higher);
// The same, appended to `out`.
void appendExtractedBits(std::string& out, const std::string& bits, int lower, int higher);
// Appends the pattern of `value` as exactly `width` bits, two's complement, most significant
// first (nothing for a width below 1); with `lower` and `higher`, only those bits of it, as
// extractBits cuts them.
void appendPattern(std::string& out, const BinaryNumber& value, int width);
void appendPattern(std::string& out, const BinaryNumber& value, int width, int lower, int higher);

class MachineCodeIntegerRepl final : public MachineCodeBase {
public:
    // The three flags start false; the integer recogniser sets them.
    MachineCodeIntegerRepl(std::string name, BinaryNumber value, const Integer* declaration);

    const BinaryNumber& value() const { return m_value; }
    const Integer* declaration() const { return m_declaration; }

    // Made again in place, as the constructor makes it.
    void remake(const std::string& name, BinaryNumber value, const Integer* declaration);

    bool isValueKnown() const { return m_valueKnown; }
    void setValueKnown(bool value) { m_valueKnown = value; }
    bool isNumber() const { return m_isNumber; }
    void setIsNumber(bool value) { m_isNumber = value; }
    bool isLabel() const { return m_isLabel; }
    void setIsLabel(bool value) { m_isLabel = value; }

    // The declaration's width in bits.
    int width() const;
    // The value as exactly width() bits, two's complement, most significant first.
    std::string bits() const;
    // Bits `higher` down to `lower` of that pattern.
    std::string bits(int lower, int higher) const;

private:
    bool m_valueKnown = false;
    bool m_isNumber = false;
    bool m_isLabel = false;
    const Integer* m_declaration;  // not owned
    BinaryNumber m_value;
};

class MachineCodeIndexRepl final : public MachineCodeBase {
public:
    MachineCodeIndexRepl(std::string name, BinaryNumber value, const IndexReplacement* declaration);

    const BinaryNumber& value() const { return m_value; }
    const IndexReplacement* declaration() const { return m_declaration; }

    int width() const;
    std::string bits() const;
    std::string bits(int lower, int higher) const;

private:
    const IndexReplacement* m_declaration;  // not owned
    BinaryNumber m_value;
};

class MachineCodeRealRepl final : public MachineCodeBase {
public:
    // `value` holds the IEEE bit pattern.
    MachineCodeRealRepl(std::string name, BinaryNumber value, const RealNumber* declaration);

    const BinaryNumber& value() const { return m_value; }
    const RealNumber* declaration() const { return m_declaration; }

    // 32 or 64 by the declaration's IEEE format.
    int width() const;
    std::string bits() const;
    std::string bits(int lower, int higher) const;

private:
    const RealNumber* m_declaration;  // not owned
    BinaryNumber m_value;
};

// Strings give no bits of their own: VESK blocks read them through lengthOf and getChar.
class MachineCodeStringRepl final : public MachineCodeBase {
public:
    // The codes in order, with the terminating 0 of a `terminated` declaration included.
    MachineCodeStringRepl(std::string name, std::vector<BinaryNumber> codes,
                          const StringReplacement* declaration);

    const std::vector<BinaryNumber>& codes() const { return m_codes; }
    const StringReplacement* declaration() const { return m_declaration; }

private:
    const StringReplacement* m_declaration;  // not owned
    std::vector<BinaryNumber> m_codes;
};

// A matched alternative of a general replacement: the machine code of each of its translations.
// The translations of one sign-replacement alternative, with for each whether it has a
// declared bit length without word marks, which bit extraction needs. Alternatives whose
// machine code is constant share one copy among all the pieces made from them.
struct SignTranslations {
    std::vector<std::string> texts;
    std::vector<bool> hasPlainLength;
};

class MachineCodeSignRepl final : public MachineCodeBase {
public:
    // `hasPlainLength[i]` tells whether translation i has a declared bit length without word
    // marks, which bit extraction needs; missing entries count as false.
    MachineCodeSignRepl(std::string name, const SignReplacement* declaration,
                        std::vector<std::string> translations, std::vector<bool> hasPlainLength);
    MachineCodeSignRepl(std::string name, const SignReplacement* declaration,
                        std::shared_ptr<const SignTranslations> translations);

    const SignReplacement* declaration() const { return m_declaration; }
    // Made again in place, as the constructor makes it.
    void remake(const std::string& name, const SignReplacement* declaration,
                std::shared_ptr<const SignTranslations> translations);
    // Made again in place with translations of its own, which the caller fills through the
    // returned record: a remade piece reuses the room of the texts it had.
    SignTranslations& remakeOwn(const std::string& name, const SignReplacement* declaration);
    int translationCount() const { return static_cast<int>(m_translations->texts.size()); }
    const std::vector<std::string>& translations() const { return m_translations->texts; }
    bool hasPlainLength(int translation) const;

    // The whole text of a translation ('#' included).
    const std::string& bits(int translation) const;
    // Bits `higher` down to `lower` of a translation. A translation without a declared length,
    // or one holding '#', cannot be cut: that is a fatal error naming `definitionLine`, the
    // line of the format in the definition file.
    std::string bits(int translation, int lower, int higher, int definitionLine,
                     Diagnostics& diagnostics) const;
    // The same, appended to `out`.
    void appendBits(std::string& out, int translation, int lower, int higher, int definitionLine,
                    Diagnostics& diagnostics) const;

private:
    const SignReplacement* m_declaration;  // not owned
    // Shared constant translations, or none when the piece uses its own.
    std::shared_ptr<const SignTranslations> m_shared;
    SignTranslations m_own;
    const SignTranslations* m_translations;  // m_shared's or m_own; never null
};

// The text a VESK block emitted; no translation step creates one, the family just has it.
class MachineCodeVESKBlock final : public MachineCodeBase {
public:
    MachineCodeVESKBlock(std::string name, std::string text);

    const std::string& bits() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace valtoris
