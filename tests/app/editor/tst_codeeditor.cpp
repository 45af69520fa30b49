/*
 * Tests CodeEditor as a standalone widget with no window around it. It covers the editor's own
 * handling of keys, paste, line moves and case, the gutter of breakpoints and line numbers, and
 * its answers to drops and wheel events. Breakpoints go in as braced Breakpoint lists and come
 * back through describe as text, so a marker that moves with its line shows up as a changed
 * string. Tests that click or read pixels show the editor first and find each line by the middle
 * of its first character.
 */
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QtTest>

#include "editor/CodeEditor.h"

namespace {

// line is 0-based, and column moves the cursor right that many characters from the line start.
void placeCursor(CodeEditor& editor, int line, int column) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    editor.setTextCursor(cursor);
}

void selectRange(CodeEditor& editor, int fromLine, int fromColumn, int toLine, int toColumn) {
    const QTextDocument* document = editor.document();
    QTextCursor cursor(editor.document());
    // The anchor goes to the start point and KeepAnchor extends to the end point, so the selection
    // runs from the first pair to the second.
    cursor.setPosition(document->findBlockByNumber(fromLine).position() + fromColumn);
    cursor.setPosition(document->findBlockByNumber(toLine).position() + toColumn,
                       QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// The selection as (first line, last line), 0-based.
QPair<int, int> selectedLines(const CodeEditor& editor) {
    const QTextCursor cursor = editor.textCursor();
    // The blocks holding the selection start and end; with no selection, both are the cursor's
    // line.
    return {editor.document()->findBlock(cursor.selectionStart()).blockNumber(),
            editor.document()->findBlock(cursor.selectionEnd()).blockNumber()};
}

std::vector<Breakpoint> entries(std::initializer_list<Breakpoint> list) {
    // Lets a braced list of Breakpoint values be passed where a vector is expected.
    return list;
}

QString describe(const std::vector<Breakpoint>& list) {
    QStringList parts;
    for (const Breakpoint& b : list) {
        // Each entry reads as <line,macroLine>, with ! before the line when mark is set, so {2, 0,
        // true} reads <!2,0>.
        parts << QStringLiteral("<%1%2,%3>").arg(b.mark ? "!" : "").arg(b.line).arg(b.macroLine);
    }
    return parts.join(' ');
}

}  // namespace

class TestCodeEditor : public QObject {
    Q_OBJECT
private slots:
    void breakpointKeysAndGutterClicks();
    void gutterDrawsFilledAndHollowDots();
    void cursorLineIsTinted();
    void altWithALetterTypesNothing();
    void tabWithoutSelection_data();
    void tabWithoutSelection();
    void tabIndentsSelectedLinesAsOneStep();
    void shiftTabUnindentsOnlyWhenEveryLineCan_data();
    void shiftTabUnindentsOnlyWhenEveryLineCan();
    void pasteExpandsTabs_data();
    void pasteExpandsTabs();
    void replaceTabsKeepsMarkers();
    void moveLines_data();
    void moveLines();
    void caseConversion_data();
    void caseConversion();
    void lineNumberAreaWidensAtTenLines();
    void enterCarriesMarkerWithItsText();
    void dropsOnlyProgramFiles();
    void ctrlWheelIsLeftToTheWindow();
    void gotoLineClampsAndMoves();
};

void TestCodeEditor::tabWithoutSelection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("tabSize");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedColumn");
    QTest::addColumn<bool>("shift");

    // Tab pads with spaces to the next multiple of tabSize: from column 5 with size 8, three
    // spaces reach 8; from 8, already on a stop, a full eight spaces reach 16.
    QTest::newRow("tab at 5, size 8") << "12345" << 5 << 8 << "12345   " << 8 << false;
    QTest::newRow("tab at 8, size 8") << "12345678" << 8 << 8 << "12345678        " << 16 << false;
    QTest::newRow("tab at 0, size 4") << "x" << 0 << 4 << "    x" << 4 << false;
    // Spaces go in at the cursor even mid-word, so column 2 with size 4 gets two.
    QTest::newRow("tab mid-word") << "abcdef" << 2 << 4 << "ab  cdef" << 4 << false;
    // Shift+Tab deletes spaces before the cursor back to the previous stop: from 10 with size 8,
    // two spaces go and the cursor lands on 8.
    QTest::newRow("shift-tab at 10, size 8")
        << "          x" << 10 << 8 << "        x" << 8 << true;
    QTest::newRow("shift-tab at 8 removes a full tab") << "        x" << 8 << 8 << "x" << 0 << true;
    // It stops at the first non-space: from column 5 only the two spaces go, ending at 3 rather
    // than 0.
    QTest::newRow("shift-tab stops at a letter") << "abc  x" << 5 << 8 << "abcx" << 3 << true;
    QTest::newRow("shift-tab at line start") << "    x" << 0 << 4 << "    x" << 0 << true;
    // With no spaces before the cursor, the text and the cursor stay as they are.
    QTest::newRow("shift-tab without spaces") << "ab" << 2 << 8 << "ab" << 2 << true;
}

