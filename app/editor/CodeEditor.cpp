/*
 * Turns a plain-text widget into the program editor: a child gutter widget draws breakpoint dots
 * and line numbers, and the viewport's left margin is kept exactly as wide as that gutter.
 * Breakpoints live on the document's text blocks through LineMarkers; each change made here ends
 * in lineMarkersChanged, which records the new state in the marker history and repaints the
 * gutter. Edits that rewrite whole lines (moving lines, case conversion, replacing the whole text)
 * save the markers by line number first and restore them after the new text is inserted. Key
 * handling adds the F9 breakpoint keys and tab stops of m_tabSize spaces, and pasted tabs are
 * expanded. Dragged files reach the editor only as a program path announced through a signal.
 */
#include "editor/CodeEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>

#include "editor/LineMarkers.h"
#include "editor/MarkerHistory.h"
#include "editor/SelectionsHandler.h"
#include "style/Theme.h"

// The initialisers follow the members' declaration order in the header, so the gutter, the
// selections handler and the marker history exist before the body connects signals to them.
CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      m_lineNumberArea(new LineNumberArea(this)),
      m_selections(new SelectionsHandler(this)),
      m_markerHistory(new MarkerHistory(document())) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setCursorWidth(2);
    setAcceptDrops(true);
    // A new block count can add a digit to the line numbers, so the viewport margin is recomputed
    // then.
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    // The current-line highlight follows the cursor.
    connect(this, &QPlainTextEdit::cursorPositionChanged, viewport(),
            qOverload<>(&QWidget::update));
    // Reserves the gutter's margin once at the start, before any block count change has been
    // signalled.
    updateLineNumberAreaWidth(0);
}

CodeEditor::~CodeEditor() {
    // The document outlives this body and reports its own teardown as changes; the marker
    // history must not read blocks that are going away.
    disconnect(document(), nullptr, m_markerHistory, nullptr);
}

void CodeEditor::setTabSize(int columns) {
    // At least 1, so the remainders taken in insertTabStop, removeSpacesBeforeCursor and
    // expandTabs never divide by zero.
    m_tabSize = std::max(1, columns);
}

int CodeEditor::lineNumberAreaWidth() const {
    int digits = 1;
    // Counts the decimal digits of the line count; for 1234 lines, count runs 1234, 123, 12, 1,
    // giving 4 digits. An empty document still counts as one line, so at least one digit is
    // reserved.
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) {
        ++digits;
    }
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
}

int CodeEditor::markerColumnWidth() const {
    // The column is one line height wide; at zero, gutterClicked finds every click outside it and
    // paintMarker gets a zero-width cell.
    return m_breakpointsEnabled ? fontMetrics().height() : 0;
}

void CodeEditor::setBreakpointsEnabled(bool enabled) {
    m_breakpointsEnabled = enabled;
    // The margin is set first and the gutter placed after, so both use the new width.
    updateLineNumberAreaWidth(0);
    placeGutter();
}

