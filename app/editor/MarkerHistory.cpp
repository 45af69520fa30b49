#include "editor/MarkerHistory.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

MarkerHistory::MarkerHistory(QTextDocument* document) : QObject(document), m_document(document) {
    // The document announces a new undo command before it reports the change itself.
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { m_newCommand = true; });
    connect(document, &QTextDocument::contentsChange, this, &MarkerHistory::contentsChange);
    reset();
}

MarkerHistory::Snapshot MarkerHistory::capture() const {
    Snapshot snapshot;
    if (BreakpointWrapper::alive() == 0) {
        return snapshot;
    }
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.userData() != nullptr) {
            const LineMarker marker = LineMarkers::markerOf(block);
            if (!marker.isEmpty()) {
                snapshot.emplace_back(block.blockNumber(), marker);
            }
        }
    }
    return snapshot;
}

void MarkerHistory::recordCurrent() {
    m_states[m_steps] = capture();
}

void MarkerHistory::reset() {
    m_states.clear();
    m_steps = m_document->availableUndoSteps();
    m_newCommand = false;
    recordCurrent();
}

void MarkerHistory::contentsChange(int position, int /*removed*/, int added) {
    if (m_restoring) {
        return;
    }
    // The counts are of the document's undo items; one undo step may span several. A new
    // edit announces its command first; fewer items without one is an undo. (A text set from
    // scratch also empties the stack; the editor resets this history then.)
    const int steps = m_document->availableUndoSteps();
    const bool undo = !m_newCommand && steps < m_steps;
    const bool redo = !m_newCommand && steps > m_steps && m_states.count(steps) != 0;
    if (!undo && !redo) {
        m_newCommand = false;
        m_steps = steps;
        // A new edit ends every redo state after it.
        m_states.erase(m_states.upper_bound(steps), m_states.end());
        recordCurrent();
        return;
    }
    m_steps = steps;
    const auto state = m_states.find(steps);
    if (state == m_states.end()) {
        return;
    }
    const int first = m_document->findBlock(position).blockNumber();
    const int last = m_document->findBlock(position + added).blockNumber();
    restoreRange(state->second, first, last < 0 ? m_document->blockCount() - 1 : last);
}

void MarkerHistory::restoreRange(const Snapshot& snapshot, int first, int last) {
    m_restoring = true;
    QTextBlock block = m_document->findBlockByNumber(first);
    auto entry = std::lower_bound(snapshot.begin(), snapshot.end(), first,
                                  [](const auto& item, int line) { return item.first < line; });
    for (int line = first; line <= last && block.isValid(); ++line, block = block.next()) {
        if (entry != snapshot.end() && entry->first == line) {
            LineMarkers::setMarker(block, entry->second);
            ++entry;
        } else if (block.userData() != nullptr) {
            LineMarkers::setMarker(block, LineMarker{});
        }
    }
    m_restoring = false;
}