void TestCodeEditor::tabWithoutSelection() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, tabSize);
    QFETCH(QString, expected);
    QFETCH(int, expectedColumn);
    QFETCH(bool, shift);

    CodeEditor editor;
    editor.setTabSize(tabSize);
    editor.setPlainText(text);
    placeCursor(editor, 0, column);
    if (shift) {
        // Shift+Tab arrives as Key_Backtab with Shift held.
        QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::keyClick(&editor, Qt::Key_Tab);
    }
    QCOMPARE(editor.toPlainText(), expected);
    QCOMPARE(editor.textCursor().positionInBlock(), expectedColumn);
}

void TestCodeEditor::tabIndentsSelectedLinesAsOneStep() {
    CodeEditor editor;
    editor.setTabSize(4);
    editor.setPlainText("a\nbb\nccc\nd");
    selectRange(editor, 0, 1, 2, 1);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.toPlainText(), QStringLiteral("    a\n    bb\n    ccc\nd"));
    QCOMPARE(selectedLines(editor), qMakePair(0, 2));

    // A single Undo takes back all three lines.
    editor.undo();
    QCOMPARE(editor.toPlainText(), QStringLiteral("a\nbb\nccc\nd"));
}

void TestCodeEditor::shiftTabUnindentsOnlyWhenEveryLineCan_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<QString>("expected");

    // With tabSize 3, each line loses three spaces: four become one and five become two. Line "c"
    // lies outside the selection.
    QTest::newRow("all indented") << "    a\n     b\nc" << 1 << " a\n  b\nc";
    // If any selected line has fewer than three leading spaces, no line changes at all.
    QTest::newRow("one line not indented") << "    a\nb\n    c" << 2 << "    a\nb\n    c";
    QTest::newRow("one line too short") << "    a\n  \n    c" << 2 << "    a\n  \n    c";
    // A line of exactly three spaces becomes empty.
    QTest::newRow("a line of exactly a tab") << "   \n    a" << 1 << "\n a";
}

void TestCodeEditor::shiftTabUnindentsOnlyWhenEveryLineCan() {
    QFETCH(QString, text);
    QFETCH(int, lastLine);
    QFETCH(QString, expected);

    CodeEditor editor;
    editor.setTabSize(3);
    editor.setPlainText(text);
    // The selection ends at column 1 of lastLine, so that line is included.
    selectRange(editor, 0, 0, lastLine, 1);
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(editor.toPlainText(), expected);
    QCOMPARE(selectedLines(editor), qMakePair(0, lastLine));
}

void TestCodeEditor::pasteExpandsTabs_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    // Tabs expand by the column they land in: "a" followed by a tab at column 1 gives three spaces
    // to reach 4.
    QTest::newRow("start of line") << "" << 0 << "a\tb"
                                   << "a   b";
    // After "xy" the tab starts at column 2 and needs two spaces.
    QTest::newRow("after two characters") << "xy" << 2 << "\tz"
                                          << "xy  z";
    // The second pasted line starts at column 0, so its tab takes a full four spaces.
    QTest::newRow("second pasted line starts at 0") << "xy" << 2 << "a\n\tb"
                                                    << "xya\n    b";
    QTest::newRow("no tabs") << "" << 0 << "plain"
                             << "plain";
}

void TestCodeEditor::pasteExpandsTabs() {
    QFETCH(QString, before);
    QFETCH(int, column);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    CodeEditor editor;
    editor.setTabSize(4);
    editor.setPlainText(before);
    placeCursor(editor, 0, column);
    // The paste goes through the system clipboard, which the test overwrites.
    QApplication::clipboard()->setText(pasted);
    editor.paste();
    QCOMPARE(editor.toPlainText(), expected);
}

void TestCodeEditor::replaceTabsKeepsMarkers() {
    CodeEditor editor;
    editor.setTabSize(8);
    editor.setPlainText("\tx\nab\tc\nplain");
    editor.setBreakpointEntries(entries({{2, 0, true}}));
    QVERIFY(editor.replaceTabs());
    QCOMPARE(editor.toPlainText(), QStringLiteral("        x\nab      c\nplain"));
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<!2,0>"));
    // Returns false once no tab is left.
    QVERIFY(!editor.replaceTabs());
}