void CodeEditor::updateLineNumberAreaWidth(int /*newBlockCount*/) {
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

// The gutter sits in the strip that the left viewport margin leaves free, from the top of the
// contents rectangle, so its y coordinates match the viewport's.
void CodeEditor::placeGutter() {
    const QRect area = contentsRect();
    m_lineNumberArea->setGeometry(QRect(area.left(), area.top(), gutterWidth(), area.height()));
}

void CodeEditor::updateLineNumberArea(const QRect& rect, int dy) {
    // A nonzero dy is a vertical scroll: the gutter is moved by the same pixels instead of being
    // repainted, and only the exposed part is drawn again.
    if (dy != 0) {
        m_lineNumberArea->scroll(0, dy);
    } else {
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    }
    // A request covering the whole viewport, such as after a resize, is also a chance to bring the
    // margin up to date.
    if (rect.contains(viewport()->rect())) {
        updateLineNumberAreaWidth(0);
    }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeGutter();
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Zooming changes the digit width, and with it the gutter.
    if (event->type() == QEvent::FontChange) {
        updateLineNumberAreaWidth(0);
        placeGutter();
    }
}

bool CodeEditor::event(QEvent* event) {
    // F9 and Ctrl+F9 belong to the breakpoints while the editor has the focus; elsewhere the
    // window's own F9 (automatic saving) stays in force.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is cleared before comparing. Shift+F9, Alt+F9 and other combinations are
        // not claimed here, so window shortcuts still receive them.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F9 &&
            (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
            // Accepting the override turns the shortcut into an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    // The cursor's line is tinted under the text; extra selections (the marked error line,
    // a found text) are drawn over it by the base class.
    const QTextBlock current = textCursor().block();
    // Block geometry is in document coordinates; adding contentOffset gives viewport coordinates,
    // so the tint follows scrolling.
    const QRectF line = blockBoundingGeometry(current).translated(contentOffset());
    if (line.intersects(event->rect())) {
        QColor tint = palette().color(QPalette::Highlight);
        // The tint is more opaque on a dark palette (60 of 255) than on a light one (28).
        tint.setAlpha(Theme::isDark(palette()) ? 60 : 28);
        QPainter painter(viewport());
        painter.fillRect(QRectF(0, line.top(), viewport()->width(), line.height()), tint);
    }
    QPlainTextEdit::paintEvent(event);
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(m_lineNumberArea);
    const bool dark = Theme::isDark(palette());
    painter.fillRect(event->rect(),
                     dark ? palette().color(QPalette::Window).darker(115) : QColor(Qt::lightGray));
    const QColor numberColour = dark ? palette().color(QPalette::Text).darker(130) : Qt::black;
    const int markerWidth = markerColumnWidth();
    QTextBlock block = firstVisibleBlock();
    // Each later line's top is the previous line's bottom, so rounding is done once per line
    // height and the rows never drift apart.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    // Painting stops at the first line whose top lies below the repainted area; lines above it,
    // and hidden blocks, are skipped.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            // The extra painter draws first, so the marker and the number land on top of it.
            if (m_gutterPainter) {
                m_gutterPainter(painter, block,
                                QRect(0, top, m_lineNumberArea->width(), fontMetrics().height()));
            }
            // Only blocks that carry user data are asked for a marker; all other lines get just
            // their number.
            if (block.userData() != nullptr) {
                paintMarker(painter, QRect(0, top, markerWidth, fontMetrics().height()),
                            LineMarkers::markerOf(block));
            }
            painter.setPen(numberColour);
            // Numbers are right-aligned in the width left after the marker column; block numbers
            // start at 0, hence the +1.
            painter.drawText(markerWidth, top, m_lineNumberArea->width() - markerWidth,
                             fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void CodeEditor::paintMarker(QPainter& painter, const QRect& cell, const LineMarker& marker) const {
    if (!marker.isVisible()) {
        return;
    }
    // The line's own breakpoint decides the look; a macro body line without one shows a
    // smaller dot for the breakpoints of its expansions.
    const markers::AbstractBreakpoint* shown = nullptr;
    // With a 16-pixel cell, a line's own breakpoint gives a dot about 9.9 pixels across, and a
    // macro expansion's dot about 6.7.
    qreal diameter = cell.height() * 0.62;
    if (marker.listed && marker.breakpoint) {
        shown = marker.breakpoint.get();
    } else {
        shown = marker.macroBreakpoints.front().get();
        diameter = cell.height() * 0.42;
    }
    const QColor red(215, 40, 40);
    const QPointF centre = QRectF(cell).center();
    const QRectF dot(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(red.darker(130), 1.5));
    // A switched-off breakpoint keeps its outline but loses its red fill.
    painter.setBrush(shown->switchedOff() ? QBrush(Qt::NoBrush) : QBrush(red));
    painter.drawEllipse(dot);
    if (shown->mark()) {
        // The mark flag: a small amber triangle at the dot's upper right.
        const qreal size = diameter * 0.55;
        // The corner lies one pixel outside the dot's upper right; the triangle's other two points
        // run left and down from it by the same size.
        const QPointF corner(dot.right() + 1, dot.top() - 1);
        painter.setPen(QPen(QColor(120, 80, 0), 1));
        painter.setBrush(QColor(255, 190, 30));
        painter.drawPolygon(
            QPolygonF({corner, corner - QPointF(size, 0), corner + QPointF(0, size)}));
    }
    painter.restore();
}

void CodeEditor::gutterClicked(const QPoint& position) {
    // Clicks on the line numbers, or any click while the marker column has zero width, do nothing.
    if (position.x() >= markerColumnWidth()) {
        return;
    }
    // The gutter shares the viewport's vertical coordinates, so the click's y picks the line at
    // that height, and x 0 keeps the hit inside the text.
    const QTextBlock block = cursorForPosition(QPoint(0, position.y())).block();
    if (block.isValid()) {
        toggleBreakpointAt(block.blockNumber() + 1);
    }
}

void LineNumberArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_editor->gutterClicked(event->pos());
    }
    // The base handler still sees the press, whichever button it was.
    QWidget::mousePressEvent(event);
}

void CodeEditor::toggleBreakpoint() {
    toggleBreakpointAt(textCursor().blockNumber() + 1);
}

void CodeEditor::toggleBreakpointAt(int line) {
    // Lines are 1-based here; a number outside the document gives an invalid block, and then
    // nothing changes and no signal is sent.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid()) {
        return;
    }
    const bool set = LineMarkers::toggleBreakpoint(block);
    lineMarkersChanged();
    emit breakpointToggled(line, set);
}

void CodeEditor::switchBreakpoint() {
    const QTextBlock block = textCursor().block();
    // Returns early when the line has no breakpoint that could be switched, so no history entry
    // and no signal are made.
    if (!LineMarkers::switchBreakpoint(block)) {
        return;
    }
    lineMarkersChanged();
    const LineMarker marker = LineMarkers::markerOf(block);
    // Reports the state of the line's own breakpoint when it is listed, otherwise that of its
    // first macro expansion.
    const bool off = marker.listed ? marker.breakpoint->switchedOff()
                                   : marker.macroBreakpoints.front()->switchedOff();
    emit breakpointSwitched(block.blockNumber() + 1, off);
}

void CodeEditor::lineMarkersChanged() {
    // Records the marker state first, then repaints the whole gutter, because any number of lines
    // may have changed.
    m_markerHistory->recordCurrent();
    m_lineNumberArea->update();
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // F9 alone toggles the breakpoint and Ctrl+F9 switches it; these presses arrive because
    // event() claimed them during the shortcut override.
    if (event->key() == Qt::Key_F9 && modifiers == Qt::NoModifier) {
        toggleBreakpoint();
        return;
    }
    if (event->key() == Qt::Key_F9 && modifiers == Qt::ControlModifier) {
        switchBreakpoint();
        return;
    }
    // Alt with a letter is a menu mnemonic, never text; Ctrl+Alt stays open for AltGr
    // layouts that report it so.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
        !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    // Unlike the checks above, this test uses the unmasked modifiers; Shift still counts as plain,
    // so Shift+Tab arriving as Backtab is handled below.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (event->key() == Qt::Key_Tab && plain) {
        if (textCursor().hasSelection()) {
            indent();
        } else {
            insertTabStop();
        }
        return;
    }
    if (event->key() == Qt::Key_Backtab && plain) {
        if (textCursor().hasSelection()) {
            unindent();
        } else {
            // Without a selection, Shift+Tab takes back spaces to the previous tab stop instead of
            // unindenting the line.
            removeSpacesBeforeCursor();
        }
        return;
    }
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
            lineMarkersChanged();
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
    const int column = textCursor().positionInBlock();
    // Fills up to the next tab stop: with a tab size of 8, column 5 gets 3 spaces, and column 8
    // gets a full 8.
    insertPlainText(QString(m_tabSize - column % m_tabSize, QLatin1Char(' ')));
}

