/*
 * Keeps one list of extra selections for a plain-text editor. The first `kFirstAnchorSlot` entries
 * are fixed slots for the error-line mark, the find flash and the search scope, and error anchors
 * are appended after them. Diagnostic marks are kept separately and added at the end. Every change
 * calls `apply`, which hands the whole list to the editor. The error-line mark is cleared when the
 * cursor leaves the marked line.
 */
#include "editor/SelectionsHandler.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "style/Theme.h"

SelectionsHandler::SelectionsHandler(QPlainTextEdit* editor) : QObject(editor), m_editor(editor) {
    // Empty placeholders fill the fixed slots, so those slots can be assigned by index and anchors
    // start right after them.
    for (int slot = 0; slot < kFirstAnchorSlot; ++slot) {
        m_selections.append(QTextEdit::ExtraSelection());
    }
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
            &SelectionsHandler::cursorMoved);
}

void SelectionsHandler::apply() {
    // Diagnostics are kept in their own list so that replacing them leaves slot and anchor indices
    // unchanged.
    m_editor->setExtraSelections(m_diagnostics.isEmpty() ? m_selections
                                                         : m_selections + m_diagnostics);
}

void SelectionsHandler::setDiagnosticSelections(const QList<QTextEdit::ExtraSelection>& marks) {
    m_diagnostics = marks;
    apply();
}

int SelectionsHandler::addErrorAnchor(int line) {
    QTextEdit::ExtraSelection anchor;
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    // A line past the end of the document anchors to the last block; the returned index is what
    // `gotoAnchor` takes.
    anchor.cursor = QTextCursor(block.isValid() ? block : m_editor->document()->lastBlock());
    m_selections.append(anchor);
    apply();
    return m_selections.size() - 1;
}

bool SelectionsHandler::gotoAnchor(int index) {
    // Fixed slots and unknown indices are refused.
    if (index < kFirstAnchorSlot || index >= m_selections.size()) {
        return false;
    }
    QTextCursor cursor = m_selections.at(index).cursor;
    cursor.movePosition(QTextCursor::StartOfBlock);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    markCursorLine();
    m_editor->setFocus();
    return true;
}

void SelectionsHandler::clearAnchors() {
    while (m_selections.size() > kFirstAnchorSlot) {
        m_selections.removeLast();
    }
    apply();
}

void SelectionsHandler::markCursorLine() {
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(m_errorLineColor);
    // Light text of a dark palette would vanish on the light-yellow mark.
    if (Theme::isDark(m_editor->palette())) {
        mark.format.setForeground(QColor(Qt::black));
    }
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = m_editor->textCursor();
    mark.cursor.clearSelection();
    m_selections[kErrorLineSlot] = mark;
    // The marked line is 1-based, and 0 means no mark, which `clearMark` and `cursorMoved` both
    // test.
    m_markedLine = mark.cursor.blockNumber() + 1;
    apply();
}

void SelectionsHandler::clearMark() {
    if (m_markedLine == 0) {
        return;
    }
    m_markedLine = 0;
    m_selections[kErrorLineSlot] = QTextEdit::ExtraSelection();
    apply();
}

void SelectionsHandler::cursorMoved() {
    // Moving within the marked line keeps the mark.
    if (m_markedLine != 0 && m_editor->textCursor().blockNumber() + 1 != m_markedLine) {
        clearMark();
    }
}

void SelectionsHandler::flashFoundText(const QTextCursor& found) {
    QTextEdit::ExtraSelection flash;
    flash.format.setBackground(m_flashColor);
    flash.cursor = found;
    m_selections[kFlashSlot] = flash;
    apply();
    // Only the newest flash may end itself; an older timer must not cut a later flash short.
    const int generation = ++m_flashGeneration;
    // For example, after two quick flashes the counter is 2, so the first timer finds its
    // generation 1 stale and leaves the newer flash in place.
    QTimer::singleShot(kFlashMs, this, [this, generation] {
        if (generation == m_flashGeneration) {
            m_selections[kFlashSlot] = QTextEdit::ExtraSelection();
            apply();
        }
    });
}

void SelectionsHandler::setSearchScope(const QTextCursor& scope) {
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(m_scopeColor);
    selection.cursor = scope;
    m_selections[kScopeSlot] = selection;
    apply();
}

void SelectionsHandler::clearSearchScope() {
    m_selections[kScopeSlot] = QTextEdit::ExtraSelection();
    apply();
}
