/*
 * Tests the find-and-replace form: its search steps, its selection scope, its replacements and its
 * input checks, plus the dialog around it and the main window's find actions. Fixture builds a
 * CodeEditor with a FindAndReplaceDialog on it and a ScriptedDialogs; answers queues the replies
 * to message boxes, and shown records each box that was asked. The helpers set the option boxes
 * from letters, place the cursor, and read back the selection and the extra-selection slots for
 * the scope and the flash. Data-driven tests give text, find string, options, wrap mode and a
 * starting cursor, then check the result code, the new selection, the label text and colour, and
 * any question asked. All spans are character offsets into the document.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "editor/CodeEditor.h"
#include "editor/SelectionsHandler.h"
#include "search/FindAndReplaceDialog.h"
#include "search/FindAndReplaceForm.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// Exact label style sheets the form is expected to use: blue for information and red for errors.
const QString kBlue = QStringLiteral("QLabel { color : blue; }");
const QString kRed = QStringLiteral("QLabel { color : red; }");

// An editor with the search dialog on it, as the main window has them.
struct Fixture {
    // Members are built in declaration order and destroyed in reverse, so editor and dialogs exist
    // before dialog, which is given both, and outlive it.
    CodeEditor editor;
    ScriptedDialogs dialogs;
    FindAndReplaceDialog dialog{&editor, dialogs};

    // The text is set after the dialog exists, so the dialog sees it arrive; the empty default is
    // the case used by emptyDocumentDisablesTheForm.
    explicit Fixture(const QString& text = QString()) { editor.setPlainText(text); }

    FindAndReplaceForm* form() const { return dialog.form(); }
    template <typename T>
    T* child(const char* name) const {
        // Searches every descendant of the dialog by object name. qFatal stops the whole run when
        // a widget is missing, so callers never receive null.
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no widget %s", name);
        }
        return widget;
    }
    QLineEdit* findEdit() const { return child<QLineEdit>("findEdit"); }
    QLineEdit* replaceEdit() const { return child<QLineEdit>("replaceEdit"); }
    QLabel* label() const { return child<QLabel>("statusLabel"); }

    // Options as letters: c match case, w whole words, r regular expression, u up.
    void setOptions(const QString& options, int wrapMode) const {
        // Each box is set from whether its letter is present, so every call sets all options and
        // none is left over from an earlier call.
        child<QCheckBox>("caseSensitiveBox")->setChecked(options.contains('c'));
        child<QCheckBox>("wholeWordsBox")->setChecked(options.contains('w'));
        child<QCheckBox>("regexpBox")->setChecked(options.contains('r'));
        child<QRadioButton>(options.contains('u') ? "upButton" : "downButton")->setChecked(true);
        // wrapMode is the combo index, given as one of the kWrapAround, kNoWrap or kAskToWrap
        // constants.
        child<QComboBox>("wrapBox")->setCurrentIndex(wrapMode);
    }
    // The anchor goes at start and the position at end; with start equal to end this only places
    // the cursor, as the data rows do.
    void select(int start, int end) {
        QTextCursor cursor(editor.document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    // Returns the span in ascending order whichever way the selection was made.
    QPair<int, int> selection() const {
        const QTextCursor cursor = editor.textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // The highlighted span of an extra-selection slot; (0, 0) when the slot is empty.
    QPair<int, int> slot(int index) const {
        // at() requires index to be a valid slot in the handler's selection list.
        const QTextCursor cursor = editor.selectionsHandler()->selections().at(index).cursor;
        if (!cursor.hasSelection()) {
            return {0, 0};
        }
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    QPair<int, int> scope() const { return slot(SelectionsHandler::kScopeSlot); }
};

// Builds the expected pair for QCOMPARE in the same type that selection() and slot() return.
QPair<int, int> span(int start, int end) {
    return {start, end};
}

// Line starts: 0 "ADD R1", 7 "SUB R2", 14 "ADD R3", 21 the empty last line.
const QString kProgram = QStringLiteral("ADD R1\nSUB R2\nADD R3\n");

}  // namespace

class TestFindReplace : public QObject {
    Q_OBJECT
private slots:
    void searchStep_data();
    void searchStep();
    void selectionOfSeveralLinesBecomesTheScope();
    void scopeNeverMatchesOutsideTheSelection();
    void cursorLeavingTheScopeEndsIt();
    void replaceChangesOnlyAMatchingSelection();
    void replaceAllIsOneUndoStep_data();
    void replaceAllIsOneUndoStep();
    void textsAreChecked();
    void invalidExpressionDisablesTheButtons();
    void emptyDocumentDisablesTheForm();
    void tabsSetTitleAndReplaceRow();
    void mainWindowShowsResultCodes_data();
    void mainWindowShowsResultCodes();
    void mainWindowOpensTheDialog();
};

// cursor is the collapsed start position, and answer is the scripted reply, with NoButton meaning
// no question is expected. result is the int value of searchStep's return; the rows pair 0 with a
// plain find, 1 with not found, 2 with a wrapped find and 3 with a wrap that still finds nothing.
void TestFindReplace::searchStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("question");

    const int around = FindAndReplaceForm::kWrapAround;
    const int noWrap = FindAndReplaceForm::kNoWrap;
    const int ask = FindAndReplaceForm::kAskToWrap;
    const int none = QMessageBox::NoButton;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;

    // The cursor at 1 lies inside the first ADD at 0..3, so searching down skips it and finds
    // 14..17.
    QTest::newRow("down to the next match") << kProgram << "ADD"
                                            << "" << around << 1 << none << 0 << 14 << 17 << ""
                                            << "";
    // Searching up from 14 does not take the ADD that starts at the cursor, so it finds 0..3.
    QTest::newRow("up to the previous match") << kProgram << "ADD"
                                              << "u" << around << 14 << none << 0 << 0 << 3 << ""
                                              << "";
    // From 17, after the last ADD with no wrap, the cursor stays collapsed at 17 and the label
    // says the end is reached.
    QTest::newRow("down past the last match, no wrap")
        << kProgram << "ADD"
        << "" << noWrap << 17 << none << 1 << 17 << 17
        << "Cannot find 'ADD'.  End of text is reached."
        << "";
    QTest::newRow("up past the first match, no wrap")
        << kProgram << "ADD"
        << "u" << noWrap << 0 << none << 1 << 0 << 0
        << "Cannot find 'ADD'.  Beginning of text is reached."
        << "";
    // Wrapping around from 17 goes on from the top and finds 0..3, and the label says so.
    QTest::newRow("down wraps to the top")
        << kProgram << "ADD"
        << "" << around << 17 << none << 2 << 0 << 3
        << "Cannot find 'ADD'.  End of text is reached.  Wrapping to top."
        << "";
    QTest::newRow("up wraps to the bottom")
        << kProgram << "ADD"
        << "u" << around << 0 << none << 2 << 14 << 17
        << "Cannot find 'ADD'.  Beginning of text is reached.  Wrapping to bottom."
        << "";
    // When asked, answering No leaves the selection at 17 and the label empty; only the question
    // is shown.
    QTest::newRow("ask to wrap, answered no")
        << kProgram << "ADD"
        << "" << ask << 17 << no << 1 << 17 << 17 << ""
        << "Cannot find 'ADD'.  End of text is reached.\n\nWrap to top?";
    // Answering Yes searches from the bottom, finds 14..17 and also sets the wrapping label.
    QTest::newRow("ask to wrap up, answered yes")
        << kProgram << "ADD"
        << "u" << ask << 0 << yes << 2 << 14 << 17
        << "Cannot find 'ADD'.  Beginning of text is reached.  Wrapping to bottom."
        << "Cannot find 'ADD'.  Beginning of text is reached.\n\nWrap to bottom?";
    // MUL is nowhere in the text, so after wrapping the whole text has been searched; the result
    // is 3 and the cursor ends at 0.
    QTest::newRow("wrapped and still not found")
        << kProgram << "MUL"
        << "" << around << 5 << none << 3 << 0 << 0
        << "Cannot find 'MUL'.  End of text is reached.  Wrapping to top."
        << "";
    // With match case on, "add" does not match "ADD" anywhere.
    QTest::newRow("match case") << kProgram << "add"
                                << "c" << noWrap << 0 << none << 1 << 0 << 0
                                << "Cannot find 'add'.  End of text is reached."
                                << "";
    QTest::newRow("case ignored") << kProgram << "add"
                                  << "" << noWrap << 1 << none << 0 << 14 << 17 << ""
                                  << "";
    // Whole words skips ADDX at 0..4 and finds the separate ADD at 5..8.
    QTest::newRow("whole words only") << "ADDX ADD\n"
                                      << "ADD"
                                      << "w" << noWrap << 0 << none << 0 << 5 << 8 << ""
                                      << "";
    QTest::newRow("part of a word") << "ADDX ADD\n"
                                    << "ADD"
                                    << "" << noWrap << 0 << none << 0 << 0 << 3 << ""
                                    << "";
    QTest::newRow("regular expression") << kProgram << "R[23]"
                                        << "r" << noWrap << 0 << none << 0 << 11 << 13 << ""
                                        << "";
    // Searching up from 21, the end of the text, finds R3 at 18..20 first.
    QTest::newRow("regular expression up") << kProgram << "R[0-9]"
                                           << "ru" << noWrap << 21 << none << 0 << 18 << 20 << ""
                                           << "";
    QTest::newRow("regular expression ignoring case")
        << kProgram << "sub"
        << "r" << noWrap << 0 << none << 0 << 7 << 10 << ""
        << "";
    QTest::newRow("regular expression matching case")
        << kProgram << "sub"
        << "rc" << noWrap << 0 << none << 1 << 0 << 0
        << "Cannot find 'sub'.  End of text is reached."
        << "";
    // D* matches the empty text at 0 before A; that match is passed over and the first non-empty
    // match is DD at 1..3.
    QTest::newRow("empty matches are passed over")
        << kProgram << "D*"
        << "r" << noWrap << 0 << none << 0 << 1 << 3 << ""
        << "";
    // Z* only matches empty text, so every position is passed over and the search ends as wrapped
    // and not found.
    QTest::newRow("only empty matches")
        << kProgram << "Z*"
        << "r" << around << 3 << none << 3 << 0 << 0
        << "Cannot find 'Z*'.  End of text is reached.  Wrapping to top."
        << "";
}

void TestFindReplace::searchStep() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(int, wrap);
    QFETCH(int, cursor);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, label);
    QFETCH(QString, question);
    Fixture f(text);
    f.setOptions(options, wrap);
    f.findEdit()->setText(find);
    f.select(cursor, cursor);
    // A reply is queued only for rows that expect a question, so a question asked in any other row
    // would find no queued answer.
    if (answer != QMessageBox::NoButton) {
        f.dialogs.answers << QMessageBox::StandardButton(answer);
    }

    // The direction is passed to searchStep explicitly; the up radio button set by setOptions
    // agrees with it.
    QCOMPARE(int(f.form()->searchStep(options.contains('u'))), result);
    QCOMPARE(f.selection(), span(selectionStart, selectionEnd));
    QCOMPARE(f.label()->text(), label);
    // The style is only checked when there is a message to colour.
    if (!label.isEmpty()) {
        QCOMPARE(f.label()->styleSheet(), kBlue);
    }
    if (question.isEmpty()) {
        QVERIFY(f.dialogs.shown.isEmpty());
    } else {
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().title, QStringLiteral("Find is completed"));
        QCOMPARE(f.dialogs.shown.first().text, question);
        QCOMPARE(f.dialogs.shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
    }
    // A found text flashes red.
    const QTextEdit::ExtraSelection flash =
        f.editor.selectionsHandler()->selections().at(SelectionsHandler::kFlashSlot);
    // A found span is copied into the flash slot with a red background; when nothing is selected
    // the slot is empty.
    if (selectionStart != selectionEnd) {
        QCOMPARE(flash.cursor.selectionStart(), selectionStart);
        QCOMPARE(flash.cursor.selectionEnd(), selectionEnd);
        QCOMPARE(flash.format.background().color(), QColor(Qt::red));
    } else {
        QVERIFY(!flash.cursor.hasSelection());
    }
}

// Line starts are 0, 4, 12 and 20, so the selection 4..19 spans "ADD one" and "ADD two" and
// becomes the search scope.
void TestFindReplace::selectionOfSeveralLinesBecomesTheScope() {
    // Line starts: 0 "ADD", 4 "ADD one", 12 "ADD two", 20 "ADD".
    Fixture f(QStringLiteral("ADD\nADD one\nADD two\nADD\n"));
    // The up direction is set so the cursor is placed at the end of the scope, at 19.
    f.setOptions("u", FindAndReplaceForm::kWrapAround);
    f.select(4, 19);
    f.dialog.openFindDialog();

    // The button's checked state and scopeIsSelection() agree while a scope is set.
    QVERIFY(f.child<QPushButton>("inSelectionButton")->isChecked());
    QVERIFY(f.form()->scopeIsSelection());
    QCOMPARE(f.scope(), span(4, 19));
    QCOMPARE(f.editor.selectionsHandler()
                 ->selections()
                 .at(SelectionsHandler::kScopeSlot)
                 .format.background()
                 .color(),
             QColor(200, 255, 255));
    // Searching up starts at the end of the scope; its last character flashes for 700 ms.
    QCOMPARE(f.selection(), span(19, 19));
    const auto flash = [&f] { return f.slot(SelectionsHandler::kFlashSlot); };
    QCOMPARE(flash(), span(18, 19));
    // A selection over several lines is not copied into the find text.
    QVERIFY(f.findEdit()->text().isEmpty());
    // Waits up to 2000 ms for the 700 ms flash to clear the slot.
    QTRY_COMPARE_WITH_TIMEOUT(flash(), span(0, 0), 2000);

    // A selection within one line is taken as the find text instead.
    f.child<QPushButton>("inSelectionButton")->click();
    // Unchecking the button ends the scope and empties its slot.
    QVERIFY(!f.form()->scopeIsSelection());
    QCOMPARE(f.scope(), span(0, 0));
    // 16..19 is "two" inside one line, so opening the replace tab copies it into the find field
    // and sets no scope.
    f.select(16, 19);
    f.dialog.openReplaceDialog();
    QCOMPARE(f.findEdit()->text(), QStringLiteral("two"));
    QVERIFY(!f.form()->scopeIsSelection());
}

// Inside the scope 4..19 only the ADDs at 4 and 12 count; the ADD at 20 is outside. The label
// speaks of the selection, not the text.
void TestFindReplace::scopeNeverMatchesOutsideTheSelection() {
    Fixture f(QStringLiteral("ADD\nADD one\nADD two\nADD\n"));
    f.setOptions("", FindAndReplaceForm::kWrapAround);
    f.select(4, 19);
    f.dialog.openFindDialog();
    // Searching down starts from the start of the scope, at 4.
    QCOMPARE(f.selection(), span(4, 4));
    f.findEdit()->setText(QStringLiteral("ADD"));

    // The cursor is collapsed at 4, so the ADD that starts there is found first.
    QCOMPARE(int(f.form()->findNext()), int(FindAndReplaceForm::kFound));
    QCOMPARE(f.selection(), span(4, 7));
    QCOMPARE(int(f.form()->findNext()), int(FindAndReplaceForm::kFound));
    QCOMPARE(f.selection(), span(12, 15));
    // The next ADD, at 20, lies past the scope, so the search wraps back to 4..7.
    QCOMPARE(int(f.form()->findNext()), int(FindAndReplaceForm::kWrappedFound));
    QCOMPARE(f.selection(), span(4, 7));
    QCOMPARE(f.label()->text(),
             QStringLiteral("Cannot find 'ADD'.  End of selection is reached.  Wrapping to top."));
    // Searching up from 4..7 finds nothing before it in the scope, so it wraps to the last match,
    // 12..15.
    QCOMPARE(int(f.form()->findPrevious()), int(FindAndReplaceForm::kWrappedFound));
    QCOMPARE(f.selection(), span(12, 15));
    QCOMPARE(f.label()->text(), QStringLiteral("Cannot find 'ADD'.  Beginning of selection is "
                                               "reached.  Wrapping to bottom."));

    f.replaceEdit()->setText(QStringLiteral("SUB"));
    QCOMPARE(f.form()->replaceAll(), 2);
    QCOMPARE(f.editor.toPlainText(), QStringLiteral("ADD\nSUB one\nSUB two\nADD\n"));
    QCOMPARE(f.label()->text(),
             QStringLiteral("Replace All is finished. 2 replacements were made."));
    // SUB has the same length as ADD, so the scope keeps its span of 4..19 after the replacements.
    QCOMPARE(f.scope(), span(4, 19));

    // A scope that ends inside a word: the match that runs over its end is outside, above
    // it and below it.
    Fixture g(QStringLiteral("ADD ADD ADD"));
    g.setOptions("", FindAndReplaceForm::kNoWrap);
    g.findEdit()->setText(QStringLiteral("ADD"));
    g.select(0, 5);
    // Clicking the button turns a one-line selection into a scope, which opening the dialog does
    // not do.
    g.child<QPushButton>("inSelectionButton")->click();
    QCOMPARE(g.scope(), span(0, 5));
    QCOMPARE(int(g.form()->findNext()), int(FindAndReplaceForm::kFound));
    QCOMPARE(g.selection(), span(0, 3));
    QCOMPARE(int(g.form()->findNext()), int(FindAndReplaceForm::kNotFound));
    QCOMPARE(g.label()->text(), QStringLiteral("Cannot find 'ADD'.  End of selection is reached."));
    g.select(5, 5);
    QCOMPARE(int(g.form()->findPrevious()), int(FindAndReplaceForm::kFound));
    QCOMPARE(g.selection(), span(0, 3));
    g.replaceEdit()->setText(QStringLiteral("X"));
    // Replace All touches only the match inside the scope, so one replacement gives "X ADD ADD".
    QCOMPARE(g.form()->replaceAll(), 1);
    QCOMPARE(g.editor.toPlainText(), QStringLiteral("X ADD ADD"));
}

// The scope is 4..19 again; 8 lies inside it and 21, on the last ADD line, lies outside it.
void TestFindReplace::cursorLeavingTheScopeEndsIt() {
    Fixture f(QStringLiteral("ADD\nADD one\nADD two\nADD\n"));
    f.select(4, 19);
    f.dialog.openFindDialog();
    // The wait runs past kSetUpQuietMs, so the cursor moves below happen after that period.
    QTest::qWait(FindAndReplaceForm::kSetUpQuietMs + 100);
    f.select(8, 8);  // inside: the scope stays
    QVERIFY(f.form()->scopeIsSelection());
    f.select(21, 21);
    QVERIFY(!f.form()->scopeIsSelection());
    QVERIFY(!f.child<QPushButton>("inSelectionButton")->isChecked());
    QCOMPARE(f.scope(), span(0, 0));
}

// Replace changes the selection only when it is itself a match, then selects the next match in the
// current direction.
void TestFindReplace::replaceChangesOnlyAMatchingSelection() {
    Fixture f(QStringLiteral("ADD ADD SUB ADD"));
    f.setOptions("", FindAndReplaceForm::kNoWrap);
    f.findEdit()->setText(QStringLiteral("ADD"));
    f.replaceEdit()->setText(QStringLiteral("MUL"));

    // 0..3 is a match, so it becomes MUL and the next ADD at 4..7 is selected.
    f.select(0, 3);
    f.child<QPushButton>("replaceButton")->click();
    QCOMPARE(f.editor.toPlainText(), QStringLiteral("MUL ADD SUB ADD"));
    QCOMPARE(f.selection(), span(4, 7));

    f.select(8, 11);  // SUB is not a match: only the next match is selected
    f.child<QPushButton>("replaceButton")->click();
    QCOMPARE(f.editor.toPlainText(), QStringLiteral("MUL ADD SUB ADD"));
    QCOMPARE(f.selection(), span(12, 15));

    // With 12..15 selected and the direction up, the match is replaced and the previous ADD at
    // 4..7 is selected; 0..3 now holds MUL.
    f.setOptions("u", FindAndReplaceForm::kNoWrap);
    f.child<QPushButton>("replaceButton")->click();
    QCOMPARE(f.editor.toPlainText(), QStringLiteral("MUL ADD SUB MUL"));
    QCOMPARE(f.selection(), span(4, 7));
}

// Columns: the starting text, find text, replacement, option letters, the expected text and the
// replacement count.
void TestFindReplace::replaceAllIsOneUndoStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    QTest::newRow("empty replacement deletes every match") << "NOP\nADD A\nNOP\nADD B NOP\n"
                                                           << "NOP"
                                                           << ""
                                                           << ""
                                                           << "\nADD A\n\nADD B \n"
                                                           << 3;
    // "AA" contains the find text, yet each original A is replaced once, so the count is 3 and the
    // search does not run over inserted text.
    QTest::newRow("a replacement that matches again") << "A A\nA"
                                                      << "A"
                                                      << "AA"
                                                      << ""
                                                      << "AA AA\nAA" << 3;
    // Whole words skips R10, so only the two R1 words change.
    QTest::newRow("whole words only") << "R1 R10 R1"
                                      << "R1"
                                      << "R2"
                                      << "w"
                                      << "R2 R10 R2" << 2;
    QTest::newRow("expression") << "R1 R22 R3"
                                << "R[0-9]+"
                                << "Rx"
                                << "r"
                                << "Rx Rx Rx" << 3;
    // Z* only matches empty text, which Replace All passes over, giving 0 replacements and an
    // unchanged text.
    QTest::newRow("expression matching only empty text") << "ABC"
                                                         << "Z*"
                                                         << "Y"
                                                         << "r"
                                                         << "ABC" << 0;
}

void TestFindReplace::replaceAllIsOneUndoStep() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, options);
    QFETCH(QString, result);
    QFETCH(int, count);
    Fixture f(text);
    f.setOptions(options, FindAndReplaceForm::kWrapAround);
    f.findEdit()->setText(find);
    f.replaceEdit()->setText(replacement);
    // The cursor is placed at the end, yet every match above it is still replaced.
    f.select(text.length(), text.length());  // Replace All starts at the top all the same

    QCOMPARE(f.form()->replaceAll(), count);
    QCOMPARE(f.editor.toPlainText(), result);
    QCOMPARE(f.label()->text(), QStringLiteral("Replace All is finished. ") +
                                    QString::number(count) +
                                    QStringLiteral(" replacements were made."));
    QCOMPARE(f.label()->styleSheet(), kBlue);
    // One undo must restore the whole starting text, which holds only when all replacements form a
    // single edit step; with 0 replacements there is nothing to undo.
    if (count > 0) {
        f.editor.undo();
        QCOMPARE(f.editor.toPlainText(), text);
    }
}

// The replace buttons read Delete while the replace field is empty and Replace once it has text.
void TestFindReplace::textsAreChecked() {
    Fixture f(kProgram);
    f.dialog.openReplaceDialog();
    auto* replaceButton = f.child<QPushButton>("replaceButton");
    auto* replaceAllButton = f.child<QPushButton>("replaceAllButton");
    QCOMPARE(replaceButton->text(), QStringLiteral("Delete"));
    QCOMPARE(replaceAllButton->text(), QStringLiteral("Delete All"));
    QTest::keyClicks(f.replaceEdit(), "MUL");
    QCOMPARE(replaceButton->text(), QStringLiteral("Replace"));
    QCOMPARE(replaceAllButton->text(), QStringLiteral("Replace All"));

    // A paste goes through the same insertion as this.
    f.findEdit()->insert(QStringLiteral("ADD\nSUB"));
    // A text containing a newline is rejected whole: the field stays empty and a red message is
    // shown.
    QCOMPARE(f.findEdit()->text(), QString());
    QCOMPARE(f.label()->text(),
             QStringLiteral("Search text is not valid: newline is not allowed!"));
    QCOMPARE(f.label()->styleSheet(), kRed);
    // statusStyle() reports the same red state as an int, apart from the style sheet.
    QCOMPARE(f.form()->statusStyle(), int(FindAndReplaceForm::kRed));

    // A lone carriage return is rejected as a newline too, so the replace field stays empty.
    f.replaceEdit()->insert(QStringLiteral("\r"));
    QCOMPARE(f.replaceEdit()->text(), QString());
    QCOMPARE(f.label()->text(),
             QStringLiteral("Replace text is not valid: newline is not allowed!"));
    // The replace field is still empty, so the button keeps Delete.
    QCOMPARE(replaceButton->text(), QStringLiteral("Delete"));

    // 81 characters, one more than the 80-character limit; only the first 80, all 'a', are kept.
    const QString longText = QString(80, QLatin1Char('a')) + QLatin1Char('b');
    f.findEdit()->insert(longText);
    QCOMPARE(f.findEdit()->text(), longText.left(80));
    QCOMPARE(f.label()->text(),
             QStringLiteral("Search text is too long: all above 80-th character is truncated!"));
    QCOMPARE(f.label()->styleSheet(), kRed);

    // A good edit clears the message.
    QTest::keyClick(f.findEdit(), Qt::Key_Backspace);
    QCOMPARE(f.label()->text(), QString());
}

// "(ADD" is not a valid expression, so find, replace and replace all are disabled.
void TestFindReplace::invalidExpressionDisablesTheButtons() {
    Fixture f(kProgram);
    f.dialog.openReplaceDialog();
    auto* findButton = f.child<QPushButton>("findButton");
    const QList<QPushButton*> buttons{findButton, f.child<QPushButton>("replaceButton"),
                                      f.child<QPushButton>("replaceAllButton")};
    f.child<QCheckBox>("regexpBox")->setChecked(true);
    QTest::keyClicks(f.findEdit(), "(ADD");
    for (const QPushButton* button : buttons) {
        QVERIFY(!button->isEnabled());
    }
    QCOMPARE(f.label()->text(),
             QStringLiteral("Regexp is not valid:  ") + QRegExp("(ADD").errorString());
    QCOMPARE(f.label()->styleSheet(), kRed);

    // Closing the group makes the expression valid, so the buttons are enabled again and the label
    // is cleared.
    QTest::keyClicks(f.findEdit(), ")");
    for (const QPushButton* button : buttons) {
        QVERIFY(button->isEnabled());
    }
    QCOMPARE(f.label()->text(), QString());

    // Without "Regular expression" the same text is plain and searchable.
    QTest::keyClick(f.findEdit(), Qt::Key_Backspace);
    // Backspace brings back the invalid "(ADD", so find is disabled again until the regexp box is
    // cleared.
    QVERIFY(!findButton->isEnabled());
    f.child<QCheckBox>("regexpBox")->setChecked(false);
    QVERIFY(findButton->isEnabled());
    QCOMPARE(f.label()->text(), QString());
}

// With an empty document only close stays enabled and a red message is shown; the form follows the
// document as text is added and removed.
void TestFindReplace::emptyDocumentDisablesTheForm() {
    Fixture f;
    auto* findButton = f.child<QPushButton>("findButton");
    const QString emptyText = QStringLiteral("Document is empty! Find/replace is not possible.");
    QVERIFY(!findButton->isEnabled());
    QVERIFY(!f.findEdit()->isEnabled());
    QVERIFY(f.child<QPushButton>("closeButton")->isEnabled());
    QCOMPARE(f.label()->text(), emptyText);
    QCOMPARE(f.label()->styleSheet(), kRed);
    f.findEdit()->setText(QStringLiteral("ADD"));
    // The find text is set from code even though the field is disabled; findNext still reports
    // kDocumentEmpty.
    QCOMPARE(int(f.form()->findNext()), int(FindAndReplaceForm::kDocumentEmpty));

    f.editor.setPlainText(kProgram);
    QVERIFY(findButton->isEnabled());
    QCOMPARE(f.label()->text(), QString());

    f.findEdit()->clear();
    // With text present but no find text, the result is kNoFindText and a red message is shown.
    QCOMPARE(int(f.form()->findPrevious()), int(FindAndReplaceForm::kNoFindText));
    QCOMPARE(f.label()->text(), QStringLiteral("Find-text is not defined!"));
    QCOMPARE(f.label()->styleSheet(), kRed);

    // Deleting all of the text empties the document: the form is disabled again.
    f.editor.setPlainText(QStringLiteral("ADD R1"));
    f.findEdit()->setText(QStringLiteral(".+"));
    f.child<QCheckBox>("regexpBox")->setChecked(true);
    // ".+" matches the only line whole, so Replace All with an empty replacement leaves the
    // document empty.
    f.form()->replaceAll();
    QCOMPARE(f.editor.toPlainText(), QString());
    QVERIFY(!findButton->isEnabled());
    QCOMPARE(f.label()->text(), emptyText);
}

// The dialog is shown non-modal; the find tab hides the replace row, and switching tabs changes
// the title and shows it.
void TestFindReplace::tabsSetTitleAndReplaceRow() {
    Fixture f(kProgram);
    f.dialog.openFindDialog();
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.dialog.isModal());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Find"));
    QVERIFY(!f.replaceEdit()->isVisible());
    QVERIFY(!f.child<QPushButton>("replaceAllButton")->isVisible());

    f.child<QTabBar>("tabs")->setCurrentIndex(FindAndReplaceDialog::kReplaceTab);
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Replace"));
    QVERIFY(f.replaceEdit()->isVisible());
    QVERIFY(f.child<QPushButton>("replaceButton")->isVisible());

    auto* gotoButton = f.child<QPushButton>("gotoButton");
    // The goto button's text follows the direction: start for down and end for up.
    QCOMPARE(gotoButton->text(), QStringLiteral("Go to start"));
    f.setOptions("u", FindAndReplaceForm::kWrapAround);
    QCOMPARE(gotoButton->text(), QStringLiteral("Go to end"));
    gotoButton->click();
    // kProgram has 21 characters, so going to the end places the cursor at 21.
    QCOMPARE(f.selection(), span(21, 21));

    f.child<QPushButton>("closeButton")->click();
    QVERIFY(!f.dialog.isVisible());
}

// The wrap column is a combo index. An empty status means a found match: the persistent status-bar
// text stays and no timed message is shown.
void TestFindReplace::mainWindowShowsResultCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("style");

    // Errors, such as an empty document or no find text, use the Error style; results that only
    // wrap or do not find use Warning.
    const QString error = StatusBar::styleOf(StatusBar::Form::Error);
    const QString warning = StatusBar::styleOf(StatusBar::Form::Warning);
    QTest::newRow("found") << kProgram << "SUB" << 0 << false << ""
                           << "";
    QTest::newRow("not found") << kProgram << "MUL" << 1 << false << "Text is not found!"
                               << warning;
    // Searching up for ADD finds it only by wrapping, which gives the warning text.
    QTest::newRow("wrapped") << kProgram << "ADD" << 0 << true << "Search wrapped around."
                             << warning;
    QTest::newRow("wrapped, not found")
        << kProgram << "MUL" << 0 << true << "Search wrapped around. Text is not found!" << warning;
    QTest::newRow("empty document")
        << ""
        << "ADD" << 0 << false << "Text-editor is empty. Nothing to find!" << error;
    QTest::newRow("no find text") << kProgram << "" << 0 << true << "Find-text is not defined!"
                                  << error;
}

void TestFindReplace::mainWindowShowsResultCodes() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, wrap);
    QFETCH(bool, previous);
    QFETCH(QString, status);
    QFETCH(QString, style);
    QTemporaryDir start;
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The window is built directly rather than through a helper, with no highlighter folder.
    MainWindow window(start.path(), false, std::move(scripted));
    auto* editor = window.findChild<CodeEditor*>("GlavniEditor");
    auto* statusBar = window.findChild<StatusBar*>("statusField");
    editor->setPlainText(text);
    FindAndReplaceForm* form = window.findDialog()->form();
    form->findEdit()->setText(find);
    window.findDialog()->findChild<QComboBox*>("wrapBox")->setCurrentIndex(wrap);
    // The text before the search is kept so that a found match can be shown to leave it unchanged.
    const QString persistent = statusBar->text();

    QAction* action =
        window.findChild<QAction*>(previous ? "actionFindPrevious" : "actionFindNext");
    // The action is enabled even for an empty document or empty find text, so those results reach
    // the status bar.
    QVERIFY(action->isEnabled());
    action->trigger();
    if (status.isEmpty()) {
        QCOMPARE(statusBar->text(), persistent);
        QVERIFY(!statusBar->timedMessageShown());
        // A found match becomes the editor selection, so the selected text equals the find text.
        QCOMPARE(editor->textCursor().selectedText(), find);
    } else {
        QCOMPARE(statusBar->text(), status);
        QCOMPARE(statusBar->labelStyle(), style);
        QVERIFY(statusBar->timedMessageShown());
    }
}

// actionReplace and actionFind open the one dialog and only change its tab and title.
void TestFindReplace::mainWindowOpensTheDialog() {
    QTemporaryDir start;
    MainWindow window(start.path(), false, std::make_unique<ScriptedDialogs>());
    window.findChild<CodeEditor*>("GlavniEditor")->setPlainText(kProgram);
    FindAndReplaceDialog* dialog = window.findDialog();
    window.findChild<QAction*>("actionReplace")->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Replace"));
    window.findChild<QAction*>("actionFind")->trigger();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
    QCOMPARE(dialog->currentTab(), int(FindAndReplaceDialog::kFindTab));
}

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
