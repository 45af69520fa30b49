/*
 * Tests breakpoint markers that are kept on the text blocks of a document. Debug entries are
 * parsed from an assembler listing, placed on the lines they name, and collected back as a list in
 * editor order. The tests then follow the markers through inserts, deletes, toggles, switches, and
 * undo and redo in a CodeEditor. A breakpoint is a line number, a macro line and a mark flag. A
 * negative line stands for a breakpoint that is switched off. A non-zero macro line holds the
 * breakpoint on that macro body line for the call on the given line.
 */
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "TestSupport.h"
#include "document/ProgramFile.h"
#include "editor/CodeEditor.h"
#include "editor/LineMarkers.h"

namespace {

// Renders a breakpoint list in the listing's own notation, "<" plus "!" when marked, then line and
// macro line, joined by single spaces. This lets each test compare a whole list as one string.
QString describe(const std::vector<Breakpoint>& list) {
    QStringList parts;
    for (const Breakpoint& b : list) {
        parts << QStringLiteral("<%1%2,%3>").arg(b.mark ? "!" : "").arg(b.line).arg(b.macroLine);
    }
    return parts.join(' ');
}

// Ten blocks "line1" to "line10". Block number n holds line n+1, which is why the tests pass
// findBlockByNumber(number - 1).
QString tenLines() {
    QStringList lines;
    for (int i = 1; i <= 10; ++i) {
        lines << QStringLiteral("line%1").arg(i);
    }
    return lines.join('\n');
}

}  // namespace

class TestLineMarkers : public QObject {
    Q_OBJECT
private slots:
    void parsesDebugEntries_data();
    void parsesDebugEntries();
    void readsOnlyTheFirstDebugSection();
    void missingListingGivesNoEntries();
    void entriesBecomeMarkersAndComeBackInEditorOrder();
    void markersTravelWithTheirLines();
    void deletedCallLineDropsItsMacroBreakpoints();
    void toggleAndSwitchFollowTheBreakpointRules();
    void undoAndRedoKeepMarkersWithTheirLines_data();
    void undoAndRedoKeepMarkersWithTheirLines();
    void breakpointSetAfterAnEditSurvivesItsUndo();
};

void TestLineMarkers::parsesDebugEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("macroLine");
    QTest::addColumn<bool>("mark");

    // Each row gives the entry text and whether it parses; the numbers are only checked for valid
    // rows.
    QTest::newRow("plain") << "<5,0>" << true << 5 << 0 << false;
    // The line keeps its minus sign, which is how a switched-off breakpoint is read, and the "!"
    // sets the mark.
    QTest::newRow("marked and switched off") << "<!-12,3>" << true << -12 << 3 << true;
    QTest::newRow("marked") << "<!7,0>" << true << 7 << 0 << true;
    QTest::newRow("not numbers") << "<a,b>" << false << 0 << 0 << false;
    QTest::newRow("one number") << "<5>" << false << 0 << 0 << false;
    QTest::newRow("three numbers") << "<5,1,2>" << false << 0 << 0 << false;
    // Line zero and a negative macro line are rejected, while a negative line is accepted
    // (previous rows). So only the line carries the on/off sign.
    QTest::newRow("line zero") << "<0,0>" << false << 0 << 0 << false;
    QTest::newRow("negative macro line") << "<4,-1>" << false << 0 << 0 << false;
}

void TestLineMarkers::parsesDebugEntries() {
    QFETCH(QString, entry);
    QFETCH(bool, valid);
    Breakpoint parsed;
    QCOMPARE(ProgramFile::parseDebugEntry(entry, parsed), valid);
    if (valid) {
        QTEST(parsed.line, "line");
        QTEST(parsed.macroLine, "macroLine");
        QTEST(parsed.mark, "mark");
    }
}

void TestLineMarkers::readsOnlyTheFirstDebugSection() {
    QTemporaryDir dir;
    const QString listing = dir.filePath("prog.e");
    // Only the whitespace-separated entries on the first ".debug:" line are read. "junk" is
    // dropped and the second section's <9,0> never appears.
    QVERIFY(writeTextFile(listing,
                          "# ZEVAN v3.0 output file\n#\n<1,0>\t0000  00 ;NOP\n#\n# Debug Data\n#\n"
                          ".debug:\n<3,0> <!-5,0>  <7,2> junk \n.debug:\n<9,0> \n#\n#\n"
                          "# Assembling: OK"));
    QCOMPARE(describe(ProgramFile::readDebugSection(listing)),
             QStringLiteral("<3,0> <!-5,0> <7,2>"));
    // The listing sits beside the program with its extension changed from ".a" to ".e".
    QCOMPARE(ProgramFile::outputPathFor(dir.filePath("prog.a")), listing);
}

