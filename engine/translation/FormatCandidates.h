#pragma once

#include <array>
#include <string>
#include <vector>

class DirectivesBlock;
class Instruction;

// The formats of a directives or instructions block in the order of the definition, and for a
// line the subset that can match it at all. A format whose first character after its leading
// blanks is plain text can only match a line whose instruction text starts with that
// character, so the search of a line skips every other such format; the order, and with it
// the first match winning, is unchanged.
class FormatCandidates {
public:
    // `block` may be null (no directives block): then there are no formats.
    FormatCandidates(const DirectivesBlock* block, bool ignoreCase, const std::string& separators);

    const std::vector<const Instruction*>& all() const { return m_all; }
    bool empty() const { return m_all.empty(); }

    // The formats that can match the instruction field, in the order of the definition.
    const std::vector<const Instruction*>& forLine(const std::string& instructionField) const;

private:
    static constexpr int kAnyLine = -1;

    std::vector<const Instruction*> m_all;
    // Per format: the character the line must start with, or kAnyLine.
    std::vector<int> m_firstCharacter;
    // Built on first use, one list per first character of a line.
    mutable std::array<std::vector<const Instruction*>, 256> m_byFirstCharacter;
    mutable std::array<bool, 256> m_built{};
};
