/*
 * Implements one search form over a CodeEditor document: building widgets, validating texts,
 * keeping an optional "In selected text" scope, and running find, replace and replace-all. Every
 * search path runs prepareSearch first, then findInScope, which clamps to scopeRange and calls
 * findMatch on the QTextDocument. The scope is two QTextCursors that move with edits; they are set
 * only through setScopeFromSelection and cleared when the scope button is unchecked. Cursor moves
 * made by the form set m_movingCursor, and a short quiet period after a scope is set keeps
 * editorCursorMoved from ending the scope the form just created.
 */
#include "search/FindAndReplaceForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/UserDialogs.h"
#include "editor/CodeEditor.h"
#include "editor/SelectionsHandler.h"

namespace {

const QString kDocumentEmptyText =
    QStringLiteral("Document is empty! Find/replace is not possible.");

// Indexed by LabelStyle, so the order must stay black, blue, red to match kBlack, kBlue and kRed.
const char* const kLabelStyles[] = {
    "QLabel { color : black; }",
    "QLabel { color : blue; }",
    "QLabel { color : red; }",
};

// Covers both plain line feeds and carriage returns and the Unicode paragraph and line separators
// that QTextDocument uses between blocks.
bool hasLineBreak(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator) {
            return true;
        }
    }
    return false;
}

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename T>
T* named(T* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

}  // namespace

FindAndReplaceForm::FindAndReplaceForm(CodeEditor* editor, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("FindAndReplaceForm"));
    buildForm();
    connectSignals();
    // The scope button is handed to the selections handler before any state update below runs.
    m_editor->selectionsHandler()->setInSelectionButton(m_inSelectionButton);
    // These four calls bring the form's labels and enabled states in line with the initial empty
    // replace text, the Down direction, the editor's selection and the document's emptiness.
    updateReplaceButtonTexts();
    directionChanged();
    editorCursorMoved();
    documentChanged();
}

