/*
 * Checks the editor title bar on its own: the processor label text before and after a name is set,
 * the line and column fields that show the cursor position, and the signals raised from the line
 * field. Return emits lineRequested with the typed number, and Escape emits focusEditorRequested.
 */
#include <QtTest>

#include "editor/EditorTitleBar.h"

class TestEditorTitleBar : public QObject {
    Q_OBJECT
private slots:
    void processorLabel();
    void showsCursorPosition();
    void returnRequestsLineAndEscapeReturnsFocus();
};

void TestEditorTitleBar::processorLabel() {
    EditorTitleBar bar;
    // With no name set, the label reads "undefined". The label keeps two leading spaces in both
    // states.
    QCOMPARE(bar.processorText(), QStringLiteral("  Processor: undefined"));
    bar.setProcessorName("TINY");
    QCOMPARE(bar.processorText(), QStringLiteral("  Processor: TINY"));
}

void TestEditorTitleBar::showsCursorPosition() {
    EditorTitleBar bar;
    bar.showCursorPosition(12, 7);
    QCOMPARE(bar.lineField()->text(), QStringLiteral("12"));
    QCOMPARE(bar.columnField()->text(), QStringLiteral("7"));
}

void TestEditorTitleBar::returnRequestsLineAndEscapeReturnsFocus() {
    EditorTitleBar bar;
    QSignalSpy lines(&bar, &EditorTitleBar::lineRequested);
    QSignalSpy focus(&bar, &EditorTitleBar::focusEditorRequested);
    GotoLineEditor* field = bar.lineField();
    field->setText("42");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(lines.count(), 1);
    // The signal's first argument carries the number typed into the field, here 42.
    QCOMPARE(lines.takeFirst().at(0).toInt(), 42);

    // An empty field requests no line on Return, so the spy stays at zero after the first entry
    // was taken out.
    field->setText("");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(lines.count(), 0);

    // Escape hands focus back to the editor and must not request a line as a side effect.
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(focus.count(), 1);
    QCOMPARE(lines.count(), 0);
}

QTEST_MAIN(TestEditorTitleBar)
#include "tst_editortitlebar.moc"
