/*
 * Implements a plain-text program editor with a line-number gutter, space-based tab handling,
 * whole-line indent, unindent and moves, case conversion, tab expansion on paste and drops of
 * program files. The gutter is a child widget placed over the left viewport margin. Block-count
 * and update-request signals keep its width and painting in step with the text, and the gutter
 * calls back into lineNumberAreaPaintEvent to draw itself. Line edits select whole lines through
 * two local helpers and wrap their changes in one edit block, so one undo reverts them. Line moves
 * and case conversion save and restore line markers through LineMarkers.
 */
#include "CodeEditor.h"

#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>

#include "LineMarkers.h"
#include "SelectionsHandler.h"

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      m_lineNumberArea(new LineNumberArea(this)),
      m_selections(new SelectionsHandler(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setCursorWidth(2);
    setAcceptDrops(true);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    // Sets the initial left margin for the gutter before any block-count change arrives.
    updateLineNumberAreaWidth(0);
}

void CodeEditor::setTabSize(int columns) {
    // Clamped to at least 1 because the tab rules divide by it; setTabSize(0) gives 1.
    m_tabSize = std::max(1, columns);
}

int CodeEditor::lineNumberAreaWidth() const {
    // Counts the decimal digits of the highest line number, at least one: 1234 blocks give 4
    // digits, so the gutter is four widths of '9' plus 3 pixels.
    int digits = 1;
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) {
        ++digits;
    }
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
}