void FindAndReplaceForm::buildForm() {
    // Everything except Close and the status label goes under m_fields, so documentChanged can
    // disable the whole form with one call.
    m_fields = named(new QWidget(this), "fields");

    auto* findLabel = new QLabel(QStringLiteral("Find what:"), m_fields);
    m_findEdit = named(new QLineEdit(m_fields), "findEdit");
    findLabel->setBuddy(m_findEdit);
    m_replaceLabel = named(new QLabel(QStringLiteral("Replace with:"), m_fields), "replaceLabel");
    m_replaceEdit = named(new QLineEdit(m_fields), "replaceEdit");
    m_replaceLabel->setBuddy(m_replaceEdit);

    m_findButton = named(new QPushButton(QStringLiteral("Find"), m_fields), "findButton");
    // Only Find is the default button and every other button has autoDefault off, so Enter in
    // either line edit always runs a search step.
    m_findButton->setDefault(true);
    m_replaceButton = named(new QPushButton(QStringLiteral("Replace"), m_fields), "replaceButton");
    m_replaceAllButton =
        named(new QPushButton(QStringLiteral("Replace All"), m_fields), "replaceAllButton");

    auto* optionsGroup =
        named(new QGroupBox(QStringLiteral("Search options"), m_fields), "searchOptionsGroup");
    m_caseSensitiveBox =
        named(new QCheckBox(QStringLiteral("Match case"), optionsGroup), "caseSensitiveBox");
    m_wholeWordsBox =
        named(new QCheckBox(QStringLiteral("Whole words only"), optionsGroup), "wholeWordsBox");
    m_regexpBox =
        named(new QCheckBox(QStringLiteral("Regular expression"), optionsGroup), "regexpBox");
    auto* optionsLayout = new QVBoxLayout(optionsGroup);
    optionsLayout->addWidget(m_caseSensitiveBox);
    optionsLayout->addWidget(m_wholeWordsBox);
    optionsLayout->addWidget(m_regexpBox);

    auto* directionGroup =
        named(new QGroupBox(QStringLiteral("Direction"), m_fields), "directionGroup");
    m_downButton = named(new QRadioButton(QStringLiteral("Down"), directionGroup), "downButton");
    m_upButton = named(new QRadioButton(QStringLiteral("Up"), directionGroup), "upButton");
    m_downButton->setChecked(true);
    m_wrapBox = named(new QComboBox(directionGroup), "wrapBox");
    m_wrapBox->addItems(
        {QStringLiteral("Wrap around"), QStringLiteral("No wrap"), QStringLiteral("Ask to wrap")});
    auto* directionLayout = new QVBoxLayout(directionGroup);
    auto* directionButtons = new QHBoxLayout;
    directionButtons->addWidget(m_downButton);
    directionButtons->addWidget(m_upButton);
    directionLayout->addLayout(directionButtons);
    directionLayout->addWidget(m_wrapBox);

    auto* scopeGroup =
        named(new QGroupBox(QStringLiteral("Scope of action"), m_fields), "scopeGroup");
    m_gotoButton = named(new QPushButton(QStringLiteral("Go to start"), scopeGroup), "gotoButton");
    m_inSelectionButton =
        named(new QPushButton(QStringLiteral("In selected text"), scopeGroup), "inSelectionButton");
    m_inSelectionButton->setCheckable(true);
    auto* scopeLayout = new QVBoxLayout(scopeGroup);
    scopeLayout->addWidget(m_gotoButton);
    scopeLayout->addWidget(m_inSelectionButton);

    for (QPushButton* button :
         {m_replaceButton, m_replaceAllButton, m_gotoButton, m_inSelectionButton}) {
        button->setAutoDefault(false);
    }

    // Rows 0 to 2 hold the texts and action buttons in column 3; row 3 spans all four columns for
    // the option groups, and column 1 takes the spare width.
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findEdit, 0, 1, 1, 2);
    grid->addWidget(m_findButton, 0, 3);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceEdit, 1, 1, 1, 2);
    grid->addWidget(m_replaceButton, 1, 3);
    grid->addWidget(m_replaceAllButton, 2, 3);
    auto* groups = new QHBoxLayout;
    groups->addWidget(optionsGroup);
    groups->addWidget(directionGroup);
    groups->addWidget(scopeGroup);
    grid->addLayout(groups, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    // Close stays usable while the rest of the form is disabled for an empty document.
    m_closeButton = named(new QPushButton(QStringLiteral("Close"), this), "closeButton");
    m_closeButton->setAutoDefault(false);
    m_statusLabel = named(new QLabel(this), "statusLabel");
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setStyleSheet(QString::fromLatin1(kLabelStyles[kBlack]));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_statusLabel, 1);
    bottom->addWidget(m_closeButton, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addLayout(bottom);
}

void FindAndReplaceForm::connectSignals() {
    // textEdited fires only for user edits, so the setText and clear done inside checkText do not
    // call checkTexts again.
    connect(m_findEdit, &QLineEdit::textEdited, this, [this] { checkTexts(); });
    connect(m_replaceEdit, &QLineEdit::textEdited, this, [this] { checkTexts(); });
    connect(m_regexpBox, &QCheckBox::toggled, this, [this] { checkTexts(); });
    connect(m_caseSensitiveBox, &QCheckBox::toggled, this, [this] { checkTexts(); });
    // The direction is read on each click, so changing Up/Down affects the next step at once.
    connect(m_findButton, &QPushButton::clicked, this, [this] { searchStep(searchesUp()); });
    connect(m_replaceButton, &QPushButton::clicked, this, &FindAndReplaceForm::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindAndReplaceForm::replaceAll);
    connect(m_gotoButton, &QPushButton::clicked, this, &FindAndReplaceForm::goToScopeEnd);
    connect(m_inSelectionButton, &QPushButton::toggled, this,
            &FindAndReplaceForm::inSelectionToggled);
    connect(m_downButton, &QRadioButton::toggled, this, &FindAndReplaceForm::directionChanged);
    connect(m_closeButton, &QPushButton::clicked, this, &FindAndReplaceForm::closeRequested);
    // Editing the text can empty the document or collapse the scope; cursor and selection changes
    // decide whether the scope button is usable and whether the scope ends.
    connect(m_editor->document(), &QTextDocument::contentsChanged, this,
            &FindAndReplaceForm::documentChanged);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
            &FindAndReplaceForm::editorCursorMoved);
    connect(m_editor, &QPlainTextEdit::selectionChanged, this,
            &FindAndReplaceForm::editorCursorMoved);
}

