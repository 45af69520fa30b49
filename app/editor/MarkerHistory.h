#pragma once

#include <QObject>
#include <map>
#include <utility>
#include <vector>

#include "editor/LineMarkers.h"

class QTextDocument;

// Line markers are text-block data, and a deleted line takes its marker with it: undoing the
// deletion brings the text back but not the marker. This keeps the markers of every undo
// state, and when undo or redo rebuilds lines it puts back the markers those lines had in
// the state they return to. Lines outside the rebuilt range keep what they carry now.
class MarkerHistory : public QObject {
    Q_OBJECT
public:
    explicit MarkerHistory(QTextDocument* document);

    // Markers changed without an edit of the text (a breakpoint set, a marker moved along).
    void recordCurrent();
    // The document got a new text (which empties its undo stack); its markers are the only
    // state.
    void reset();

private:
    using Snapshot = std::vector<std::pair<int, LineMarker>>;  // 0-based line, marker

    Snapshot capture() const;
    void contentsChange(int position, int removed, int added);
    void restoreRange(const Snapshot& snapshot, int first, int last);

    QTextDocument* m_document;
    std::map<int, Snapshot> m_states;  // available undo steps -> markers of that state
    int m_steps = 0;
    bool m_newCommand = false;
    bool m_restoring = false;
};