void CodeEditor::updateLineNumberAreaWidth(int /*newBlockCount*/) {
    // Only the left margin is reserved here; resizeEvent and changeEvent position the gutter
    // widget itself.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect& rect, int dy) {
    // A scroll moves the gutter's pixels by the same amount; any other update repaints only the
    // horizontal strip the viewport reported.
    if (dy != 0) {
        m_lineNumberArea->scroll(0, dy);
    } else {
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    }
    // When the whole viewport was updated, the margin width is recomputed as well.
    if (rect.contains(viewport()->rect())) {
        updateLineNumberAreaWidth(0);
    }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The gutter sits at the left of the contents rectangle, over the margin reserved by
    // setViewportMargins, and spans its full height.
    const QRect area = contentsRect();
    m_lineNumberArea->setGeometry(
        QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Zooming changes the digit width, and with it the gutter.
    if (event->type() == QEvent::FontChange) {
        updateLineNumberAreaWidth(0);
        // Refits the gutter to the new width as resizeEvent does, since the widget's own size may
        // stay the same.
        const QRect area = contentsRect();
        m_lineNumberArea->setGeometry(
            QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
    }
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);
    QTextBlock block = firstVisibleBlock();
    // top and bottom are the block's edges in viewport coordinates, which also serve for the
    // gutter because both start at the contents top.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    // Walks down until a block starts below the repaint area; hidden blocks and blocks above the
    // area are not drawn but still advance top.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            // Block numbers are 0-based, so block n is drawn as line n+1, right-aligned within the
            // gutter width.
            painter.drawText(0, top, m_lineNumberArea->width(), fontMetrics().height(),
                             Qt::AlignRight, QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // Plain means neither Ctrl nor Alt is held; Shift is allowed, since Shift+Tab arrives as
    // Key_Backtab.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    // With a selection Tab indents every touched line; without one it inserts spaces up to the
    // next tab stop. Returning keeps the base editor from inserting a tab character.
    if (event->key() == Qt::Key_Tab && plain) {
        if (textCursor().hasSelection()) {
            indent();
        } else {
            insertTabStop();
        }
        return;
    }
    // Shift+Tab unindents the selected lines, or removes spaces left of the cursor back to the
    // previous tab stop.
    if (event->key() == Qt::Key_Backtab && plain) {
        if (textCursor().hasSelection()) {
            unindent();
        } else {
            removeSpacesBeforeCursor();
        }
        return;
    }
    // The marker adjustment runs after the base handler, so the cursor is already on the new line.
    QPlainTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A break at the start of a marked line leaves the marker on the emptied line above;
        // it belongs to the text, which is now on the new line.
        const QTextBlock current = textCursor().block();
        const QTextBlock left = current.previous();
        const LineMarker marker = LineMarkers::markerOf(left);
        if (left.isValid() && left.text().isEmpty() && !marker.isEmpty()) {
            LineMarkers::setMarker(current, marker);
            LineMarkers::setMarker(left, LineMarker{});
        }
    }
}

void CodeEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Zooming belongs to the main window, which sizes editor and console together.
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void CodeEditor::insertTabStop() {
    // Columns are counted in characters, so a tab character already in the line counts as one.
    // With tab size 8 and the cursor at column 5, 3 spaces are inserted, reaching column 8.
    const int column = textCursor().positionInBlock();
    insertPlainText(QString(m_tabSize - column % m_tabSize, QLatin1Char(' ')));
}

void CodeEditor::removeSpacesBeforeCursor() {
    QTextCursor cursor = textCursor();
    const int column = cursor.positionInBlock();
    if (column == 0) {
        return;
    }
    // The limit is the distance back to the previous tab stop, or a whole tab when standing on a
    // stop: with tab size 4, column 10 allows 2 spaces and column 8 allows 4.
    const int limit = column % m_tabSize == 0 ? m_tabSize : column % m_tabSize;
    const QString text = cursor.block().text();
    int count = 0;
    // Counts only the run of spaces directly left of the cursor; the first other character ends
    // it, so nothing but spaces is removed.
    while (count < limit && count < column && text.at(column - 1 - count) == QLatin1Char(' ')) {
        ++count;
    }
    if (count > 0) {
        // Selecting leftwards and deleting leaves the cursor where the removed spaces began.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
}

namespace {

// The first and last block touched by the cursor's selection (or the cursor's block).
std::pair<QTextBlock, QTextBlock> selectedBlocks(const QTextCursor& cursor) {
    // A selection ending at column 0 of a line still includes that line, because findBlock maps
    // the end position to it. Without a selection both ends are the cursor's block.
    const QTextDocument* document = cursor.document();
    return {document->findBlock(cursor.selectionStart()),
            document->findBlock(cursor.selectionEnd())};
}

QTextCursor selectLines(QTextDocument* document, int first, int last) {
    const QTextBlock firstBlock = document->findBlockByNumber(first);
    const QTextBlock lastBlock = document->findBlockByNumber(last);
    QTextCursor cursor(document);
    cursor.setPosition(firstBlock.position());
    // Stops before the last block's separator, so the selection covers whole lines of text without
    // the line break after them.
    cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace

void CodeEditor::indent() {
    const auto [first, last] = selectedBlocks(textCursor());
    // A full tab of spaces goes at the start of each line from first to last, inside one edit
    // block so one undo reverts the whole indent.
    const QString spaces(m_tabSize, QLatin1Char(' '));
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = first;; block = block.next()) {
        QTextCursor(block).insertText(spaces);
        if (block == last) {
            break;
        }
    }
    edit.endEditBlock();
    // Reselects the affected lines whole, found by number because their positions have shifted.
    setTextCursor(selectLines(document(), first.blockNumber(), last.blockNumber()));
}

void CodeEditor::unindent() {
    const auto [first, last] = selectedBlocks(textCursor());
    const QString spaces(m_tabSize, QLatin1Char(' '));
    // First pass: if any selected line lacks a full tab of leading spaces, nothing changes at all,
    // so the lines keep their relative indentation.
    for (QTextBlock block = first;; block = block.next()) {
        if (!block.text().startsWith(spaces)) {
            return;
        }
        if (block == last) {
            break;
        }
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = first;; block = block.next()) {
        QTextCursor cursor(block);
        // Removes exactly m_tabSize characters per line, which the first pass showed are spaces.
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, m_tabSize);
        cursor.removeSelectedText();
        if (block == last) {
            break;
        }
    }
    edit.endEditBlock();
    setTextCursor(selectLines(document(), first.blockNumber(), last.blockNumber()));
}

void CodeEditor::moveLinesUp() {
    moveLines(-1);
}

void CodeEditor::moveLinesDown() {
    moveLines(1);
}

void CodeEditor::moveLines(int direction) {
    const QTextCursor original = textCursor();
    const auto [firstBlock, lastBlock] = selectedBlocks(original);
    const int first = firstBlock.blockNumber();
    const int last = lastBlock.blockNumber();
    // A move past the first or the last line does nothing.
    if ((direction < 0 && first == 0) || (direction > 0 && last == blockCount() - 1)) {
        return;
    }
    const int rangeFirst = direction < 0 ? first - 1 : first;
    const int rangeLast = direction < 0 ? last : last + 1;

    QStringList lines;
    for (int number = rangeFirst; number <= rangeLast; ++number) {
        lines.append(document()->findBlockByNumber(number).text());
    }
    std::vector<LineMarker> saved = LineMarkers::save(document(), rangeFirst, rangeLast);
    if (direction < 0) {
        std::rotate(lines.begin(), lines.begin() + 1, lines.end());
        std::rotate(saved.begin(), saved.begin() + 1, saved.end());
    } else {
        std::rotate(lines.begin(), lines.end() - 1, lines.end());
        std::rotate(saved.begin(), saved.end() - 1, saved.end());
    }

    // Remember where anchor and cursor stood, as (line, column), to restore the selection on
    // the moved lines.
    auto lineAndColumn = [this](int position) {
        const QTextBlock block = document()->findBlock(position);
        return std::make_pair(block.blockNumber(), position - block.position());
    };
    const auto anchor = lineAndColumn(original.anchor());
    const auto position = lineAndColumn(original.position());

    // The whole range is replaced by the rotated lines in one edit block; the saved markers are
    // then restored starting at the same first line.
    QTextCursor edit = selectLines(document(), rangeFirst, rangeLast);
    edit.beginEditBlock();
    edit.insertText(lines.join(QLatin1Char('\n')));
    edit.endEditBlock();
    LineMarkers::restore(document(), rangeFirst, saved);

    auto positionOf = [this, direction](const std::pair<int, int>& lineColumn) {
        // Each remembered line is shifted by the direction and its column clamped to the new
        // line's length, so the selection follows the moved text.
        const QTextBlock block = document()->findBlockByNumber(lineColumn.first + direction);
        return block.position() + std::min(lineColumn.second, block.length() - 1);
    };
    QTextCursor moved(document());
    moved.setPosition(positionOf(anchor));
    moved.setPosition(positionOf(position), QTextCursor::KeepAnchor);
    setTextCursor(moved);
}

void CodeEditor::convertCase(CaseConversion conversion) {
    QTextCursor cursor = textCursor();
    // Without a selection the whole document is converted.
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::Document);
    }
    const int start = cursor.selectionStart();
    QString text = cursor.selectedText();
    // selectedText gives line breaks as paragraph separators; as '\n' they make insertText
    // recreate the same lines.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Letter by letter, so that the length and the lines stay as they are.
    for (QChar& c : text) {
        switch (conversion) {
            case CaseConversion::Upper:
                c = c.toUpper();
                break;
            case CaseConversion::Lower:
                c = c.toLower();
                break;
            case CaseConversion::Toggle:
                // Toggle swaps upper and lower case; characters without case are kept.
                c = c.isUpper() ? c.toLower() : (c.isLower() ? c.toUpper() : c);
                break;
        }
    }
    const std::vector<LineMarker> saved = LineMarkers::save(document(), 0, blockCount() - 1);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    LineMarkers::restore(document(), 0, saved);
    // Reselects the converted text from its original start.
    cursor.setPosition(start);
    cursor.setPosition(start + text.size(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString CodeEditor::expandTabs(const QString& text, int tabSize, int startColumn) {
    tabSize = std::max(1, tabSize);
    QString result;
    result.reserve(text.size());
    int column = startColumn;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // Each tab pads to the next multiple of tabSize: with tab size 8 and start column 3,
            // "a\tb" puts 'a' at column 3, then 4 spaces up to column 8, then 'b'.
            const int spaces = tabSize - column % tabSize;
            result.append(QString(spaces, QLatin1Char(' ')));
            column += spaces;
        } else {
            result.append(c);
            // A line break resets the column, so later lines of a multi-line text start at column
            // 0 whatever startColumn was.
            column = (c == QLatin1Char('\n')) ? 0 : column + 1;
        }
    }
    return result;
}

bool CodeEditor::replaceTabs() {
    bool replaced = false;
    QTextCursor edit(document());
    // Every line is rewritten inside one edit block, so one undo reverts the whole replacement.
    edit.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!text.contains(QLatin1Char('\t'))) {
            continue;
        }
        QTextCursor line(block);
        // Selects the line's whole text and replaces it with its expanded form, counted from
        // column 0.
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(expandTabs(text, m_tabSize));
        replaced = true;
    }
    edit.endEditBlock();
    return replaced;
}