void CodeEditor::removeSpacesBeforeCursor() {
    QTextCursor cursor = textCursor();
    const int column = cursor.positionInBlock();
    if (column == 0) {
        return;
    }
    // The limit is the distance back to the previous tab stop: with a tab size of 8, column 10
    // gives 2, and column 16 gives 8.
    const int limit = column % m_tabSize == 0 ? m_tabSize : column % m_tabSize;
    const QString text = cursor.block().text();
    int count = 0;
    // Only spaces are removed, stopping at the first other character, so text is never deleted.
    while (count < limit && count < column && text.at(column - 1 - count) == QLatin1Char(' ')) {
        ++count;
    }
    if (count > 0) {
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
}

namespace {

// The first and last block touched by the cursor's selection (or the cursor's block).
std::pair<QTextBlock, QTextBlock> selectedBlocks(const QTextCursor& cursor) {
    const QTextDocument* document = cursor.document();
    // A selection ending at column 0 of a line still counts that line, because its end position
    // lies in that block.
    return {document->findBlock(cursor.selectionStart()),
            document->findBlock(cursor.selectionEnd())};
}

QTextCursor selectLines(QTextDocument* document, int first, int last) {
    const QTextBlock firstBlock = document->findBlockByNumber(first);
    const QTextBlock lastBlock = document->findBlockByNumber(last);
    QTextCursor cursor(document);
    cursor.setPosition(firstBlock.position());
    // The selection ends before the last line's block separator, so replacing it keeps the line
    // break that follows.
    cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace

void CodeEditor::indent() {
    const auto [first, last] = selectedBlocks(textCursor());
    const QString spaces(m_tabSize, QLatin1Char(' '));
    QTextCursor edit(document());
    // One edit block makes the whole indent a single undo step.
    edit.beginEditBlock();
    for (QTextBlock block = first;; block = block.next()) {
        QTextCursor(block).insertText(spaces);
        if (block == last) {
            break;
        }
    }
    edit.endEditBlock();
    // Afterwards every touched line is selected in full, so Tab can be pressed again on the same
    // lines.
    setTextCursor(selectLines(document(), first.blockNumber(), last.blockNumber()));
}

void CodeEditor::unindent() {
    const auto [first, last] = selectedBlocks(textCursor());
    const QString spaces(m_tabSize, QLatin1Char(' '));
    // The first pass checks that every line begins with a full tab of spaces; if any line does
    // not, the method returns with the text unchanged.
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
        // Selects exactly the tab of spaces that the first pass found at the line's start.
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
    // Moving up from the first line, or down from the last, is ignored.
    if ((direction < 0 && first == 0) || (direction > 0 && last == blockCount() - 1)) {
        return;
    }
    const int rangeFirst = direction < 0 ? first - 1 : first;
    const int rangeLast = direction < 0 ? last : last + 1;

    QStringList lines;
    for (int number = rangeFirst; number <= rangeLast; ++number) {
        lines.append(document()->findBlockByNumber(number).text());
    }
    // The markers are rotated in the same way as the texts, so each marker stays with its line.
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
    // Captured before the edit, because the positions are no longer valid once the range is
    // replaced.
    const auto anchor = lineAndColumn(original.anchor());
    const auto position = lineAndColumn(original.position());

    QTextCursor edit = selectLines(document(), rangeFirst, rangeLast);
    edit.beginEditBlock();
    edit.insertText(lines.join(QLatin1Char('\n')));
    edit.endEditBlock();
    // Markers are put back only after the new text stands, line by line from rangeFirst.
    LineMarkers::restore(document(), rangeFirst, saved);
    lineMarkersChanged();

    auto positionOf = [this, direction](const std::pair<int, int>& lineColumn) {
        const QTextBlock block = document()->findBlockByNumber(lineColumn.first + direction);
        // Each moved line lies one line off in the direction of the move; the column is capped at
        // the line's end, before its separator.
        return block.position() + std::min(lineColumn.second, block.length() - 1);
    };
    QTextCursor moved(document());
    moved.setPosition(positionOf(anchor));
    moved.setPosition(positionOf(position), QTextCursor::KeepAnchor);
    setTextCursor(moved);
}

void CodeEditor::convertCase(CaseConversion conversion) {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Without a selection the whole document is converted.
        cursor.select(QTextCursor::Document);
    }
    const int start = cursor.selectionStart();
    QString text = cursor.selectedText();
    // selectedText separates lines with U+2029; turning it back into "\n" makes insertText rebuild
    // the same lines.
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
                c = c.isUpper() ? c.toLower() : (c.isLower() ? c.toUpper() : c);
                break;
        }
    }
    // Markers are saved for every line and restored by line number after the replacement, since
    // the selected lines are rewritten.
    const std::vector<LineMarker> saved = LineMarkers::save(document(), 0, blockCount() - 1);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    LineMarkers::restore(document(), 0, saved);
    lineMarkersChanged();
    cursor.setPosition(start);
    // Conversion keeps the length, so the selection again covers exactly the converted text.
    cursor.setPosition(start + text.size(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CodeEditor::replaceAllText(const QString& text) {
    const std::vector<LineMarker> saved = LineMarkers::save(document(), 0, blockCount() - 1);
    // The user goes on typing where they were: the next key must not land at the end of the
    // new text, out of sight.
    const int line = textCursor().blockNumber();
    const int column = textCursor().positionInBlock();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.beginEditBlock();
    all.insertText(text);
    all.endEditBlock();
    LineMarkers::restore(document(), 0, saved);
    lineMarkersChanged();
    // The line is capped at the new text's last line, and the column at that line's length, when
    // the new text is shorter.
    const QTextBlock block = document()->findBlockByNumber(std::min(line, blockCount() - 1));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    setTextCursor(cursor);
    // The scroll bars are restored after setTextCursor, because moving the cursor may scroll the
    // view to show it.
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

QString CodeEditor::expandTabs(const QString& text, int tabSize, int startColumn) {
    tabSize = std::max(1, tabSize);
    QString result;
    result.reserve(text.size());
    int column = startColumn;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // The tab fills up to the next stop: with a tab size of 4 and startColumn 2, "a\tb"
            // puts a at column 2, the tab becomes 1 space, and b falls at column 4.
            const int spaces = tabSize - column % tabSize;
            result.append(QString(spaces, QLatin1Char(' ')));
            column += spaces;
        } else {
            result.append(c);
            // A newline starts a new line at column 0; any other character counts as one column.
            column = (c == QLatin1Char('\n')) ? 0 : column + 1;
        }
    }
    return result;
}

bool CodeEditor::replaceTabs() {
    bool replaced = false;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!text.contains(QLatin1Char('\t'))) {
            continue;
        }
        // The cursor selects just the line's text, without its separator, so the line itself, and
        // the markers on it, stay in place.
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(expandTabs(text, m_tabSize));
        replaced = true;
    }
    // All lines are expanded in one edit block, so a single undo brings the tabs back.
    edit.endEditBlock();
    return replaced;
}

