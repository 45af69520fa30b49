/*
 * Checks the go-to-line dialog on its own and through the main window. openAt takes the current
 * line and the line count. The current line goes into the field already selected. Go is enabled
 * only for a number from 1 to the count. Pressing Go or Return either emits lineRequested with
 * that number and hides the dialog, or does nothing and leaves the dialog open. The last test
 * drives the same dialog through the main window's action and checks where the editor's cursor
 * lands.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "editor/CodeEditor.h"
#include "search/GotoLineDialog.h"
#include "window/MainWindow.h"

class TestGotoLine : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheCurrentLineSelected();
    void acceptsOnlyExistingLines_data();
    void acceptsOnlyExistingLines();
    void typingPastTheLastLineIsRefused();
    void actionSendsTheEditorToTheLine();
};

void TestGotoLine::opensWithTheCurrentLineSelected() {
    GotoLineDialog dialog;
    dialog.openAt(3, 12);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Go To Line"));
    QVERIFY(dialog.findChild<QLabel*>()->text() == QStringLiteral("Go to line number:"));
    QCOMPARE(dialog.goButton()->text(), QStringLiteral("Go"));
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.lineEdit()->selectedText(), QStringLiteral("3"));
    QVERIFY(dialog.goButton()->isEnabled());
}

void TestGotoLine::acceptsOnlyExistingLines_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("requested");  // 0: refused
    QTest::addColumn<bool>("byReturn");

    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("zero by Return") << "0" << 0 << true;
    QTest::newRow("past the last line") << "6" << 0 << false;
    QTest::newRow("past the last line by Return") << "6" << 0 << true;
    QTest::newRow("far past the last line") << "50" << 0 << false;
    QTest::newRow("negative") << "-1" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("first line") << "1" << 1 << false;
    QTest::newRow("last line by Return") << "5" << 5 << true;
}

void TestGotoLine::acceptsOnlyExistingLines() {
    QFETCH(QString, typed);
    QFETCH(int, requested);
    QFETCH(bool, byReturn);
    GotoLineDialog dialog;
    QSignalSpy spy(&dialog, &GotoLineDialog::lineRequested);
    dialog.openAt(2, 5);
    dialog.lineEdit()->setText(typed);
    // Go is enabled exactly in the rows that expect a request, so the button state is checked
    // before anything is pressed.
    QCOMPARE(dialog.goButton()->isEnabled(), requested > 0);

    // Return in the field follows the same rule as the button, so a refused number typed with
    // Return must not close the dialog either.
    if (byReturn) {
        QTest::keyClick(dialog.lineEdit(), Qt::Key_Return);
    } else {
        dialog.goButton()->click();
    }
    if (requested == 0) {
        QCOMPARE(spy.count(), 0);
        QVERIFY(dialog.isVisible());
    } else {
        QCOMPARE(spy.count(), 1);
        // This is the first argument of the only emission, which is the line number that was
        // typed.
        QCOMPARE(spy.first().first().toInt(), requested);
        QVERIFY(!dialog.isVisible());
    }
}

void TestGotoLine::typingPastTheLastLineIsRefused() {
    GotoLineDialog dialog;
    dialog.openAt(2, 5);
    // A number as long as the line count may stand while it is typed, but Go waits; longer
    // numbers and other characters are not taken at all.
    QTest::keyClicks(dialog.lineEdit(), "7");  // replaces the selected "2"
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("7"));
    QVERIFY(!dialog.goButton()->isEnabled());
    // With a line count of 5, "0" would make a two-digit number and "x" is not a digit, so both
    // keys are dropped and "7" stays.
    QTest::keyClicks(dialog.lineEdit(), "0x");
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("7"));
    // Without selecting everything, "4" would be appended and give "74", which the field does not
    // take.
    dialog.lineEdit()->selectAll();
    QTest::keyClicks(dialog.lineEdit(), "4");
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("4"));
    QVERIFY(dialog.goButton()->isEnabled());
}

void TestGotoLine::actionSendsTheEditorToTheLine() {
    QTemporaryDir start;
    MainWindow window(start.path(), false, std::make_unique<ScriptedDialogs>());
    // The editor is found by its object name as the window sets it.
    auto* editor = window.findChild<CodeEditor*>("GlavniEditor");
    editor->setPlainText(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    // The editor's cursor line is what the action puts into the dialog, as the "2" checked below
    // shows.
    editor->gotoLine(2);
    QAction* action = window.findChild<QAction*>("actionGotoLine");
    QVERIFY(action->isEnabled());
    action->trigger();

    GotoLineDialog* dialog = window.gotoLineDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->lineEdit()->text(), QStringLiteral("2"));
    // The text has five lines, so 6 is refused.
    dialog->lineEdit()->setText(QStringLiteral("6"));
    QVERIFY(!dialog->goButton()->isEnabled());
    dialog->lineEdit()->setText(QStringLiteral("4"));
    dialog->goButton()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(editor->textCursor().blockNumber(), 3);
    QCOMPARE(editor->textCursor().positionInBlock(), 0);
}

QTEST_MAIN(TestGotoLine)
#include "tst_gotoline.moc"