void CodeEditor::insertFromMimeData(const QMimeData* source) {
    // Plain text without URLs is pasted with its tabs expanded relative to the column where it
    // lands, so they fall on that line's tab stops: a tab pasted at column 5 with tab size 8
    // becomes 3 spaces.
    if (source->hasText() && !source->hasUrls()) {
        const QTextCursor cursor = textCursor();
        const QTextBlock block = document()->findBlock(cursor.selectionStart());
        // The column is that of the selection start, since any selection is replaced by the paste.
        const int column = cursor.selectionStart() - block.position();
        insertPlainText(expandTabs(source->text(), m_tabSize, column));
        return;
    }
    // URL data and anything without text go to the base editor.
    QPlainTextEdit::insertFromMimeData(source);
}

QString CodeEditor::droppedProgramPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) {
        return {};
    }
    // Only the first URL counts: a local file whose path ends in ".a" is returned, and anything
    // else gives an empty string. The suffix check is case-sensitive.
    const QUrl url = data->urls().constFirst();
    // The local-file form is right on every platform; cutting the first "/" of the URL path
    // only works for drive letters and breaks absolute paths elsewhere.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.endsWith(QLatin1String(".a")) ? path : QString();
}

bool CodeEditor::answerUrlDrag(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        return false;
    }
    // A drag that carries files is answered here even when refused, so the base editor never takes
    // the file list as text; true tells the caller the drag is handled.
    if (droppedProgramPath(event->mimeData()).isEmpty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
    return true;
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!answerUrlDrag(event)) {
        // QDragEnterEvent derives from QDragMoveEvent, so the same check serves both events.
        QPlainTextEdit::dragEnterEvent(event);
    }
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!answerUrlDrag(event)) {
        QPlainTextEdit::dragMoveEvent(event);
    }
}