void FindAndReplaceForm::setReplaceVisible(bool visible) {
    m_replaceLabel->setVisible(visible);
    m_replaceEdit->setVisible(visible);
    m_replaceButton->setVisible(visible);
    m_replaceAllButton->setVisible(visible);
}

bool FindAndReplaceForm::searchesUp() const {
    return m_upButton->isChecked();
}

bool FindAndReplaceForm::scopeIsSelection() const {
    // A checked button alone is not enough: the scope exists only while its start cursor is set,
    // which inSelectionToggled clears when turned off.
    return m_inSelectionButton->isChecked() && !m_scopeStart.isNull();
}

QString FindAndReplaceForm::statusText() const {
    return m_statusLabel->text();
}

void FindAndReplaceForm::setStatus(const QString& text, LabelStyle style) {
    // The style is kept apart from the label so statusStyle can report it without reading the
    // style sheet.
    m_statusStyle = style;
    m_statusLabel->setStyleSheet(QString::fromLatin1(kLabelStyles[style]));
    m_statusLabel->setText(text);
}

// ---- Texts and form state ----

void FindAndReplaceForm::checkText(QLineEdit* edit, const QString& name, QString& message) {
    // A line break empties the field; text over kMaximumTextLength is cut to its first 80
    // characters; only the first problem found across calls is kept in message, so the find
    // field's message wins over the replace field's.
    const QString text = edit->text();
    QString problem;
    if (hasLineBreak(text)) {
        edit->clear();
        problem = name + QStringLiteral("is not valid: newline is not allowed!");
    } else if (text.length() > kMaximumTextLength) {
        edit->setText(text.left(kMaximumTextLength));
        problem = name + QStringLiteral("is too long: all above 80-th character is truncated!");
    }
    if (message.isEmpty()) {
        message = problem;
    }
}

// The find, replace and replace-all buttons are disabled only for an invalid regular expression; a
// cleared or truncated text still leaves them enabled but makes this call return false, so a
// search started now stops and its message stays visible.
bool FindAndReplaceForm::checkTexts() {
    QString message;
    checkText(m_findEdit, QStringLiteral("Search text "), message);
    checkText(m_replaceEdit, QStringLiteral("Replace text "), message);
    updateReplaceButtonTexts();
    bool searchable = true;
    if (m_regexpBox->isChecked()) {
        const QRegExp expression = searchExpression();
        if (!expression.isValid()) {
            searchable = false;
            if (message.isEmpty()) {
                message = QStringLiteral("Regexp is not valid:  ") + expression.errorString();
            }
        }
    }
    for (QPushButton* button : {m_findButton, m_replaceButton, m_replaceAllButton}) {
        button->setEnabled(searchable);
    }
    // An empty document outranks every other message.
    if (m_editor->document()->isEmpty()) {
        setStatus(kDocumentEmptyText, kRed);
    } else if (message.isEmpty()) {
        setStatus(QString(), kBlack);
    } else {
        setStatus(message, kRed);
    }
    return searchable && message.isEmpty();
}

void FindAndReplaceForm::updateReplaceButtonTexts() {
    // An empty replacement deletes matches, so the buttons are relabelled to say so.
    const bool deleting = m_replaceEdit->text().isEmpty();
    m_replaceButton->setText(deleting ? QStringLiteral("Delete") : QStringLiteral("Replace"));
    m_replaceAllButton->setText(deleting ? QStringLiteral("Delete All")
                                         : QStringLiteral("Replace All"));
}

