/*
 * Asks for a line number within the document's line count and reports it through lineRequested.
 * openAt sets the validator's range and the starting text before showing the dialog, and Go stays
 * enabled only while the field holds an acceptable number.
 */
#include "search/GotoLineDialog.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

GotoLineDialog::GotoLineDialog(QWidget* parent)
    : QDialog(parent),
      m_lineEdit(new QLineEdit(this)),
      m_goButton(new QPushButton(QStringLiteral("Go"), this)),
      m_validator(new QIntValidator(1, 1, this)) {
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(QStringLiteral("Go To Line"));
    m_lineEdit->setObjectName(QStringLiteral("lineNumberEdit"));
    m_lineEdit->setValidator(m_validator);
    m_goButton->setObjectName(QStringLiteral("goButton"));
    m_goButton->setDefault(true);
    auto* label = new QLabel(QStringLiteral("Go to line number:"), this);
    label->setBuddy(m_lineEdit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_lineEdit, 1);
    layout->addWidget(m_goButton);
    // "0" or a half-typed number may stand in the field, but Go waits for a valid line.
    connect(m_lineEdit, &QLineEdit::textChanged, this,
            [this] { m_goButton->setEnabled(m_lineEdit->hasAcceptableInput()); });
    connect(m_goButton, &QPushButton::clicked, this, &GotoLineDialog::go);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &GotoLineDialog::go);
}

void GotoLineDialog::openAt(int currentLine, int lineCount) {
    // A document reporting zero lines still gets the range 1 to 1, so the validator never has an
    // empty range.
    m_validator->setRange(1, std::max(1, lineCount));
    m_lineEdit->setText(QString::number(currentLine));
    // setText emits textChanged only when the text differs, so reopening on the same line with a
    // new range needs this explicit update.
    m_goButton->setEnabled(m_lineEdit->hasAcceptableInput());
    m_lineEdit->selectAll();
    m_lineEdit->setFocus();
    // open() shows the dialog window-modal and returns at once, without waiting for a result.
    open();
}

void GotoLineDialog::go() {
    if (!m_lineEdit->hasAcceptableInput()) {
        return;
    }
    // The dialog hides before emitting, so whatever handles lineRequested finds it already closed.
    hide();
    const int line = m_lineEdit->text().toInt();
    if (line > 0) {
        emit lineRequested(line);
    }
}
