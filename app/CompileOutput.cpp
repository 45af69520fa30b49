/*
 * Implements a read-only console that appends plain or linked text and shows a pointing hand over
 * links. Each linked line is stored by console block number with its column range and the anchor
 * index the SelectionsHandler returned. Mouse movement looks the link up and remembers its index,
 * and a press emits linkClicked with it. prepare either clears everything or greys the old text
 * and drops its links and anchors, so it stays readable but is no longer clickable.
 */
#include "CompileOutput.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "SelectionsHandler.h"
#include "Theme.h"

CompileOutput::CompileOutput(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

void CompileOutput::appendText(int line, const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // Black and dark red on a dark palette would be unreadable; its own text colour and a
    // light red take their places there.
    const bool dark = Theme::isDark(palette());
    const QColor plain = dark ? palette().color(QPalette::Text) : QColor(Qt::black);
    const QColor link = dark ? QColor(255, 120, 120) : QColor(Qt::darkRed);
    format.setForeground(line == 0 ? plain : link);
    format.setFontUnderline(line != 0);
    if (line == 0) {
        cursor.insertText(text, format);
    } else {
        // Block and starting column are taken before inserting, since the text goes at the end.
        const int block = cursor.blockNumber();
        const int firstColumn = cursor.positionInBlock();
        cursor.insertText(text, format);
        // A link is one console line; should the text ever span lines, only its first line
        // links, so that the column range stays meaningful.
        const int lastColumn = cursor.blockNumber() == block
                                   ? cursor.positionInBlock()
                                   : document()->findBlockByNumber(block).length() - 1;
        // Without a selections handler the link still shows but carries index -1, so a click on it
        // emits nothing.
        const int index = m_selections ? m_selections->addErrorAnchor(line) : -1;
        // One link per console block: a later link on the same block replaces the earlier one.
        m_links.insert(block, Link{firstColumn, lastColumn, index});
    }
    setTextCursor(cursor);
    // Keeps the newest output in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CompileOutput::clearConsole() {
    clear();
    m_links.clear();
    m_hoveredIndex = -1;
    viewport()->setCursor(Qt::ArrowCursor);
}

void CompileOutput::dropAnchors() {
    if (m_selections) {
        m_selections->clearAnchors();
    }
}

void CompileOutput::dropLinks() {
    m_links.clear();
    m_hoveredIndex = -1;
    viewport()->setCursor(Qt::ArrowCursor);
}

void CompileOutput::prepare(bool clearText) {
    if (clearText) {
        clearConsole();
        dropAnchors();
        return;
    }
    dropLinks();
    dropAnchors();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat grey;
    grey.setForeground(QColor(Qt::gray));
    // Merging only the colour keeps the underline and other formatting of the old text.
    all.mergeCharFormat(grey);
    all.movePosition(QTextCursor::End);
    setTextCursor(all);
}

void CompileOutput::mouseMoveEvent(QMouseEvent* event) {
    const QTextCursor cursor = cursorForPosition(event->pos());
    const auto link = m_links.constFind(cursor.blockNumber());
    const int column = cursor.positionInBlock();
    // A link counts only on its own block, between its first and last column inclusive.
    if (link != m_links.constEnd() && column >= link->firstColumn && column <= link->lastColumn) {
        m_hoveredIndex = link->errorIndex;
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        m_hoveredIndex = -1;
        viewport()->setCursor(Qt::ArrowCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void CompileOutput::mousePressEvent(QMouseEvent* event) {
    if (m_hoveredIndex >= 0) {
        emit linkClicked(m_hoveredIndex);
    }
    // The base handler still runs, so text can be selected over links too.
    QTextEdit::mousePressEvent(event);
}