void FindAndReplaceForm::documentChanged() {
    // The status is cleared only on the change from empty to non-empty, so ordinary typing does
    // not wipe a search message.
    if (m_editor->document()->isEmpty()) {
        m_fields->setEnabled(false);
        setStatus(kDocumentEmptyText, kRed);
    } else if (!m_fields->isEnabled()) {
        m_fields->setEnabled(true);
        setStatus(QString(), kBlack);
    }
    // Replacing the whole text (a newly opened program) leaves nothing to search in.
    if (scopeIsSelection() && m_scopeStart.position() >= m_scopeEnd.position()) {
        // Unchecking emits toggled, so inSelectionToggled(false) drops both scope cursors and the
        // shown scope.
        m_inSelectionButton->setChecked(false);
    }
}

void FindAndReplaceForm::directionChanged() {
    m_gotoButton->setText(searchesUp() ? QStringLiteral("Go to end")
                                       : QStringLiteral("Go to start"));
}

// ---- Search scope ----

void FindAndReplaceForm::editorCursorMoved() {
    // Enabled while checked even without a selection, so an active scope can always be switched
    // off.
    m_inSelectionButton->setEnabled(m_inSelectionButton->isChecked() ||
                                    m_editor->textCursor().hasSelection());
    // Moves made by the form itself, and any move within kSetUpQuietMs after a scope was set,
    // leave the scope alone.
    if (!scopeIsSelection() || m_movingCursor || !m_quietUntil.hasExpired()) {
        return;
    }
    // The user took the cursor out of the scope: the scope has served its purpose.
    const QTextCursor cursor = m_editor->textCursor();
    const Range scope = scopeRange();
    // A selection reaching past either scope end, or a bare cursor outside it, counts as leaving
    // the scope.
    if (cursor.selectionStart() < scope.start || cursor.selectionEnd() > scope.end) {
        m_inSelectionButton->setChecked(false);
    }
}

void FindAndReplaceForm::inSelectionToggled(bool on) {
    if (on) {
        const QTextCursor selection = m_editor->textCursor();
        if (!selection.hasSelection()) {
            // Signals are blocked so the reset does not re-enter this slot with on == false and
            // clear a scope that was never set.
            const QSignalBlocker blocker(m_inSelectionButton);
            m_inSelectionButton->setChecked(false);
        } else {
            setScopeFromSelection(selection);
        }
    } else {
        m_scopeStart = QTextCursor();
        m_scopeEnd = QTextCursor();
        m_editor->selectionsHandler()->clearSearchScope();
    }
    // Refreshes the button's enabled state, which may now be off when there is no selection to
    // scope to.
    editorCursorMoved();
}

void FindAndReplaceForm::setScopeFromSelection(const QTextCursor& selection) {
    QTextDocument* document = m_editor->document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    m_scopeStart = QTextCursor(document);
    m_scopeStart.setPosition(start);
    // The end cursor keeps the default behaviour and moves past text inserted at it, so text typed
    // at the scope's end joins the scope.
    m_scopeStart.setKeepPositionOnInsert(true);
    m_scopeEnd = QTextCursor(document);
    m_scopeEnd.setPosition(end);
    m_quietUntil = QDeadlineTimer(kSetUpQuietMs);
    {
        // Blocked so checking the button here does not call inSelectionToggled, which would set
        // the scope again from the editor's selection.
        const QSignalBlocker blocker(m_inSelectionButton);
        m_inSelectionButton->setChecked(true);
    }
    showScope();
    const bool up = searchesUp();
    // Collapses the editor selection to the end searching starts from: the bottom when searching
    // up, the top when searching down.
    moveEditorCursor(up ? end : start);
    // One character at the cursor flashes, so the eye finds where searching begins.
    QTextCursor flash(document);
    // For a scope 10 to 20 the flash is 10 to 11 searching down and 19 to 20 searching up; the
    // clamps keep an empty scope from reaching outside itself.
    flash.setPosition(up ? std::max(start, end - 1) : start);
    flash.setPosition(up ? end : std::min(start + 1, end), QTextCursor::KeepAnchor);
    m_editor->selectionsHandler()->flashFoundText(flash);
}

