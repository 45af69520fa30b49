#include "base/Diagnostics.h"
#include "translation/Assembly.h"

namespace valtoris {

// Walks over the line list that the assembly passes and VESK code need: finding a line by its
// row indexes, and the labels written alone on the rows before a line.

namespace {

std::uint64_t lineKey(int row, int macroRow) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
           static_cast<std::uint32_t>(macroRow);
}

bool hasLabel(const ProgramLine& line) {
    return line.labelFieldType != ProgramLine::EmptyLabel && !line.labelField().empty();
}

// Rows that a walk back to the labels of a line passes over: rows with neither label nor
// instruction, and the call and end rows that frame a macro expansion.
bool isPassedOver(const ProgramLine& line) {
    return (line.mnemonicRowType == ProgramLine::EmptyRow && !hasLabel(line)) ||
           line.mnemonicRowType == ProgramLine::MacroCallRow ||
           line.mnemonicRowType == ProgramLine::MacroExpansionEndRow;
}

bool isLabelOnly(const ProgramLine& line) {
    return line.mnemonicRowType == ProgramLine::EmptyRow && hasLabel(line);
}

}  // namespace

Assembly::LineIterator Assembly::findLine(int row, int macroRow) {
    const std::uint64_t key = lineKey(row, macroRow);
    if (m_currentLine &&
        lineKey((*m_currentLine)->originalRowIndex, (*m_currentLine)->macroRowIndex) == key) {
        return *m_currentLine;
    }
    if (m_indexedLineCount != m_lines.size()) {
        m_lineIndex.clear();
        m_lineIndex.reserve(m_lines.size());
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            m_lineIndex.emplace(lineKey(it->originalRowIndex, it->macroRowIndex), it);
        }
        m_indexedLineCount = m_lines.size();
    }
    const auto found = m_lineIndex.find(key);
    return found == m_lineIndex.end() ? m_lines.end() : found->second;
}

void Assembly::registerLocationCounterMove(int row, int macroRow,
                                           const BinaryNumber& newLocationCounter) {
    const LineIterator line = findLine(row, macroRow);
    if (line == m_lines.end()) {
        // The row numbers come from the line being translated, so this is the engine's fault.
        m_diagnostics.fatalError(
            "in", std::to_string(row), std::to_string(macroRow),
            "Fatal error: Assembler doesn't work correctly:\nThe line whose location "
            "counter moved isn't found!");
    }
    if (hasLabel(*line)) {
        Symbol* entry = m_labelTable.find(line->labelField());
        if (!entry) {
            line->reportFatal("Fatal error: trying to update value of non-existent label.");
        }
        entry->setValue(newLocationCounter);
    }
    for (auto before = line; before != m_lines.begin();) {
        --before;
        if (isPassedOver(*before)) {
            continue;
        }
        if (isLabelOnly(*before)) {
            if (Symbol* entry = m_labelTable.find(before->labelField())) {
                entry->setValue(newLocationCounter);
            }
        }
        break;
    }
}

std::vector<const ProgramLine*> Assembly::precedingLabelRows() {
    std::vector<const ProgramLine*> rows;
    if (!m_currentLine) {
        return rows;
    }
    for (auto before = *m_currentLine; before != m_lines.begin();) {
        --before;
        if (isPassedOver(*before)) {
            continue;
        }
        if (!isLabelOnly(*before)) {
            break;
        }
        rows.push_back(&*before);
    }
    return rows;
}

BinaryNumber Assembly::findPrecedingLabels() {
    return BinaryNumber::fromInt(static_cast<std::int64_t>(precedingLabelRows().size()));
}

void Assembly::updatePrecedingLabels(const BinaryNumber& value) {
    for (const ProgramLine* row : precedingLabelRows()) {
        // A label that was refused has no entry to update.
        if (Symbol* entry = m_labelTable.find(row->labelField())) {
            entry->setValue(value);
        }
    }
}

const PieceList* Assembly::currentPieces() const {
    return m_currentLine ? &(*m_currentLine)->currentPieces() : nullptr;
}

void Assembly::updateCurrentLabel(const BinaryNumber& value) {
    if (!m_currentLine) {
        return;
    }
    const ProgramLine& line = **m_currentLine;
    Symbol* entry = line.labelField().empty() ? nullptr : m_labelTable.find(line.labelField());
    if (!entry) {
        line.reportFatal("Fatal error: trying to update value of non-existent label.");
    }
    entry->setValue(value);
}

}  // namespace valtoris