void CodeEditor::insertFromMimeData(const QMimeData* source) {
    // Plain text is expanded from the column where the selection starts; for example, pasting at
    // column 3 with a tab size of 8 turns a leading tab into 5 spaces. Data that carries URLs goes
    // to the base class unchanged.
    if (source->hasText() && !source->hasUrls()) {
        const QTextCursor cursor = textCursor();
        const QTextBlock block = document()->findBlock(cursor.selectionStart());
        const int column = cursor.selectionStart() - block.position();
        insertPlainText(expandTabs(source->text(), m_tabSize, column));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

QString CodeEditor::droppedProgramPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) {
        return {};
    }
    const QUrl url = data->urls().constFirst();
    // The local-file form is right on every platform; cutting the first "/" of the URL path
    // only works for drive letters and breaks absolute paths elsewhere.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // Only the first URL is examined, and the ".a" suffix is compared case-sensitively.
    return path.endsWith(QLatin1String(".a")) ? path : QString();
}

bool CodeEditor::answerUrlDrag(QDragMoveEvent* event) {
    // Every drag that carries URLs is answered here, accepted or not, so the base class never
    // treats a file drag as text.
    if (!event->mimeData()->hasUrls()) {
        return false;
    }
    if (droppedProgramPath(event->mimeData()).isEmpty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
    return true;
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!answerUrlDrag(event)) {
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
        // A dropped program file changes no text; its path goes out through fileIsDropped, and any
        // other file drop is refused.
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
    centerCursor();
    setFocus();
}

void CodeEditor::gotoErrorLine(const int errorIndex) {
    m_selections->gotoAnchor(errorIndex);
}

void CodeEditor::setBreakpointEntries(const std::vector<Breakpoint>& entries) {
    LineMarkers::setFromDebugEntries(document(), entries);
    // Entries loaded from outside reset the marker history instead of adding to it, as
    // lineMarkersChanged would.
    m_markerHistory->reset();
    m_lineNumberArea->update();
}

std::vector<Breakpoint> CodeEditor::breakpointEntries() const {
    return LineMarkers::collect(document());
}

bool CodeEditor::hasLineMarker(int line) const {
    // Takes a 1-based line and reports whether its marker would be drawn in the gutter.
    return LineMarkers::markerOf(document()->findBlockByNumber(line - 1)).isVisible();
}