void FindAndReplaceForm::showScope() {
    // A fresh cursor spans the current positions of both scope ends, so the shown scope follows
    // any edits made since it was set.
    QTextCursor scope(m_editor->document());
    scope.setPosition(m_scopeStart.position());
    scope.setPosition(m_scopeEnd.position(), QTextCursor::KeepAnchor);
    m_editor->selectionsHandler()->setSearchScope(scope);
}

void FindAndReplaceForm::takeEditorSelection() {
    const QTextCursor selection = m_editor->textCursor();
    if (!selection.hasSelection()) {
        return;
    }
    QTextDocument* document = m_editor->document();
    const QTextBlock first = document->findBlock(selection.selectionStart());
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    // Blocks are compared, not characters, so a selection that ends at the start of the next line,
    // such as one whole line with its line break, becomes a scope.
    if (first != last) {
        setScopeFromSelection(selection);
        editorCursorMoved();
    } else {
        m_findEdit->setText(selection.selectedText());
        // setText does not emit textEdited, so the new find text is validated here.
        checkTexts();
    }
}

FindAndReplaceForm::Range FindAndReplaceForm::scopeRange() const {
    if (scopeIsSelection()) {
        return {m_scopeStart.position(), m_scopeEnd.position()};
    }
    // characterCount includes the final paragraph separator, so for "abc" it is 4 and the
    // whole-text range is 0 to 3.
    return {0, m_editor->document()->characterCount() - 1};
}

void FindAndReplaceForm::goToScopeEnd() {
    // Validates first so the status shows any problem with the texts before the cursor jumps.
    checkTexts();
    const Range scope = scopeRange();
    moveEditorCursor(searchesUp() ? scope.end : scope.start);
}

void FindAndReplaceForm::moveEditorCursor(int position) {
    // The flag is raised only around setTextCursor, whose cursor and selection signals reach
    // editorCursorMoved synchronously and must not end the scope.
    m_movingCursor = true;
    QTextCursor cursor = m_editor->textCursor();
    // setPosition without KeepAnchor also drops the editor's selection.
    cursor.setPosition(position);
    m_editor->setTextCursor(cursor);
    m_movingCursor = false;
}

// ---- Searching ----

QTextDocument::FindFlags FindAndReplaceForm::searchFlags(bool up) const {
    QTextDocument::FindFlags flags;
    if (up) {
        flags |= QTextDocument::FindBackward;
    }
    if (m_caseSensitiveBox->isChecked()) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (m_wholeWordsBox->isChecked()) {
        flags |= QTextDocument::FindWholeWords;
    }
    return flags;
}

QRegExp FindAndReplaceForm::searchExpression() const {
    // Used both to validate the expression and to search, so both see the same pattern and case
    // option.
    return QRegExp(m_findEdit->text(),
                   m_caseSensitiveBox->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive,
                   QRegExp::RegExp);
}

QTextCursor FindAndReplaceForm::findMatch(int from, bool up) const {
    const QTextDocument* document = m_editor->document();
    const QTextDocument::FindFlags flags = searchFlags(up);
    const bool regexp = m_regexpBox->isChecked();
    const QRegExp expression = searchExpression();
    int position = from;
    for (;;) {
        const QTextCursor found = regexp ? document->find(expression, position, flags)
                                         : document->find(m_findEdit->text(), position, flags);
        // A null cursor means no match at all; a cursor with a selection is a real match.
        if (found.isNull() || found.hasSelection()) {
            return found;
        }
        // An expression that matches the empty string selects nothing and would be found at
        // the same place again; look on past it.
        position = up ? found.position() : found.position() + 1;
        // Leaving the document in either direction ends the search with no match.
        if (position <= 0 || position >= document->characterCount()) {
            return QTextCursor();
        }
    }
}

