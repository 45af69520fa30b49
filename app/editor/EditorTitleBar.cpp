/*
 * Builds the bar above an editor: a clickable processor label on the left and line and column
 * fields on the right. The line field accepts a typed number and emits `lineRequested` on Return,
 * and Escape asks for the editor to take the focus back. A left click on the label is caught by
 * the event filter and emitted as `processorClicked`. `showCursorPosition` keeps both fields
 * current, but it leaves the line field alone while the user is typing in it.
 */
#include "editor/EditorTitleBar.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

GotoLineEditor::GotoLineEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignRight);
}

void GotoLineEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    setFrame(true);
    // Deferred: the mouse press that gave the focus would otherwise clear the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void GotoLineEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setFrame(false);
}

void GotoLineEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Escape are handled here and not passed to `QLineEdit`.
            emit returnWithText(text());
            return;
        case Qt::Key_Escape:
            emit escapePressed();
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

EditorTitleBar::EditorTitleBar(QWidget* parent)
    : QWidget(parent),
      m_title(new QLabel(this)),
      m_line(new GotoLineEditor(this)),
      m_column(new GotoLineEditor(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 4, 1);
    layout->addWidget(m_title);
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("Line:"), this));
    layout->addWidget(m_line);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("Col:"), this));
    layout->addWidget(m_column);
    m_line->setObjectName(QStringLiteral("lineField"));
    m_column->setObjectName(QStringLiteral("columnField"));
    // The validator still lets the field be empty, which is why the Return handler below also
    // checks the conversion.
    m_line->setValidator(new QIntValidator(1, 99999999, m_line));
    // The column field only displays the position and cannot take the focus.
    m_column->setReadOnly(true);
    m_column->setFocusPolicy(Qt::NoFocus);
    // Both fields are wide enough for seven digits plus 8 pixels.
    const int width = m_line->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8;
    m_line->setFixedWidth(width);
    m_column->setFixedWidth(width);
    // An empty name shows "undefined" until a processor is set.
    setProcessorName(QString());
    showCursorPosition(1, 1);
    m_title->setObjectName(QStringLiteral("processorLabel"));
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setToolTip(QStringLiteral("Edit the definition"));
    m_title->installEventFilter(this);

    connect(m_line, &GotoLineEditor::returnWithText, this, [this](const QString& text) {
        bool ok = false;
        const int line = text.toInt(&ok);
        if (ok && line > 0) {
            emit lineRequested(line);
        }
    });
    connect(m_line, &GotoLineEditor::escapePressed, this, &EditorTitleBar::focusEditorRequested);
}

bool EditorTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit processorClicked();
        // The release is consumed so that the label does no further handling of it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EditorTitleBar::setProcessorName(const QString& name) {
    m_title->setText(QStringLiteral("  Processor: ") +
                     (name.isEmpty() ? QStringLiteral("undefined") : name));
}

QString EditorTitleBar::processorText() const {
    return m_title->text();
}

void EditorTitleBar::showCursorPosition(int line, int column) {
    // While the line field has the focus, cursor moves do not overwrite what the user is typing.
    if (!m_line->hasFocus()) {
        m_line->setText(QString::number(line));
    }
    m_column->setText(QString::number(column));
}
