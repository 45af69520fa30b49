#pragma once

#include <cstdint>
#include <list>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/BinaryNumber.h"
#include "translation/LineArena.h"
#include "translation/MacroDefinition.h"
#include "translation/ProgramLine.h"
#include "translation/SymbolTable.h"
#include "vesk/interp/AssemblingServices.h"

namespace valtoris {

class DefinitionContext;
class Diagnostics;

// The program of one assembling as the passes see it: its lines, label table and macros, the
// two macro passes, and the walks over the lines that VESK code asks for. One object per
// assembling, reporting to that assembling's diagnostics.
class Assembly : public AssemblingServices {
public:
    explicit Assembly(Diagnostics& diagnostics) : m_diagnostics(diagnostics) {}
    ~Assembly() override = default;
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    using LineList = std::pmr::list<ProgramLine>;
    using LineIterator = LineList::iterator;

    Diagnostics& diagnostics() const { return m_diagnostics; }
    LineList& lines() { return m_lines; }
    const LineList& lines() const { return m_lines; }
    SymbolTable& labelTable() { return m_labelTable; }
    // Where the lines keep their label and instruction texts and their longest addresses.
    std::pmr::memory_resource& lineTexts() { return m_lineTexts; }
    // The macro definitions that the first macro pass recorded, in program order.
    const std::list<MacroDefinition>& macros() const { return m_macros; }
    int stringQuoteMode() const { return m_stringQuoteMode; }

    // The macro passes (MacroDefinitionPass.cpp, MacroExpansionPass.cpp). Each ends with an
    // exception on failure.
    void firstMacroPass(DefinitionContext& definition);
    void secondMacroPass(DefinitionContext& definition);

    // Walks over the line list (LineWalks.cpp). The assembly passes name the line they
    // translate before they match it.
    void setCurrentLine(LineIterator line) { m_currentLine = line; }
    void clearCurrentLine() { m_currentLine.reset(); }
    // The line with these row indexes, or lines().end(); among lines that share them (copies
    // of one macro body line called twice inside one expansion) the current line wins, else
    // the first in list order.
    LineIterator findLine(int row, int macroRow);
    // asmLC moved past the start of the line being translated: its label, and a label written
    // alone on the rows just before it, take the new value.
    void registerLocationCounterMove(int row, int macroRow, const BinaryNumber& newLocationCounter);

    // What VESK blocks ask about the line being translated.
    BinaryNumber findPrecedingLabels() override;
    void updatePrecedingLabels(const BinaryNumber& value) override;
    const PieceList* currentPieces() const override;
    void updateCurrentLabel(const BinaryNumber& value) override;

protected:
    std::vector<const ProgramLine*> precedingLabelRows();

    Diagnostics& m_diagnostics;
    LineArena m_lineArena;  // before the lines, which it holds
    // The lines' label and instruction fields (ProgramLine::keepFields), and addresses too
    // long for a line's record.
    std::pmr::monotonic_buffer_resource m_lineTexts;
    LineList m_lines{&m_lineArena};
    SymbolTable m_labelTable;
    std::list<MacroDefinition> m_macros;
    int m_stringQuoteMode = 0;
    std::optional<LineIterator> m_currentLine;
    // Lines by their two row indexes, rebuilt when macro expansion has grown the list.
    std::unordered_map<std::uint64_t, LineIterator> m_lineIndex;
    std::size_t m_indexedLineCount = 0;
};

}  // namespace valtoris
