/*
 * Checks how breakpoint entries from an assembler listing are parsed and how they live as markers
 * on the lines of a text document. ProgramFile turns entries of the form <line,macroLine>, with an
 * optional leading "!", into Breakpoint values and reads them from the listing's first .debug:
 * section. LineMarkers::setFromDebugEntries places them on document blocks, and collect reads them
 * back with numbers taken from where those blocks are now. An entry with a nonzero macro line is
 * listed at that macro body line but moves with its call line, and it is dropped when the call
 * line is deleted.
 */
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "LineMarkers.h"
#include "ProgramFile.h"
#include "TestSupport.h"

namespace {

// Writes entries in the listing's own notation, with "!" for a marked entry, so results can be
// compared as one string.
QString describe(const std::vector<Breakpoint>& list) {
    QStringList parts;
    for (const Breakpoint& b : list) {
        parts << QStringLiteral("<%1%2,%3>").arg(b.mark ? "!" : "").arg(b.line).arg(b.macroLine);
    }
    return parts.join(' ');
}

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
};

void TestLineMarkers::parsesDebugEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("macroLine");
    QTest::addColumn<bool>("mark");

    QTest::newRow("plain") << "<5,0>" << true << 5 << 0 << false;
    // A negative line is accepted, and "!" comes before its minus sign.
    QTest::newRow("marked and switched off") << "<!-12,3>" << true << -12 << 3 << true;
    QTest::newRow("marked") << "<!7,0>" << true << 7 << 0 << true;
    QTest::newRow("not numbers") << "<a,b>" << false << 0 << 0 << false;
    QTest::newRow("one number") << "<5>" << false << 0 << 0 << false;
    QTest::newRow("three numbers") << "<5,1,2>" << false << 0 << 0 << false;
    QTest::newRow("line zero") << "<0,0>" << false << 0 << 0 << false;
    // The macro line may not be negative even though the line may.
    QTest::newRow("negative macro line") << "<4,-1>" << false << 0 << 0 << false;
}

void TestLineMarkers::parsesDebugEntries() {
    QFETCH(QString, entry);
    QFETCH(bool, valid);
    Breakpoint parsed;
    QCOMPARE(ProgramFile::parseDebugEntry(entry, parsed), valid);
    if (valid) {
        // QTEST compares against the row's column by name; the zero values in refused rows are
        // never checked.
        QTEST(parsed.line, "line");
        QTEST(parsed.macroLine, "macroLine");
        QTEST(parsed.mark, "mark");
    }
}

void TestLineMarkers::readsOnlyTheFirstDebugSection() {
    QTemporaryDir dir;
    const QString listing = dir.filePath("prog.e");
    QVERIFY(writeTextFile(listing,
                          "# ZEVAN v3.0 output file\n#\n<1,0>\t0000  00 ;NOP\n#\n# Debug Data\n#\n"
                          ".debug:\n<3,0> <!-5,0>  <7,2> junk \n.debug:\n<9,0> \n#\n#\n"
                          "# Assembling: OK"));
    // Only the first .debug: line is read: the word junk gives no entry, and the later section's
    // <9,0> is not included.
    QCOMPARE(describe(ProgramFile::readDebugSection(listing)),
             QStringLiteral("<3,0> <!-5,0> <7,2>"));
    // The listing path comes from the source path by swapping prog.a for prog.e.
    QCOMPARE(ProgramFile::outputPathFor(dir.filePath("prog.a")), listing);
}

void TestLineMarkers::missingListingGivesNoEntries() {
    QTemporaryDir dir;
    QVERIFY(ProgramFile::readDebugSection(dir.filePath("none.e")).empty());
    // An empty path also gives an empty list rather than failing.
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
    QCOMPARE(describe(LineMarkers::collect(&document)), QStringLiteral("<9,4> <5,0> <!-7,0>"));

    // Delete the line that was 4 (now 6): the lines below move up by one.
    QTextCursor cursor(document.findBlockByNumber(5));
    // Selecting up to the start of the next block takes the newline too, so the whole line goes
    // and the count drops by one.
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

QTEST_MAIN(TestLineMarkers)
#include "tst_linemarkers.moc"