void CodeEditor::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls()) {
        // The path is emitted only for an accepted drop; a file drop never changes the editor
        // text.
        const QString path = droppedProgramPath(event->mimeData());
        if (path.isEmpty()) {
            event->ignore();
        } else {
            event->acceptProposedAction();
            emit fileIsDropped(path);
        }
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void CodeEditor::gotoLine(int line) {
    const int target = std::clamp(line, 1, blockCount());
    QTextCursor cursor(document()->findBlockByNumber(target - 1));
    setTextCursor(cursor);
    // Centred and focused, so the line is in view and typing continues there.
    centerCursor();
    setFocus();
}

void CodeEditor::gotoErrorLine(const int errorIndex) {
    // errorIndex is the anchor index that the SelectionsHandler returned when the console link was
    // added.
    m_selections->gotoAnchor(errorIndex);
}

void CodeEditor::setBreakpointEntries(const std::vector<Breakpoint>& entries) {
    LineMarkers::setFromDebugEntries(document(), entries);
    // Schedules a repaint of the whole gutter after the markers change.
    m_lineNumberArea->update();
}

std::vector<Breakpoint> CodeEditor::breakpointEntries() const {
    return LineMarkers::collect(document());
}

bool CodeEditor::hasLineMarker(int line) const {
    // Converts the 1-based line to a block number; true only for a marker that reports itself
    // visible.
    return LineMarkers::markerOf(document()->findBlockByNumber(line - 1)).isVisible();
}