void TestLineMarkers::missingListingGivesNoEntries() {
    QTemporaryDir dir;
    // Both a missing file and an empty path give an empty list rather than an error.
    QVERIFY(ProgramFile::readDebugSection(dir.filePath("none.e")).empty());
    QVERIFY(ProgramFile::readDebugSection(QString()).empty());
}

void TestLineMarkers::entriesBecomeMarkersAndComeBackInEditorOrder() {
    QTextDocument document(tenLines());
    // Line 2 is a macro body line with breakpoints for the calls on lines 7 and 9; line 7
    // has no breakpoint of its own and must not appear by itself. Line 40 does not exist.
    LineMarkers::setFromDebugEntries(
        &document,
        {{3, 0, false}, {-5, 0, true}, {7, 2, false}, {9, 2, true}, {40, 0, false}, {9, 0, false}});
    QCOMPARE(describe(LineMarkers::collect(&document)),
             QStringLiteral("<7,2> <!9,2> <3,0> <!-5,0> <9,0>"));
    QVERIFY(LineMarkers::markerOf(document.findBlockByNumber(6)).breakpoint != nullptr);
    QVERIFY(!LineMarkers::markerOf(document.findBlockByNumber(6)).isVisible());

    // A new list replaces the old markers.
    LineMarkers::setFromDebugEntries(&document, {{1, 0, false}});
    QCOMPARE(describe(LineMarkers::collect(&document)), QStringLiteral("<1,0>"));
}

void TestLineMarkers::markersTravelWithTheirLines() {
    QTextDocument document(tenLines());
    LineMarkers::setFromDebugEntries(&document, {{3, 0, false}, {-5, 0, true}, {7, 2, false}});
    QTextCursor top(&document);
    top.insertText("new1\nnew2\n");
    // Two lines inserted at the top push every line down by two. The macro entry moves on both
    // numbers, <7,2> becoming <9,4>, because both its body line and its call line moved.
    QCOMPARE(describe(LineMarkers::collect(&document)), QStringLiteral("<9,4> <5,0> <!-7,0>"));

    // Delete the line that was 4 (now 6): the lines below move up by one.
    QTextCursor cursor(document.findBlockByNumber(5));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(describe(LineMarkers::collect(&document)), QStringLiteral("<8,4> <5,0> <!-6,0>"));
}

void TestLineMarkers::deletedCallLineDropsItsMacroBreakpoints() {
    QTextDocument document(tenLines());
    LineMarkers::setFromDebugEntries(&document, {{7, 2, false}, {8, 2, true}});
    QTextCursor cursor(document.findBlockByNumber(6));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(describe(LineMarkers::collect(&document)), QStringLiteral("<!7,2>"));
}

void TestLineMarkers::toggleAndSwitchFollowTheBreakpointRules() {
    QTextDocument document(tenLines());
    // Line 4 comes from a listing marked and switched off; line 6 is the body line of a macro
    // called on line 8.
    LineMarkers::setFromDebugEntries(&document, {{-4, 0, true}, {8, 6, false}});
    auto line = [&document](int number) { return document.findBlockByNumber(number - 1); };
    auto list = [&document] { return describe(LineMarkers::collect(&document)); };

    // toggleBreakpoint returns true when it sets a breakpoint and false when it removes one.
    // switchBreakpoint flips the sign of the line and returns whether there was anything to
    // switch.
    QVERIFY(LineMarkers::toggleBreakpoint(line(2)));
    QCOMPARE(list(), QStringLiteral("<2,0> <!-4,0> <8,6>"));
    QVERIFY(LineMarkers::switchBreakpoint(line(2)));
    QCOMPARE(list(), QStringLiteral("<-2,0> <!-4,0> <8,6>"));
    QVERIFY(LineMarkers::switchBreakpoint(line(2)));
    QCOMPARE(list(), QStringLiteral("<2,0> <!-4,0> <8,6>"));

    // Removing and setting again gives a new breakpoint: mark clear, switched on.
    QVERIFY(!LineMarkers::toggleBreakpoint(line(4)));
    QCOMPARE(list(), QStringLiteral("<2,0> <8,6>"));
    QVERIFY(LineMarkers::toggleBreakpoint(line(4)));
    QCOMPARE(list(), QStringLiteral("<2,0> <4,0> <8,6>"));

    // A macro body line without a breakpoint of its own switches its macro breakpoints.
    QVERIFY(LineMarkers::switchBreakpoint(line(6)));
    QCOMPARE(list(), QStringLiteral("<2,0> <4,0> <-8,6>"));
    QVERIFY(!LineMarkers::switchBreakpoint(line(5)));
    QCOMPARE(list(), QStringLiteral("<2,0> <4,0> <-8,6>"));

    // The call line gets and loses a breakpoint of its own; its macro breakpoint stays linked.
    QVERIFY(LineMarkers::toggleBreakpoint(line(8)));
    QCOMPARE(list(), QStringLiteral("<2,0> <4,0> <-8,6> <8,0>"));
    QVERIFY(!LineMarkers::toggleBreakpoint(line(8)));
    QTextCursor(&document).insertText("new\n");
    QCOMPARE(list(), QStringLiteral("<3,0> <5,0> <-9,7>"));
}

