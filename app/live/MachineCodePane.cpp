/*
 * Draws the address and words of each program line from the latest LiveResult beside the editor,
 * level with the editor's visible lines. m_rowOfLine maps current editor lines to result rows and
 * is shifted on every change in the line count, so rows stay with their lines while the user types
 * until the next result replaces them. The width follows the widest row, capped, measured in the
 * editor's font. Tool tips show rows that were cut off and macro expansions.
 */
#include "live/MachineCodePane.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

#include "editor/CodeEditor.h"

// Shown when there is no result, and its length also sets the pane's minimum width.
const QString MachineCodePane::kNotAssembled = QStringLiteral("not assembled");

namespace {

// Wider rows are cut off and shown whole in their tool tip.
constexpr int kMaximumCharacters = 40;
// Pixels left free on each side of the text.
constexpr int kPadding = 6;

}  // namespace

MachineCodePane::MachineCodePane(CodeEditor* editor, QWidget* parent)
    : QWidget(parent),
      m_editor(editor),
      m_document(editor->document()),
      m_lineCount(editor->blockCount()) {
    setObjectName(QStringLiteral("machineCodePane"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Rows are set in the editor's font, so zooming the editor zooms them with it.
    editor->installEventFilter(this);
    // Redraws and scrolling of the editor repaint the pane, so the rows follow the lines.
    connect(editor, &QPlainTextEdit::updateRequest, this, [this] { update(); });
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    connect(editor->document(), &QTextDocument::contentsChange, this,
            &MachineCodePane::linesChanged);
    fitWidth();
}

void MachineCodePane::showResult(const std::shared_ptr<const LiveResult>& result) {
    // A run with status -1 shows the same as having no result.
    if (result == nullptr || result->status == -1) {
        clear();
        return;
    }
    m_result = result;
    m_lineCount = m_document->blockCount();
    // Every line starts without a row; row i belongs to line i+1 until edits shift the map.
    m_rowOfLine.assign(static_cast<std::size_t>(result->lineCount), -1);
    for (std::size_t line = 0; line < result->rows.size(); ++line) {
        if (!result->rows[line].isEmpty()) {
            m_rowOfLine[line] = static_cast<int>(line);
        }
    }
    // Capped at kMaximumCharacters; longer rows are elided when painted.
    m_widthInCharacters = std::min(result->widestRow, kMaximumCharacters);
    fitWidth();
    update();
}

void MachineCodePane::clear() {
    m_result.reset();
    m_rowOfLine.clear();
    m_widthInCharacters = 0;
    fitWidth();
    update();
}

const MachineCodeRow* MachineCodePane::rowOf(int line) const {
    // With no result, or for a line outside the map, there is no row.
    if (!m_result || line < 1 || line > static_cast<int>(m_rowOfLine.size())) {
        return nullptr;
    }
    const int row = m_rowOfLine[static_cast<std::size_t>(line - 1)];
    return row < 0 ? nullptr : &m_result->rows[static_cast<std::size_t>(row)];
}

QString MachineCodePane::rowText(int line) const {
    const MachineCodeRow* row = rowOf(line);
    return row != nullptr ? row->text() : QString();
}

QString MachineCodePane::toolTipFor(int line) const {
    const MachineCodeRow* row = rowOf(line);
    if (row == nullptr) {
        return {};
    }
    if (!row->expansion.isEmpty()) {
        return QStringLiteral("Expanded from the macro call:\n") +
               row->expansion.join(QLatin1Char('\n'));
    }
    const QString text = row->text();
    // A plain row gets a tip only when its text is longer than the width in characters. For
    // example, with width 40 a 52-character row gets one and a 30-character row does not.
    return text.size() > m_widthInCharacters ? text : QString();
}

void MachineCodePane::linesChanged(int position, int /*removed*/, int /*added*/) {
    // Only the document: this also runs while the editor is being torn down.
    const int count = m_document->blockCount();
    const int change = count - m_lineCount;
    m_lineCount = count;
    // Edits inside lines leave the map alone, and with no map there is nothing to shift.
    if (change == 0 || m_rowOfLine.empty()) {
        return;
    }
    // Lines come or go right after the line the edit starts on.
    const std::size_t after =
        std::min(static_cast<std::size_t>(m_document->findBlock(position).blockNumber()) + 1,
                 m_rowOfLine.size());
    if (change > 0) {
        m_rowOfLine.insert(m_rowOfLine.begin() + static_cast<std::ptrdiff_t>(after),
                           static_cast<std::size_t>(change), -1);
    } else {
        // The removal is clamped to the end of the map, so deleting near the end never erases past
        // it.
        const std::size_t gone =
            std::min(static_cast<std::size_t>(-change), m_rowOfLine.size() - after);
        m_rowOfLine.erase(m_rowOfLine.begin() + static_cast<std::ptrdiff_t>(after),
                          m_rowOfLine.begin() + static_cast<std::ptrdiff_t>(after + gone));
    }
}

void MachineCodePane::fitWidth() {
    const int characters = std::max(m_widthInCharacters, static_cast<int>(kNotAssembled.size()));
    // The width of '0' in the editor font times the character count, plus padding on both sides;
    // the count is at least kNotAssembled's length, so the placeholder always fits.
    setFixedWidth(characters * QFontMetrics(m_editor->font()).horizontalAdvance(QLatin1Char('0')) +
                  2 * kPadding);
}

QSize MachineCodePane::sizeHint() const {
    // Follows the fixed width and leaves the height to the layout.
    return QSize(width(), 0);
}

bool MachineCodePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::FontChange) {
        fitWidth();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

int MachineCodePane::lineAt(int y) const {
    // Converts pane y into viewport y through global positions, the same way paintEvent places its
    // rows.
    const QPoint origin = mapFromGlobal(m_editor->viewport()->mapToGlobal(QPoint(0, 0)));
    return m_editor->cursorForPosition(QPoint(0, y - origin.y())).blockNumber() + 1;
}

void MachineCodePane::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    const QFont font = m_editor->font();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QColor dim = palette().color(QPalette::Text);
    dim.setAlpha(130);
    if (!m_result) {
        painter.setPen(dim);
        painter.drawText(QRect(kPadding, 2, width() - 2 * kPadding, metrics.height()),
                         Qt::AlignLeft, kNotAssembled);
        return;
    }
    // The rows stand where the editor draws its lines, whatever its frame and scrolling.
    const QPoint origin = mapFromGlobal(m_editor->viewport()->mapToGlobal(QPoint(0, 0)));
    const int bottom =
        std::min(event->rect().bottom(), origin.y() + m_editor->viewport()->height());
    const int textWidth = width() - 2 * kPadding;
    // The clip keeps rows within the span level with the viewport, so partly visible lines do not
    // spill above or below it.
    painter.setClipRect(QRect(0, origin.y(), width(), m_editor->viewport()->height()));
    for (QTextBlock block = m_editor->cursorForPosition(QPoint(0, 0)).block(); block.isValid();
         block = block.next()) {
        // cursorRect is in viewport coordinates; shifting by origin's y puts the line in pane
        // coordinates.
        const QRect line = m_editor->cursorRect(QTextCursor(block)).translated(0, origin.y());
        if (line.top() > bottom) {
            break;
        }
        const MachineCodeRow* row = rowOf(block.blockNumber() + 1);
        if (row == nullptr || line.bottom() < event->rect().top()) {
            continue;
        }
        const QRect cell(kPadding, line.top(), textWidth, line.height());
        painter.setPen(dim);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, row->address);
        // Measured in the upright font, so the words start after the address plus two blanks, as
        // text() joins them.
        const int wordsLeft = metrics.horizontalAdvance(row->address + QStringLiteral("  "));
        // A macro call's summed-up code is set in italics, as it belongs to other lines.
        QFont wordsFont = font;
        wordsFont.setItalic(!row->expansion.isEmpty());
        painter.setFont(wordsFont);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(cell.adjusted(wordsLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(row->words, Qt::ElideRight,
                                                          std::max(0, textWidth - wordsLeft)));
        painter.setFont(font);
    }
}

bool MachineCodePane::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipFor(lineAt(help->pos().y()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            // The event is marked ignored, but returning true keeps the base class from showing
            // any tip of its own.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}