void TestCodeEditor::moveLines_data() {
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("markers");  // markers start on lines 2 and 4
    QTest::addColumn<int>("newFirstLine");

    QTest::newRow("line 2 up") << 1 << 1 << -1 << "2\n1\n3\n4\n5"
                               << "<1,0> <4,0>" << 0;
    QTest::newRow("line 2 down") << 1 << 1 << 1 << "1\n3\n2\n4\n5"
                                 << "<3,0> <4,0>" << 2;
    QTest::newRow("lines 2-3 down") << 1 << 2 << 1 << "1\n4\n2\n3\n5"
                                    << "<2,0> <3,0>" << 2;
    QTest::newRow("lines 3-4 up") << 2 << 3 << -1 << "1\n3\n4\n2\n5"
                                  << "<3,0> <4,0>" << 1;
    // At the top or bottom edge, or when the block already touches the end, nothing moves.
    QTest::newRow("top line up") << 0 << 0 << -1 << "1\n2\n3\n4\n5"
                                 << "<2,0> <4,0>" << 0;
    QTest::newRow("bottom line down") << 4 << 4 << 1 << "1\n2\n3\n4\n5"
                                      << "<2,0> <4,0>" << 4;
    QTest::newRow("lines up to the bottom down") << 3 << 4 << 1 << "1\n2\n3\n4\n5"
                                                 << "<2,0> <4,0>" << 3;
}

void TestCodeEditor::moveLines() {
    QFETCH(int, firstLine);
    QFETCH(int, lastLine);
    QFETCH(int, direction);
    QFETCH(QString, expected);
    QFETCH(QString, markers);
    QFETCH(int, newFirstLine);

    CodeEditor editor;
    editor.setPlainText("1\n2\n3\n4\n5");
    editor.setBreakpointEntries(entries({{2, 0, false}, {4, 0, false}}));
    // A single line is moved with a bare cursor, a range with a selection ending at column 1 of
    // its last line.
    if (firstLine == lastLine) {
        placeCursor(editor, firstLine, 1);
    } else {
        selectRange(editor, firstLine, 0, lastLine, 1);
    }
    if (direction < 0) {
        editor.moveLinesUp();
    } else {
        editor.moveLinesDown();
    }
    QCOMPARE(editor.toPlainText(), expected);
    QCOMPARE(describe(editor.breakpointEntries()), markers);
    // The selection moves with the lines and keeps its height.
    QCOMPARE(selectedLines(editor), qMakePair(newFirstLine, newFirstLine + lastLine - firstLine));
}

void TestCodeEditor::caseConversion_data() {
    QTest::addColumn<int>("conversion");
    QTest::addColumn<bool>("selectPart");
    QTest::addColumn<QString>("expected");

    const int upper = int(CodeEditor::CaseConversion::Upper);
    const int lower = int(CodeEditor::CaseConversion::Lower);
    const int toggle = int(CodeEditor::CaseConversion::Toggle);
    // Non-ASCII letters are converted too.
    QTest::newRow("upper, whole text") << upper << false << "MOV R1, 0X1F ; ÄB\nADD";
    QTest::newRow("lower, whole text") << lower << false << "mov r1, 0x1f ; äb\nadd";
    // Toggle swaps the case of each letter.
    QTest::newRow("toggle, whole text") << toggle << false << "MOV r1, 0X1f ; äB\nADD";
    QTest::newRow("upper, selection") << upper << true << "mov R1, 0X1F ; ÄB\nADD";
}

void TestCodeEditor::caseConversion() {
    QFETCH(int, conversion);
    QFETCH(bool, selectPart);
    QFETCH(QString, expected);

    CodeEditor editor;
    editor.setPlainText(QStringLiteral("mov R1, 0x1F ; Äb\nadd"));
    editor.setBreakpointEntries(entries({{2, 0, true}}));
    if (selectPart) {
        selectRange(editor, 0, 4, 1, 3);
    }
    editor.convertCase(CodeEditor::CaseConversion(conversion));
    QCOMPARE(editor.toPlainText(), expected);
    // Case conversion leaves the breakpoint where it was.
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<!2,0>"));
    // One Undo restores the whole conversion.
    editor.undo();
    QCOMPARE(editor.toPlainText(), QStringLiteral("mov R1, 0x1F ; Äb\nadd"));
}

