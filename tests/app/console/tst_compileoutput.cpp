/*
 * Tests a console widget that shows compiler output. Text appended with a nonzero line number
 * becomes an underlined dark-red link, and text appended with 0 stays plain black. Each test runs
 * in a fresh window holding a CodeEditor and a CompileOutput. The fixture gives the console the
 * editor's SelectionsHandler and connects linkClicked to gotoErrorLine, so pressing on a link
 * moves the editor's cursor. The helpers send synthetic mouse events to points computed from the
 * console's own cursor rectangles. This lets the tests check pointer shape, hover state and clicks
 * without depending on font metrics.
 */
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "editor/SelectionsHandler.h"

namespace {

// Builds an editor text whose line N reads "lineN"; for count 3 it gives "line1\nline2\nline3", so
// a test can tell where the cursor landed from the block's text alone.
QString numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("line%1").arg(i);
    }
    return lines.join('\n');
}

// Where a column of a console line is drawn, in viewport coordinates.
QPoint pointOf(CompileOutput& console, int block, int column) {
    QTextCursor cursor(console.document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    const QRect rect = console.cursorRect(cursor);
    // One pixel right of the caret lies inside the character at that column, not on its border
    // with the previous one.
    return QPoint(rect.left() + 1, rect.center().y());
}

void moveMouse(CompileOutput& console, const QPoint& point) {
    QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Mouse input of a scroll area goes to its viewport, so sending it to the console widget
    // itself would bypass the hover and click handling.
    QApplication::sendEvent(console.viewport(), &move);
}

void press(CompileOutput& console, const QPoint& point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(console.viewport(), &press);
}

QTextCharFormat formatAt(const CompileOutput& console, int block, int column) {
    QTextCursor cursor(console.document()->findBlockByNumber(block));
    // QTextCursor::charFormat reports the character before the cursor, hence column + 1: for
    // column 0 the cursor stands after the first character and returns that character's format.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column + 1);
    return cursor.charFormat();
}

}  // namespace

class TestCompileOutput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plainAndLinkedText();
    void linkFollowsItsLineAfterInsertsAbove();
    void pointerAndClicksOnlyOverLinks();
    void laterLinkOnSameConsoleLineReplacesEarlier();
    void prepareKeepsTextGreyOrClears();
    void clearRemovesTextAndLinks();

private:
    // Owns the whole window; the editor and console are its children, deleted with it in
    // cleanup(), so the two raw pointers never own anything.
    std::unique_ptr<QWidget> m_window;
    CodeEditor* m_editor = nullptr;
    CompileOutput* m_console = nullptr;
};

void TestCompileOutput::init() {
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_editor = new CodeEditor(m_window.get());
    m_console = new CompileOutput(m_window.get());
    layout->addWidget(m_editor);
    layout->addWidget(m_console);
    // Links are registered as anchors in the editor's handler, which is why link entries carry an
    // errorIndex slot and prepare() can drop the editor's anchors.
    m_console->setSelectionsHandler(m_editor->selectionsHandler());
    connect(m_console, &CompileOutput::linkClicked, m_editor, &CodeEditor::gotoErrorLine);
    m_window->resize(600, 500);
    m_window->show();
    // Waits until the window is shown and laid out, because pointOf relies on real geometry from
    // cursorRect.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestCompileOutput::cleanup() {
    m_window.reset();
}

void TestCompileOutput::plainAndLinkedText() {
    m_console->appendText(0, "Loading\n");
    m_console->appendText(12, "Error in line 12:");
    m_console->appendText(0, " unknown instruction\n");
    QCOMPARE(m_console->toPlainText(),
             QStringLiteral("Loading\nError in line 12: unknown instruction\n"));

    const QTextCharFormat plain = formatAt(*m_console, 0, 0);
    QCOMPARE(plain.foreground().color(), QColor(Qt::black));
    QVERIFY(!plain.fontUnderline());
    const QTextCharFormat link = formatAt(*m_console, 1, 3);
    QCOMPARE(link.foreground().color(), QColor(Qt::darkRed));
    QVERIFY(link.fontUnderline());
    QVERIFY(!formatAt(*m_console, 1, 20).fontUnderline());

    // Links are keyed by console line; value(1) is the entry for the second block.
    QCOMPARE(m_console->links().size(), 1);
    const CompileOutput::Link entry = m_console->links().value(1);
    QCOMPARE(entry.firstColumn, 0);
    QCOMPARE(entry.lastColumn, 17);
    QCOMPARE(entry.errorIndex, SelectionsHandler::kFirstAnchorSlot);
}

