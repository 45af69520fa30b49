#pragma once

#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "definition/interp/AssemblingServices.h"
#include "run/ConsoleSink.h"
#include "run/ErrHandler.h"
#include "run/LineArena.h"
#include "translation/LabelTable.h"
#include "translation/MacroReplTable.h"
#include "translation/OriginalAssemblyLine.h"

class DefinitionContext;
class Interpreter;

// One assembling: the program's lines and the per-assembling tables. There is at most one
// at a time; the driver creates it at the start of an assembling and destroys it at the end.
class Assembler : public ErrHandler, public AssemblingServices {
public:
    // Records `console` as the console target when it is given, and creates the instance
    // (opening the program file named by the stored program path) if there is none.
    static Assembler& instance(ConsoleSink* console);
    static Assembler* current();
    static void destroyInstance();

    ~Assembler() override;

    // The phases, in the order the driver runs them. Each ends with an exception on failure.
    void loadingPhase(DefinitionContext& definition);
    void firstMacroPass(DefinitionContext& definition);
    void secondMacroPass(DefinitionContext& definition);
    void assemblyPass(DefinitionContext& definition, int passNumber);
    // 0, 1 or -1, as the listing writer reports.
    int writeOutputFile(DefinitionContext& definition, std::vector<Breakpoint>& breakpoints);

    using LineList = std::pmr::list<OriginalAssemblyLine>;
    using LineIterator = LineList::iterator;

    LineList& lines() { return m_lines; }
    LabelTableList& labelTable() { return m_labelTable; }
    // The macro definitions that the first macro pass recorded, in program order.
    const std::list<MacroReplTable>& macros() const { return m_macros; }
    int stringQuoteMode() const { return m_stringQuoteMode; }

    // Walks over the line list (LineWalks.cpp). The assembly passes name the line they
    // translate before they match it.
    void setCurrentLine(LineIterator line) { m_currentLine = line; }
    void clearCurrentLine() { m_currentLine.reset(); }
    // The line with these row indexes, or lines().end(); among lines that share them (copies
    // of one macro body line called twice inside one expansion) the current line wins, else
    // the first in list order.
    LineIterator findLine(const BinaryNumber& row, const BinaryNumber& macroRow);
    // asmLC moved past the start of the line being translated: its label, and a label written
    // alone on the rows just before it, take the new value.
    void registerLocationCounterMove(const BinaryNumber& row, const BinaryNumber& macroRow,
                                     const BinaryNumber& newLocationCounter);
    // The labels written alone on the rows before the current line: how many, and giving each
    // of them a value. Without a current line there are none.
    BinaryNumber findPrecedingLabels() override;
    void updatePrecedingLabels(const BinaryNumber& value) override;

    // What VESK blocks ask about the line being translated (AssemblyPasses.cpp).
    const PieceList* currentPieces() const override;
    void updateCurrentLabel(const BinaryNumber& value) override;

private:
    Assembler();

    // Sets up the definition's built-ins and runs its init block before a program is read.
    void initialiseEngine(DefinitionContext& definition);

    std::vector<const OriginalAssemblyLine*> precedingLabelRows();

    LineArena m_lineArena;  // before the lines, which it holds
    LineList m_lines{&m_lineArena};
    LabelTableList m_labelTable;
    std::list<MacroReplTable> m_macros;
    int m_stringQuoteMode = 0;
    std::ifstream m_input;
    std::ofstream m_output;
    std::unique_ptr<Interpreter> m_interpreter;
    std::optional<LineIterator> m_currentLine;
    // Lines by their two row indexes, rebuilt when macro expansion has grown the list.
    std::unordered_map<std::uint64_t, LineIterator> m_lineIndex;
    std::size_t m_indexedLineCount = 0;

    static std::unique_ptr<Assembler> s_instance;
};