void TestCodeEditor::lineNumberAreaWidensAtTenLines() {
    CodeEditor editor;
    // The width of one digit, the unit the number column grows by.
    const int digit = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // The gutter is the breakpoint column followed by the numbers.
    const int markers = editor.markerColumnWidth();
    QVERIFY(markers > 0);
    editor.setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    // Nine lines need one digit: one digit's width plus 3 pixels.
    QCOMPARE(editor.lineNumberAreaWidth(), digit + 3);
    // The text starts after both gutter columns.
    QCOMPARE(editor.viewport()->geometry().left() - editor.contentsRect().left(),
             markers + digit + 3);
    editor.appendPlainText("10");
    QCOMPARE(editor.lineNumberAreaWidth(), 2 * digit + 3);
    QCOMPARE(editor.viewport()->geometry().left() - editor.contentsRect().left(),
             markers + 2 * digit + 3);
}

void TestCodeEditor::enterCarriesMarkerWithItsText() {
    CodeEditor editor;
    editor.setPlainText("one\ntwo\nthree");
    editor.setBreakpointEntries(entries({{2, 0, false}}));

    placeCursor(editor, 1, 0);  // start of "two"
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText(), QStringLiteral("one\n\ntwo\nthree"));
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<3,0>"));

    placeCursor(editor, 2, 3);  // end of "two"
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText(), QStringLiteral("one\n\ntwo\n\nthree"));
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<3,0>"));
}

void TestCodeEditor::dropsOnlyProgramFiles() {
    CodeEditor editor;
    QSignalSpy dropped(&editor, &CodeEditor::fileIsDropped);
    // Sends a drag-enter and then a drop to the viewport, and returns whether the drag-enter was
    // accepted; the drop is sent even when it was refused.
    auto drop = [&editor](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &dropEvent);
        return enter.isAccepted();
    };
    // A .txt file is refused and no signal fires.
    QVERIFY(!drop("/tmp/notes.txt"));
    QCOMPARE(dropped.count(), 0);
    // A .a file is accepted and announced through fileIsDropped with its local path, while the
    // editor inserts nothing.
    QVERIFY(drop("/tmp/dir/prog.a"));
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).toString(), QStringLiteral("/tmp/dir/prog.a"));
    QVERIFY(editor.toPlainText().isEmpty());
}

void TestCodeEditor::ctrlWheelIsLeftToTheWindow() {
    CodeEditor editor;
    const qreal size = editor.font().pointSizeF();
    // A vertical wheel step of 120 with Ctrl held.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.viewport(), &wheel);
    // Left unaccepted so the event can reach the parent, and the font size is unchanged.
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(editor.font().pointSizeF(), size);
}

void TestCodeEditor::gotoLineClampsAndMoves() {
    CodeEditor editor;
    editor.setPlainText("a\n  b\nc");
    editor.gotoLine(2);
    QCOMPARE(editor.textCursor().blockNumber(), 1);
    QCOMPARE(editor.textCursor().positionInBlock(), 0);
    // Beyond the end it stops on the last line, and 0 goes to the first line.
    editor.gotoLine(99);
    QCOMPARE(editor.textCursor().blockNumber(), 2);
    editor.gotoLine(0);
    QCOMPARE(editor.textCursor().blockNumber(), 0);
}

namespace {

// The vertical middle of a line, in viewport (and gutter) coordinates.
int middleOfLine(const CodeEditor& editor, int line) {
    // cursorRect is in viewport coordinates, and this takes the middle of the line's first
    // character.
    return editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line))).center().y();
}

// Painting and mouse positions need the editor on screen.
bool shown(CodeEditor& editor) {
    // A fixed size so that every test line lies inside the viewport.
    editor.resize(400, 300);
    editor.show();
    return QTest::qWaitForWindowExposed(&editor);
}

QWidget* gutterOf(CodeEditor& editor) {
    // Gives nullptr if the editor has no LineNumberArea child.
    return editor.findChild<LineNumberArea*>();
}

bool isRed(QRgb pixel) {
    // Matches strong red only: red above 150, with green and blue below 100.
    return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Whether any pixel of the marker column on that line is red.
bool redInMarkerColumn(const QImage& gutter, const CodeEditor& editor, int line) {
    const int y = middleOfLine(editor, line);
    // Scans the whole marker column on the line's middle row, so a ring is found even when its
    // centre is empty.
    for (int x = 0; x < editor.markerColumnWidth(); ++x) {
        if (isRed(gutter.pixel(x, y))) {
            return true;
        }
    }
    return false;
}

}  // namespace