void TestCompileOutput::linkFollowsItsLineAfterInsertsAbove() {
    m_editor->setPlainText(numberedLines(12));
    m_console->appendText(0, "\n");
    m_console->appendText(5, "Error in line 5:");
    m_console->appendText(0, " bad operand\n");
    m_console->appendText(9, "Error in line 9:");
    m_console->appendText(0, " bad label\n");

    QTextCursor top(m_editor->document());
    top.insertText("inserted1\ninserted2\ninserted3\n");

    moveMouse(*m_console, pointOf(*m_console, 1, 4));
    QSignalSpy clicks(m_console, &CompileOutput::linkClicked);
    press(*m_console, pointOf(*m_console, 1, 4));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(m_editor->textCursor().block().text(), QStringLiteral("line5"));
    QCOMPARE(m_editor->textCursor().blockNumber() + 1, 8);
    QCOMPARE(m_editor->selectionsHandler()->markedLine(), 8);
    const auto mark = m_editor->extraSelections().at(SelectionsHandler::kErrorLineSlot);
    QVERIFY(mark.format.property(QTextFormat::FullWidthSelection).toBool());
    // The error mark is a full-width light-yellow extra selection in the kErrorLineSlot position.
    QCOMPARE(mark.format.background().color(), QColor(255, 255, 200));

    moveMouse(*m_console, pointOf(*m_console, 2, 2));
    press(*m_console, pointOf(*m_console, 2, 2));
    QCOMPARE(m_editor->textCursor().block().text(), QStringLiteral("line9"));

    // Moving the editor's cursor to another line removes the mark.
    m_editor->gotoLine(1);
    QCOMPARE(m_editor->selectionsHandler()->markedLine(), 0);
}

void TestCompileOutput::pointerAndClicksOnlyOverLinks() {
    m_editor->setPlainText(numberedLines(3));
    m_console->appendText(2, "Error in line 2:");
    m_console->appendText(0, " message text\nplain line\n");
    QSignalSpy clicks(m_console, &CompileOutput::linkClicked);

    moveMouse(*m_console, pointOf(*m_console, 0, 5));
    QCOMPARE(m_console->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(m_console->hoveredErrorIndex(), SelectionsHandler::kFirstAnchorSlot);

    moveMouse(*m_console, pointOf(*m_console, 0, 24));  // the message after the link
    QCOMPARE(m_console->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_console->hoveredErrorIndex(), -1);
    press(*m_console, pointOf(*m_console, 0, 24));

    moveMouse(*m_console, pointOf(*m_console, 1, 3));
    QCOMPARE(m_console->viewport()->cursor().shape(), Qt::ArrowCursor);
    press(*m_console, pointOf(*m_console, 1, 3));
    // Presses on message text after a link and on a console line without a link must emit nothing.
    QCOMPARE(clicks.count(), 0);
}

void TestCompileOutput::laterLinkOnSameConsoleLineReplacesEarlier() {
    m_editor->setPlainText(numberedLines(80));
    // A macro error: the body line and, on the next console line, the call line.
    m_console->appendText(43, "Error in line 43 in macro:");
    m_console->appendText(0, "\n    ");
    m_console->appendText(75, "Expanded from macro-call in line 75:");
    m_console->appendText(0, " message\n");
    QCOMPARE(m_console->links().size(), 2);
    // The second console line starts with four spaces, so its link begins at column 4.
    QCOMPARE(m_console->links().value(1).firstColumn, 4);

    m_console->appendText(3, "x");
    m_console->appendText(4, "y");
    const CompileOutput::Link last = m_console->links().value(2);
    QCOMPARE(last.firstColumn, 1);
    QCOMPARE(last.lastColumn, 2);
    m_editor->gotoErrorLine(last.errorIndex);
    QCOMPARE(m_editor->textCursor().blockNumber() + 1, 4);
}

void TestCompileOutput::prepareKeepsTextGreyOrClears() {
    m_editor->setPlainText(numberedLines(5));
    m_console->appendText(2, "Error in line 2:");
    m_console->appendText(0, " old\n");
    QCOMPARE(m_editor->selectionsHandler()->anchorCount(), 1);

    // With false, prepare keeps the old text but turns it grey and drops both the console's links
    // and the editor's anchors. The former link then no longer changes the pointer.
    m_console->prepare(false);
    QCOMPARE(m_console->toPlainText(), QStringLiteral("Error in line 2: old\n"));
    QVERIFY(m_console->links().isEmpty());
    QCOMPARE(m_editor->selectionsHandler()->anchorCount(), 0);
    QCOMPARE(formatAt(*m_console, 0, 2).foreground().color(), QColor(Qt::gray));
    QCOMPARE(formatAt(*m_console, 0, 18).foreground().color(), QColor(Qt::gray));
    moveMouse(*m_console, pointOf(*m_console, 0, 3));
    QCOMPARE(m_console->viewport()->cursor().shape(), Qt::ArrowCursor);

    // New text after the grey text is black again, and its links count from slot 3.
    m_console->appendText(4, "Error in line 4:");
    QCOMPARE(formatAt(*m_console, 1, 2).foreground().color(), QColor(Qt::darkRed));
    QCOMPARE(m_console->links().value(1).errorIndex, SelectionsHandler::kFirstAnchorSlot);

    m_console->prepare(true);
    QVERIFY(m_console->toPlainText().isEmpty());
    QVERIFY(m_console->links().isEmpty());
    QCOMPARE(m_editor->selectionsHandler()->anchorCount(), 0);
}

void TestCompileOutput::clearRemovesTextAndLinks() {
    m_editor->setPlainText(numberedLines(3));
    m_console->appendText(1, "Error in line 1:");
    m_console->clearConsole();
    QVERIFY(m_console->toPlainText().isEmpty());
    QVERIFY(m_console->links().isEmpty());
}

// Creates the application and runs every private slot, each wrapped in init() and cleanup(). The
// moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCompileOutput)
#include "tst_compileoutput.moc"