QTextCursor FindAndReplaceForm::findInScope(int from, bool up) const {
    const Range scope = scopeRange();
    // Searching down from before the scope starts at its start; searching up from after it starts
    // at its end; a start on the wrong side, such as down from past the end, finds nothing.
    int position = up ? std::min(from, scope.end) : std::max(from, scope.start);
    if (position < scope.start || position > scope.end) {
        return QTextCursor();
    }
    for (;;) {
        const QTextCursor found = findMatch(position, up);
        if (found.isNull()) {
            return found;
        }
        // Only matches wholly inside the scope count.
        if (found.selectionStart() >= scope.start && found.selectionEnd() <= scope.end) {
            return found;
        }
        // Searching up, a match that runs over the end of the scope may still have matches
        // above it that lie inside; every other miss means the scope is used up.
        if (!up || found.selectionStart() < scope.start) {
            return QTextCursor();
        }
        // For a scope 0 to 10 searched up from 10, a match 8 to 12 is skipped and the search goes
        // on from 8.
        position = found.selectionStart();
    }
}

bool FindAndReplaceForm::isMatch(const QTextCursor& selection) const {
    // A forward search from the selection's start must land exactly on the selection, so partial
    // or shifted selections are not replaced.
    const QTextCursor found = findInScope(selection.selectionStart(), false);
    return !found.isNull() && found.selectionStart() == selection.selectionStart() &&
           found.selectionEnd() == selection.selectionEnd();
}

void FindAndReplaceForm::selectFound(const QTextCursor& found) {
    m_movingCursor = true;
    m_editor->setTextCursor(found);
    m_movingCursor = false;
    // The flag covers only setTextCursor; the flash does not move the cursor.
    m_editor->selectionsHandler()->flashFoundText(found);
}

FindAndReplaceForm::SearchResult FindAndReplaceForm::prepareSearch() {
    if (m_editor->document()->isEmpty()) {
        setStatus(kDocumentEmptyText, kRed);
        return kDocumentEmpty;
    }
    const bool valid = checkTexts();
    // An empty find text is checked after checkTexts, because a field just cleared for a line
    // break is empty too.
    if (m_findEdit->text().isEmpty()) {
        // A text that was just cleared for a line break keeps its own message.
        if (valid) {
            setStatus(QStringLiteral("Find-text is not defined!"), kRed);
        }
        return kNoFindText;
    }
    // kNotFound here only means validation failed this time; no search has run.
    return valid ? kFound : kNotFound;
}

FindAndReplaceForm::SearchResult FindAndReplaceForm::searchStep(bool up) {
    const SearchResult ready = prepareSearch();
    if (ready != kFound) {
        return ready;
    }

    const QTextCursor cursor = m_editor->textCursor();
    // Searching down from the selection's end and up from its start skips the match currently
    // selected.
    QTextCursor found = findInScope(up ? cursor.selectionStart() : cursor.selectionEnd(), up);
    if (!found.isNull()) {
        selectFound(found);
        return kFound;
    }

    QApplication::beep();
    // For a missing "foo" searched down over the whole text this reads "Cannot find 'foo'.  End of
    // text is reached."
    QString message =
        QStringLiteral("Cannot find '") + m_findEdit->text() + QStringLiteral("'.  ") +
        (up ? QStringLiteral("Beginning of") : QStringLiteral("End of")) +
        (scopeIsSelection() ? QStringLiteral(" selection ") : QStringLiteral(" text ")) +
        QStringLiteral("is reached.");
    const int wrapMode = m_wrapBox->currentIndex();
    if (wrapMode == kNoWrap) {
        setStatus(message, kBlue);
        return kNotFound;
    }
    if (wrapMode == kAskToWrap) {
        // When the dialog is hidden, as for Find Next from the main window, the question is
        // parented to the editor's window instead.
        QWidget* parent = isVisible() ? window() : m_editor->window();
        const auto answer =
            m_dialogs.message(parent, QMessageBox::Question, QStringLiteral("Find is completed"),
                              message + (up ? QStringLiteral("\n\nWrap to bottom?")
                                            : QStringLiteral("\n\nWrap to top?")),
                              QMessageBox::Yes | QMessageBox::No);
        // Declining leaves the earlier status as it was.
        if (answer != QMessageBox::Yes) {
            return kNotFound;
        }
    }
    message += up ? QStringLiteral("  Wrapping to bottom.") : QStringLiteral("  Wrapping to top.");
    setStatus(message, kBlue);
    const Range scope = scopeRange();
    const int otherEnd = up ? scope.end : scope.start;
    // Moving the cursor to the far end makes a later step continue from there even when nothing is
    // found after wrapping.
    moveEditorCursor(otherEnd);
    found = findInScope(otherEnd, up);
    if (found.isNull()) {
        return kWrappedNotFound;
    }
    selectFound(found);
    return kWrappedFound;
}

