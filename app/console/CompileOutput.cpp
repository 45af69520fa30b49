/*
 * Implements the console with two kinds of links: error links that lead to a SelectionsHandler
 * anchor, and definition links that carry a line of the definition file. Both go through
 * insertLink, which writes underlined red text at the end and records its columns under its
 * console block number. Mouse movement copies the hovered Link, and a press emits
 * definitionLinkClicked or linkClicked for it. prepare clears everything, or greys the old text
 * and drops links and anchors.
 */
#include "console/CompileOutput.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "editor/SelectionsHandler.h"
#include "style/Theme.h"

CompileOutput::CompileOutput(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

void CompileOutput::appendText(int line, const QString& text) {
    if (line != 0) {
        // The columns are left 0 here for insertLink to fill in. Without a selections handler the
        // error index is -1 and the link is inert.
        insertLink(text, Link{0, 0, m_selections ? m_selections->addErrorAnchor(line) : -1, 0});
        return;
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // Black on a dark palette would be unreadable; its own text colour takes its place there.
    format.setForeground(Theme::isDark(palette()) ? palette().color(QPalette::Text)
                                                  : QColor(Qt::black));
    cursor.insertText(text, format);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CompileOutput::appendDefinitionLink(int definitionLine, const QString& text) {
    // A definition link carries no error index and an error link no definition line, which is how
    // mousePressEvent tells them apart.
    insertLink(text, Link{0, 0, -1, definitionLine});
}

void CompileOutput::insertLink(const QString& text, Link link) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // Dark red on a dark palette would be unreadable; a light red takes its place there.
    format.setForeground(Theme::isDark(palette()) ? QColor(255, 120, 120) : QColor(Qt::darkRed));
    format.setFontUnderline(true);
    const int block = cursor.blockNumber();
    // Block and starting column are taken before inserting, since the text goes at the end.
    link.firstColumn = cursor.positionInBlock();
    cursor.insertText(text, format);
    // A link is one console line; should the text ever span lines, only its first line
    // links, so that the column range stays meaningful.
    link.lastColumn = cursor.blockNumber() == block
                          ? cursor.positionInBlock()
                          : document()->findBlockByNumber(block).length() - 1;
    // QMap::insert replaces, so each console block keeps one link: the last one added.
    m_links.insert(block, link);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CompileOutput::clearConsole() {
    clear();
    m_links.clear();
    // A default Link means nothing is hovered.
    m_hovered = Link();
    viewport()->setCursor(Qt::ArrowCursor);
}

void CompileOutput::dropAnchors() {
    if (m_selections) {
        m_selections->clearAnchors();
    }
}

void CompileOutput::dropLinks() {
    m_links.clear();
    m_hovered = Link();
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
    // Merging only the colour keeps the underline of old links.
    all.mergeCharFormat(grey);
    all.movePosition(QTextCursor::End);
    setTextCursor(all);
}

void CompileOutput::mouseMoveEvent(QMouseEvent* event) {
    const QTextCursor cursor = cursorForPosition(event->pos());
    const auto link = m_links.constFind(cursor.blockNumber());
    const int column = cursor.positionInBlock();
    if (link != m_links.constEnd() && column >= link->firstColumn && column <= link->lastColumn) {
        m_hovered = *link;
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        m_hovered = Link();
        viewport()->setCursor(Qt::ArrowCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void CompileOutput::mousePressEvent(QMouseEvent* event) {
    // A definition line above 0 takes precedence; otherwise a non-negative error index emits
    // linkClicked, and a default Link emits nothing.
    if (m_hovered.definitionLine > 0) {
        emit definitionLinkClicked(m_hovered.definitionLine);
    } else if (m_hovered.errorIndex >= 0) {
        emit linkClicked(m_hovered.errorIndex);
    }
    QTextEdit::mousePressEvent(event);
}
