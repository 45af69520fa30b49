#include "translation/FormatCandidates.h"

#include "definition/front/Ast.h"
#include "translation/CharClass.h"

FormatCandidates::FormatCandidates(const DirectivesBlock* block, bool ignoreCase,
                                   const std::string& separators) {
    if (!block) {
        return;
    }
    m_all.reserve(block->instructions().size());
    m_firstCharacter.reserve(block->instructions().size());
    for (const auto& instruction : block->instructions()) {
        m_all.push_back(instruction.get());
        const std::string& format = instruction->format();
        std::size_t i = 0;
        while (i < format.size() && (format[i] == ' ' || format[i] == '\t')) {
            ++i;
        }
        int first = kAnyLine;
        if (i < format.size()) {
            const char c = format[i];
            // Escape pairs, calls and the line feed match by rules of their own; a separator
            // matches itself exactly, other text in upper case when case is ignored.
            if (c != '\\' && c != '`' && c != '\n') {
                const bool separator = separators.find(c) != std::string::npos;
                first = static_cast<unsigned char>(ignoreCase && !separator ? toUpperAscii(c) : c);
            }
        }
        m_firstCharacter.push_back(first);
    }
}

const std::vector<const Instruction*>& FormatCandidates::forLine(
    const std::string& instructionField) const {
    // The text proper starts after the one leading blank of a prepared instruction field.
    if (instructionField.size() < 2 || instructionField[0] != ' ' || instructionField[1] == ' ') {
        return m_all;
    }
    const auto key = static_cast<unsigned char>(instructionField[1]);
    if (!m_built[key]) {
        std::vector<const Instruction*>& list = m_byFirstCharacter[key];
        for (std::size_t k = 0; k < m_all.size(); ++k) {
            if (m_firstCharacter[k] == kAnyLine || m_firstCharacter[k] == key) {
                list.push_back(m_all[k]);
            }
        }
        m_built[key] = true;
    }
    return m_byFirstCharacter[key];
}