void FindAndReplaceForm::replace() {
    if (prepareSearch() != kFound) {
        return;
    }
    const bool up = searchesUp();
    QTextCursor selection = m_editor->textCursor();
    // Only an editor selection that is exactly a match gets replaced; otherwise this call just
    // finds the next match.
    if (selection.hasSelection() && isMatch(selection)) {
        const QString replacement = m_replaceEdit->text();
        // Inserting text moves the cursor and changes the selection, which must not end the scope.
        m_movingCursor = true;
        if (replacement.isEmpty()) {
            selection.removeSelectedText();
        } else {
            selection.insertText(replacement);
        }
        // Searching up goes on before the new text, down after it, so it is not found again.
        if (up) {
            // insertText leaves the cursor after the new text: replacing 5 to 8 with "xy" puts it
            // at 7, and stepping back 2 gives 5.
            selection.setPosition(selection.position() - replacement.length());
        }
        m_editor->setTextCursor(selection);
        m_movingCursor = false;
        if (scopeIsSelection()) {
            // The scope cursors moved with the edit, so the shown scope is redrawn from their new
            // positions.
            showScope();
        }
    }
    searchStep(up);
}

int FindAndReplaceForm::replaceAll() {
    if (prepareSearch() != kFound) {
        return 0;
    }
    const QString replacement = m_replaceEdit->text();
    QTextDocument* document = m_editor->document();
    // scopeRange is read again on each findInScope call, so a scope end that moves with the edits
    // bounds each later search.
    int position = scopeRange().start;
    moveEditorCursor(position);

    m_movingCursor = true;
    int count = 0;
    QTextCursor edit(document);
    // One edit block makes the whole Replace All a single undo step.
    edit.beginEditBlock();
    for (;;) {
        // The search goes on after each replacement, so a replacement that matches again
        // (A by AA) is not replaced a second time and the loop ends.
        const QTextCursor found = findInScope(position, false);
        if (found.isNull()) {
            break;
        }
        edit.setPosition(found.selectionStart());
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        if (replacement.isEmpty()) {
            edit.removeSelectedText();
        } else {
            edit.insertText(replacement);
        }
        ++count;
        // The next search starts after the new text; findMatch never returns an empty match, so
        // each pass moves forward and the loop ends.
        position = edit.position();
    }
    edit.endEditBlock();
    m_movingCursor = false;

    if (scopeIsSelection()) {
        showScope();
    }
    // Deleting every character leaves an empty document, which gets the empty-document status
    // instead of a count.
    if (document->isEmpty()) {
        setStatus(kDocumentEmptyText, kRed);
    } else {
        setStatus(QStringLiteral("Replace All is finished. ") + QString::number(count) +
                      QStringLiteral(" replacements were made."),
                  kBlue);
    }
    return count;
}