namespace {

// Edits replayed against the same starting markers by the undo and redo test, one per data row.
enum class Edit {
    DeleteMarkedLine,
    DeleteFourLines,
    EnterAtLineStart,
    MoveLineDown,
    PasteAbove,
    CutAcrossLines
};

// Selects from line/column to toLine/toColumn and makes that the editor's cursor. Lines count from
// 1 and columns from 0. The anchor is placed by moving right column characters, and the position
// is set absolutely inside the end block.
void selectFrom(CodeEditor& editor, int line, int column, int toLine, int toColumn) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    const QTextBlock end = editor.document()->findBlockByNumber(toLine - 1);
    cursor.setPosition(end.position() + toColumn, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

}  // namespace

void TestLineMarkers::undoAndRedoKeepMarkersWithTheirLines_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("afterEdit");
    // Start: macro body line 2 of the call on 7, breakpoint on 3, marked and off on 5.
    QTest::newRow("delete a marked line")
        << int(Edit::DeleteMarkedLine) << QStringLiteral("<6,2> <!-4,0>");
    QTest::newRow("delete lines 2 to 5") << int(Edit::DeleteFourLines) << QString();
    QTest::newRow("enter at the start of a marked line")
        << int(Edit::EnterAtLineStart) << QStringLiteral("<8,2> <4,0> <!-6,0>");
    QTest::newRow("move a marked line down")
        << int(Edit::MoveLineDown) << QStringLiteral("<7,2> <4,0> <!-5,0>");
    QTest::newRow("paste three lines above")
        << int(Edit::PasteAbove) << QStringLiteral("<10,5> <6,0> <!-8,0>");
    QTest::newRow("cut joining lines 2 to 6")
        << int(Edit::CutAcrossLines) << QStringLiteral("<3,2>");
}

void TestLineMarkers::undoAndRedoKeepMarkersWithTheirLines() {
    QFETCH(int, edit);
    QFETCH(QString, afterEdit);
    CodeEditor editor;
    editor.setPlainText(tenLines());
    editor.setBreakpointEntries({{3, 0, false}, {-5, 0, true}, {7, 2, false}});
    const QString start = QStringLiteral("<7,2> <3,0> <!-5,0>");
    QCOMPARE(describe(editor.breakpointEntries()), start);

    switch (static_cast<Edit>(edit)) {
        case Edit::DeleteMarkedLine:
            selectFrom(editor, 3, 0, 4, 0);
            editor.textCursor().removeSelectedText();
            break;
        case Edit::DeleteFourLines:
            selectFrom(editor, 2, 0, 6, 0);
            editor.textCursor().removeSelectedText();
            break;
        case Edit::EnterAtLineStart:
            selectFrom(editor, 3, 0, 3, 0);
            QTest::keyClick(&editor, Qt::Key_Return);
            break;
        case Edit::MoveLineDown:
            selectFrom(editor, 3, 1, 3, 1);
            editor.moveLinesDown();
            break;
        case Edit::PasteAbove:
            selectFrom(editor, 1, 0, 1, 0);
            editor.insertPlainText("a\nb\nc\n");
            break;
        case Edit::CutAcrossLines:
            selectFrom(editor, 2, 2, 6, 2);
            editor.cut();
            break;
    }
    QCOMPARE(describe(editor.breakpointEntries()), afterEdit);
    // Undo must restore the text and all three original markers, and redo must bring back the
    // edited state. The second undo checks that the round trip can be repeated.
    editor.undo();
    QCOMPARE(editor.toPlainText(), tenLines());
    QCOMPARE(describe(editor.breakpointEntries()), start);
    editor.redo();
    QCOMPARE(describe(editor.breakpointEntries()), afterEdit);
    editor.undo();
    QCOMPARE(describe(editor.breakpointEntries()), start);
}

void TestLineMarkers::breakpointSetAfterAnEditSurvivesItsUndo() {
    CodeEditor editor;
    editor.setPlainText(tenLines());
    editor.setBreakpointEntries({});
    selectFrom(editor, 1, 0, 1, 0);
    editor.insertPlainText("x");
    editor.gotoLine(9);
    editor.toggleBreakpoint();
    editor.undo();
    QCOMPARE(editor.toPlainText(), tenLines());
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<9,0>"));
    editor.redo();
    QCOMPARE(describe(editor.breakpointEntries()), QStringLiteral("<9,0>"));
}

QTEST_MAIN(TestLineMarkers)
#include "tst_linemarkers.moc"
