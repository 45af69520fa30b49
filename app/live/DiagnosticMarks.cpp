/*
 * Turns a run's diagnostics into marks on editor lines and shows each mark three ways: as a
 * wavy-underline extra selection handed to the editor's selections handler, as a tinted gutter
 * cell drawn through the painter callback, and as a tool tip over the text or the gutter. show()
 * rebuilds the mark list and the counts, then apply() pushes them out; clear() empties both. Every
 * lookup goes through markOn, which matches a mark's cursor block against a text block.
 */
#include "live/DiagnosticMarks.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include "editor/CodeEditor.h"
#include "editor/SelectionsHandler.h"

DiagnosticMarks::DiagnosticMarks(CodeEditor* editor)
    : QObject(editor), m_editor(editor), m_gutter(editor->gutter()) {
    // Both the text viewport and the gutter are filtered, so hovering over either can raise a
    // mark's tool tip.
    editor->viewport()->installEventFilter(this);
    m_gutter->installEventFilter(this);
    // The gutter calls this for each line cell it paints; lines without a mark are left untouched.
    editor->setGutterPainter([this](QPainter& painter, const QTextBlock& block, const QRect& cell) {
        paintGutter(painter, block, cell);
    });
}

QColor DiagnosticMarks::colourOf(Severity severity) {
    // Anything that is not an error, notes included, gets the warning orange.
    return severity == Severity::Error ? QColor(220, 20, 20) : QColor(240, 140, 0);
}

void DiagnosticMarks::show(const std::vector<Diagnostic>& diagnostics) {
    m_marks.clear();
    m_errors = 0;
    m_warnings = 0;
    QTextDocument* document = m_editor->document();
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == Severity::Note) {
            continue;
        }
        ++(diagnostic.severity == Severity::Error ? m_errors : m_warnings);
        const QTextBlock block = document->findBlockByNumber(diagnostic.line - 1);
        if (diagnostic.line < 1 || !block.isValid()) {
            continue;
        }
        const QString text = QString::fromStdString(diagnostic.text).trimmed();
        // Several messages about one line share its mark; an error outweighs a warning.
        auto same = std::find_if(m_marks.begin(), m_marks.end(),
                                 [&](const Mark& mark) { return mark.line.block() == block; });
        // Merging keeps a single mark per block, which markOn relies on when it returns the first
        // match.
        if (same != m_marks.end()) {
            same->text += QLatin1Char('\n') + text;
            if (diagnostic.severity == Severity::Error) {
                same->severity = Severity::Error;
            }
            continue;
        }
        // The underline starts at the text, not at the indentation.
        const QString lineText = block.text();
        int first = 0;
        while (first < lineText.size() && lineText.at(first).isSpace()) {
            ++first;
        }
        QTextCursor cursor(document);
        cursor.setPosition(block.position() + first);
        // The selection runs from the first non-blank character to the line end; an all-blank line
        // selects nothing, so it gets no underline but still gets a gutter mark.
        cursor.setPosition(block.position() + lineText.size(), QTextCursor::KeepAnchor);
        m_marks.push_back({cursor, diagnostic.severity, text});
    }
    apply();
}

void DiagnosticMarks::clear() {
    m_marks.clear();
    m_errors = 0;
    m_warnings = 0;
    apply();
}

// Every extra selection is rebuilt from m_marks, and the gutter is repainted because its tint
// comes from the same list.
void DiagnosticMarks::apply() {
    QList<QTextEdit::ExtraSelection> selections;
    for (const Mark& mark : m_marks) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = mark.line;
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(colourOf(mark.severity));
        selections.append(selection);
    }
    m_editor->selectionsHandler()->setDiagnosticSelections(selections);
    m_gutter->update();
}

QString DiagnosticMarks::summary() const {
    const auto count = [](int n, const char* one, const char* many) {
        // Exactly one takes the singular and any other count the plural; the callers below leave
        // out zero counts.
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    QStringList parts;
    if (m_errors > 0) {
        parts.append(count(m_errors, "error", "errors"));
    }
    if (m_warnings > 0) {
        parts.append(count(m_warnings, "warning", "warnings"));
    }
    return parts.isEmpty() ? QStringLiteral("No errors") : parts.join(QStringLiteral(", "));
}

QList<int> DiagnosticMarks::markedLines() const {
    QList<int> lines;
    for (const Mark& mark : m_marks) {
        // A cursor's block number follows edits, so these are the lines the marks stand on now.
        // Sorting is needed because the marks keep diagnostic order.
        lines.append(mark.line.blockNumber() + 1);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A linear scan; show() merges so that no block has more than one mark.
const DiagnosticMarks::Mark* DiagnosticMarks::markOn(const QTextBlock& block) const {
    for (const Mark& mark : m_marks) {
        if (mark.line.block() == block) {
            return &mark;
        }
    }
    return nullptr;
}

QString DiagnosticMarks::toolTipFor(int line) const {
    const Mark* mark = markOn(m_editor->document()->findBlockByNumber(line - 1));
    return mark != nullptr ? mark->text : QString();
}

void DiagnosticMarks::paintGutter(QPainter& painter, const QTextBlock& block,
                                  const QRect& cell) const {
    // With no marks the scan is skipped, which keeps gutter painting cheap.
    const Mark* mark = m_marks.empty() ? nullptr : markOn(block);
    if (mark == nullptr) {
        return;
    }
    // A tinted number cell with a bar at the edge: apart from the breakpoint dot, which may
    // stand on the same line.
    QColor tint = colourOf(mark->severity);
    // A 3-pixel bar in full colour at the left edge, then the rest of the cell in the same colour
    // at alpha 70 of 255.
    painter.fillRect(QRect(cell.left(), cell.top(), 3, cell.height()), tint);
    tint.setAlpha(70);
    painter.fillRect(cell.adjusted(3, 0, 0, 0), tint);
}

bool DiagnosticMarks::eventFilter(QObject* watched, QEvent* event) {
    // Only tool-tip events on the two watched widgets are handled, and only while some mark
    // exists.
    if (event->type() == QEvent::ToolTip && !m_marks.empty() &&
        (watched == m_editor->viewport() || watched == m_gutter)) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Gutter and text area share their vertical coordinates.
        const QPoint at = watched == m_gutter ? QPoint(0, help->pos().y()) : help->pos();
        const QTextBlock block = m_editor->cursorForPosition(at).block();
        if (const Mark* mark = markOn(block)) {
            QToolTip::showText(help->globalPos(), mark->text, static_cast<QWidget*>(watched));
            // Consuming the event keeps the widget from showing its own tip.
            return true;
        }
        // Off a marked line, any earlier tip is hidden and the event goes on to the default
        // handling.
        QToolTip::hideText();
    }
    return QObject::eventFilter(watched, event);
}