void TestCodeEditor::breakpointKeysAndGutterClicks() {
    CodeEditor editor;
    QVERIFY(shown(editor));
    editor.setPlainText("one\ntwo\nthree");
    // Starts from no breakpoints at all.
    editor.setBreakpointEntries({});
    QSignalSpy toggled(&editor, &CodeEditor::breakpointToggled);

    placeCursor(editor, 1, 2);
    QTest::keyClick(&editor, Qt::Key_F9);
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<2,0>"));
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0), (QList<QVariant>{2, true}));
    // Ctrl+F9 switches it off, shown as the negated line -2, and neither the text nor the modified
    // flag changes.
    QTest::keyClick(&editor, Qt::Key_F9, Qt::ControlModifier);
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<-2,0>"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("one\ntwo\nthree"));
    QVERIFY(!editor.document()->isModified());

    QWidget* gutter = gutterOf(editor);
    QVERIFY(gutter != nullptr);
    // Half the marker column in x and the middle of block 2 in y.
    const QPoint markerColumn(editor.markerColumnWidth() / 2, middleOfLine(editor, 2));
    QTest::mouseClick(gutter, Qt::LeftButton, {}, markerColumn);
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<-2,0> <3,0>"));
    // The numbers are not the marker column.
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(gutter->width() - 2, markerColumn.y()));
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<-2,0> <3,0>"));
    // A second click removes it and emits (3, false).
    QTest::mouseClick(gutter, Qt::LeftButton, {}, markerColumn);
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<-2,0>"));
    QCOMPARE(toggled.last(), (QList<QVariant>{3, false}));
}

void TestCodeEditor::gutterDrawsFilledAndHollowDots() {
    CodeEditor editor;
    QVERIFY(shown(editor));
    editor.setPlainText("a\nb\nc\nd");
    editor.setBreakpointEntries({{1, 0, false}, {-3, 0, false}, {4, 0, true}});
    const QImage gutter = gutterOf(editor)->grab().toImage();
    const int middle = editor.markerColumnWidth() / 2;

    QVERIFY(isRed(gutter.pixel(middle, middleOfLine(editor, 0))));
    QVERIFY(!redInMarkerColumn(gutter, editor, 1));
    // Switched off: a red ring around an empty middle.
    QVERIFY(redInMarkerColumn(gutter, editor, 2));
    QVERIFY(!isRed(gutter.pixel(middle, middleOfLine(editor, 2))));
    // The mark flag adds a sign that is not red to a filled dot.
    QVERIFY(isRed(gutter.pixel(middle, middleOfLine(editor, 3))));
    // 12-pixel strips centred on blocks 0 and 3, both filled dots, so the mark sign is what must
    // set them apart.
    const QImage unmarkedRow = gutter.copy(0, middleOfLine(editor, 0) - 6, middle * 2, 12);
    const QImage markedRow = gutter.copy(0, middleOfLine(editor, 3) - 6, middle * 2, 12);
    QVERIFY(unmarkedRow != markedRow);
}

void TestCodeEditor::cursorLineIsTinted() {
    CodeEditor editor;
    QVERIFY(shown(editor));
    editor.setPlainText("a\nb\nc");
    auto pixelsAtRightEdge = [&editor] {
        const QImage image = editor.viewport()->grab().toImage();
        // Three pixels in from the right edge, away from the short line texts.
        const int x = image.width() - 3;
        return QList<QRgb>{image.pixel(x, middleOfLine(editor, 0)),
                           image.pixel(x, middleOfLine(editor, 1)),
                           image.pixel(x, middleOfLine(editor, 2))};
    };
    placeCursor(editor, 1, 0);
    const QList<QRgb> onSecond = pixelsAtRightEdge();
    // The cursor line differs from the others, which match each other.
    QVERIFY(onSecond.at(1) != onSecond.at(0));
    QCOMPARE(onSecond.at(2), onSecond.at(0));
    placeCursor(editor, 2, 1);
    const QList<QRgb> onThird = pixelsAtRightEdge();
    QCOMPARE(onThird.at(1), onSecond.at(0));
    QCOMPARE(onThird.at(2), onSecond.at(1));
}

void TestCodeEditor::altWithALetterTypesNothing() {
    CodeEditor editor;
    editor.setPlainText("x");
    // Alt with a letter or a digit inserts nothing.
    QTest::keyClick(&editor, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(&editor, Qt::Key_7, Qt::AltModifier);
    QCOMPARE(editor.toPlainText(), QStringLiteral("x"));
    QTest::keyClick(&editor, Qt::Key_Q);
    // A plain Q still types, at the start where setPlainText left the cursor.
    QCOMPARE(editor.toPlainText(), QStringLiteral("qx"));
}

// Creates the application QtTest needs and runs every private slot; the .moc include follows
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
