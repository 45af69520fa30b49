/*
 * Tests the live assembler in the main window. Each test opens a Project with the small definition
 * and a program, waits with settled() until the run for the current text is shown, and then checks
 * the diagnostic marks, wavy underlines, tool tips, status note, machine-code pane and options.
 * The helpers read the editor's wavy extra selections and send tool tip events at the points of
 * given lines. Some checks run before settled() on purpose, to show that marks and pane rows move
 * with their lines before any new run.
 */
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "live/DiagnosticMarks.h"
#include "live/LiveAssembler.h"
#include "live/MachineCodePane.h"
#include "options/OptionsDialog.h"
#include "window/MainWindow.h"

namespace {

// Bytes, four to a listing line, and macros with "@" parameters.
const QByteArray kLiveDefinition =
    "init {\n"
    "    setProcessorName(\"LIVE\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8);\n"
    "    setCodeAlign(1);\n"
    "    setWordsPerLine(4);\n"
    "    setMacroBegin(\"MACRO\");\n"
    "    setMacroEnd(\"ENDM\");\n"
    "    setMacroParameterPrefix(\"@\");\n"
    "}\n"
    "integers {\n"
    "    free unsigned imm(8);\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "    \"LDI `imm`\" = 00111110 # imm\n"
    "    \"HALT\" = 11111111\n"
    "    \"WIDE\" = 00000001 # 00000010 # 00000011 # 00000100 # 00000101 # 00000110\n"
    "}\n";

// Upper bound in milliseconds for each polling loop, so a run that never settles makes the check
// fail instead of hanging the test.
constexpr int kWaitMs = 10000;

// A folder with the definition and a program, opened as from the command line.
struct Project : ProgramProject {
    // Passes the fixed definition, under the name "live.assembler", with the program text to
    // ProgramProject.
    explicit Project(const QByteArray& text)
        : ProgramProject("live.assembler", kLiveDefinition, text) {}
    DiagnosticMarks* marks() const { return w->diagnosticMarks(); }
    MachineCodePane* pane() const { return w->machineCodePane(); }
    // Waits until the live run of the text as it is now has been shown.
    bool settled() const {
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms with qWait, which spins the event loop so the assembler's result can
        // be delivered and shown.
        while (clock.elapsed() < kWaitMs) {
            QTest::qWait(20);
            // The note stays empty until a first result has been shown, so the check also waits
            // out the start-up run, not just a run under way.
            if (!w->liveAssembler()->isBusy() && !w->liveNote().isEmpty()) {
                return true;
            }
        }
        return false;
    }
    // Takes a 1-based line, because findBlockByNumber counts from 0. The cursor starts at the
    // block's beginning and keeps its anchor while moving to the end, so insertText replaces the
    // line's text but keeps its newline.
    void replaceLine(int line, const QString& text) const {
        QTextCursor cursor(w.editor()->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    void insertAtStart(const QString& text) const {
        QTextCursor cursor(w.editor()->document());
        cursor.insertText(text);
    }
};

// The wavy underlines the editor draws, as (line, underlined text, colour).
struct Underline {
    int line;
    QString text;
    QColor colour;
};
// Keeps only wavy-underlined extra selections and skips any others. It keeps the editor's order,
// which the tests index as drawn[0], drawn[1]. Block numbers are turned into 1-based lines.
QList<Underline> underlines(CodeEditor* editor) {
    QList<Underline> found;
    for (const QTextEdit::ExtraSelection& selection : editor->extraSelections()) {
        if (selection.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
            found.append({selection.cursor.blockNumber() + 1, selection.cursor.selectedText(),
                          selection.format.underlineColor()});
        }
    }
    return found;
}

QString hoverText(QWidget* widget, const QPoint& at) {
    // A hidden tool tip fades out for a while; wait until the old one is gone.
    QToolTip::hideText();
    // Waits at most 100 × 20 ms = 2 s for the old tip to vanish.
    for (int wait = 0; wait < 100 && QToolTip::isVisible(); ++wait) {
        QTest::qWait(20);
    }
    // The event carries the point in widget coordinates and also its global position. If the
    // widget shows no tip, an empty string comes back.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The caret rectangle of a cursor at the start of the block lies inside that line, so its centre
// is a point on the line in viewport coordinates.
QPoint pointInLine(CodeEditor* editor, int line) {
    return editor->cursorRect(QTextCursor(editor->document()->findBlockByNumber(line - 1)))
        .center();
}

}  // namespace

class TestLiveAssembling : public QObject {
    Q_OBJECT
private slots:
    void invalidLineGetsAMarkAndItsMessage();
    void markMovesWithItsLineAndGoesWhenFixed();
    void expandedLineIsMarkedOnTheCallWithItsMacroContext();
    void warningsAreMarkedInOrange();
    void newerEditSupersedesARunUnderWay();
    void paneShowsTheWordsOfEachLine();
    void paneIsClearedWhileTheProgramHasErrors();
    void liveRunsWriteNoFileAndLeaveTheConsoleAlone();
    void optionTurnsLiveAssemblingOff();
    void paneToggleIsRemembered();
    void listingRowsWithContinuationsAndExpansions();
};

// An unknown mnemonic gives a single error mark, an underline, a tool tip on both the text and the
// gutter, and the note "1 error".
void TestLiveAssembling::invalidLineGetsAMarkAndItsMessage() {
    Project p("        NOP\n        BOGUS 1\n        HALT\n");
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), QList<int>{2});
    const QString message =
        "Error in line 2: Unrecognized assembly instruction (or assembler directive)!";
    QCOMPARE(p.marks()->toolTipFor(2), message);
    const QList<Underline> drawn = underlines(p.w.editor());
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn[0].line, 2);
    QCOMPARE(drawn[0].text, QStringLiteral("BOGUS 1"));  // the text, not its indentation
    QCOMPARE(drawn[0].colour, DiagnosticMarks::colourOf(Severity::Error));
    QCOMPARE(p.w->liveNote(), QStringLiteral("1 error"));

    // Hovering over the line or its gutter cell shows the message; other lines show none.
    CodeEditor* editor = p.w.editor();
    QCOMPARE(hoverText(editor->viewport(), pointInLine(editor, 2)), message);
    QCOMPARE(hoverText(editor->gutter(), QPoint(2, pointInLine(editor, 2).y())), message);
    QCOMPARE(hoverText(editor->viewport(), pointInLine(editor, 3)), QString());
}

void TestLiveAssembling::markMovesWithItsLineAndGoesWhenFixed() {
    Project p("        NOP\n        BOGUS\n        HALT\n");
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), QList<int>{2});

    // Before any new run the mark already stands on the moved line.
    p.insertAtStart("        NOP\n        NOP\n");
    QCOMPARE(p.marks()->markedLines(), QList<int>{4});
    QCOMPARE(underlines(p.w.editor()).at(0).line, 4);
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), QList<int>{4});
    QCOMPARE(p.marks()->toolTipFor(4),
             "Error in line 4: Unrecognized assembly instruction (or assembler directive)!");

    // Replacing the faulty line clears the mark, the underline and the tool tip after the next
    // run.
    p.replaceLine(4, "        HALT");
    QVERIFY(p.settled());
    QVERIFY(p.marks()->markedLines().isEmpty());
    QVERIFY(underlines(p.w.editor()).isEmpty());
    QCOMPARE(p.marks()->toolTipFor(4), QString());
    QCOMPARE(p.w->liveNote(), QStringLiteral("No errors"));
}

void TestLiveAssembling::expandedLineIsMarkedOnTheCallWithItsMacroContext() {
    Project p(
        "FILL    MACRO   VAL\n"
        "        NOP\n"
        "        LDI     VAL\n"
        "        ENDM\n"
        "        FILL    1\n"
        "        FILL    300\n"
        "        FILL    2\n");
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), QList<int>{6});
    const QString tip = p.marks()->toolTipFor(6);
    QVERIFY2(tip.startsWith("Error in line 3 in macro:\n    Expanded from macro-call in line 6: "),
             qPrintable(tip));
    QCOMPARE(underlines(p.w.editor()).at(0).text, QStringLiteral("FILL    300"));
}

void TestLiveAssembling::warningsAreMarkedInOrange() {
    Project p(
        "ONE     MACRO   x\n"
        "        NOP\n"
        "        ENDM\n"
        "        ONE     1\n"
        "        BOGUS\n");
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), (QList<int>{1, 5}));
    QVERIFY2(p.marks()->toolTipFor(1).startsWith("Warning for line 1: "),
             qPrintable(p.marks()->toolTipFor(1)));
    QCOMPARE(p.w->liveNote(), QStringLiteral("1 error, 1 warning"));
    const QList<Underline> drawn = underlines(p.w.editor());
    QCOMPARE(drawn.size(), 2);
    QCOMPARE(drawn[0].colour, DiagnosticMarks::colourOf(Severity::Warning));
    QCOMPARE(drawn[1].colour, DiagnosticMarks::colourOf(Severity::Error));
    QVERIFY(DiagnosticMarks::colourOf(Severity::Warning) !=
            DiagnosticMarks::colourOf(Severity::Error));
}

void TestLiveAssembling::newerEditSupersedesARunUnderWay() {
    // Long enough that the run is still under way when the next edit arrives.
    QByteArray text;
    // 20000 lines make the run slow enough to still be under way when the next edits arrive.
    for (int line = 0; line < 20000; ++line) {
        text += "        LDI 7\n";
    }
    Project p(text);
    QVERIFY(p.settled());
    QVERIFY(p.marks()->markedLines().isEmpty());

    // The spy only counts results emitted after this point, so the start-up run is excluded.
    QSignalSpy shown(p.w->liveAssembler(), &LiveAssembler::resultReady);
    p.replaceLine(10, "        BOGUS");
    // Right after the pause the run on the text with the fault on line 10 is under way; the
    // next edit comes before it ends.
    QElapsedTimer clock;
    clock.start();
    // processEvents returns within 2 ms, so the loop catches the moment the run starts after the
    // pause.
    while (!p.w->liveAssembler()->isRunning() && clock.elapsed() < kWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    QVERIFY(p.w->liveAssembler()->isRunning());
    p.replaceLine(10, "        NOP");
    p.replaceLine(20, "        BOGUS");
    QVERIFY(p.settled());
    // Only the newest text's result was shown; the run on the older one was dropped.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(p.marks()->markedLines(), QList<int>{20});
}

void TestLiveAssembling::paneShowsTheWordsOfEachLine() {
    Project p(
        "        NOP\n"
        "        LDI     5\n"
        "TWICE   MACRO\n"
        "        NOP\n"
        "        LDI     7\n"
        "        ENDM\n"
        "        TWICE\n"
        "        WIDE\n"
        "; a comment\n"
        "        HALT\n");
    // Addresses follow the byte counts. NOP takes one byte at 0000 and LDI takes two at 0001. The
    // call's expansion starts at 0003 and takes three bytes. WIDE takes six bytes from 0006, so
    // HALT lands at 0006 + 6 = 000C. Macro definition lines and the comment line get empty rows.
    QVERIFY(p.settled());
    QVERIFY(p.pane()->isAssembled());
    const QList<QPair<int, QString>> expected = {
        {1, "0000  00"}, {2, "0001  05 3E"},    {3, ""},
        {4, ""},         {7, "0003  00 07 3E"}, {8, "0006  06 05 04 03 02 01"},
        {9, ""},         {10, "000C  FF"},
    };
    for (const auto& [line, row] : expected) {
        QCOMPARE(p.pane()->rowText(line), row);
    }
    // The call line sums up its expansion; the tool tip lists it line by line.
    QCOMPARE(p.pane()->toolTipFor(7), QStringLiteral("Expanded from the macro call:\n"
                                                     "0003  00  ;        NOP\n"
                                                     "0004  07 3E  ;        LDI     7"));

    // Rows move with their lines before the next run.
    p.insertAtStart("\n");
    QCOMPARE(p.pane()->rowText(3), QStringLiteral("0001  05 3E"));
    QCOMPARE(p.pane()->rowText(11), QStringLiteral("000C  FF"));
    QVERIFY(p.settled());
    QCOMPARE(p.pane()->rowText(3), QStringLiteral("0001  05 3E"));

    // The pane stands beside the editor, level with it.
    QVERIFY(p.pane()->isVisible());
    const QRect pane = p.pane()->geometry();
    const QRect editor = p.w.editor()->geometry();
    // QRect::right() is left + width − 1, so right() + 1 means the pane touches the editor with no
    // gap.
    QCOMPARE(pane.left(), editor.right() + 1);
    QCOMPARE(pane.top(), editor.top());
}

void TestLiveAssembling::paneIsClearedWhileTheProgramHasErrors() {
    Project p("        NOP\n");
    QVERIFY(p.settled());
    QCOMPARE(p.pane()->rowText(1), QStringLiteral("0000  00"));
    // 300 is out of imm's 0 to 255 range, so the pane is cleared instead of keeping rows from the
    // last good run.
    p.replaceLine(1, "        LDI 300");
    QVERIFY(p.settled());
    QVERIFY(!p.pane()->isAssembled());
    QCOMPARE(p.pane()->rowText(1), QString());
    QCOMPARE(p.marks()->markedLines(), QList<int>{1});
}

void TestLiveAssembling::liveRunsWriteNoFileAndLeaveTheConsoleAlone() {
    Project p("        NOP\n");
    QVERIFY(p.settled());
    const QString consoleText = p.w.console()->toPlainText();
    const QDir folder(p.dir.path());
    // The recovery copy is the editor's own, written on its own timer.
    const auto entries = [&] {
        // Hidden files are included, and only the editor's recovery copies are removed from the
        // list, so any other file a live run wrote would show up.
        QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString& name) { return name.endsWith(".recovery"); }),
                    names.end());
        return names;
    };
    const QStringList before = entries();

    p.replaceLine(1, "        BOGUS");
    QVERIFY(p.settled());
    p.replaceLine(1, "        HALT");
    QVERIFY(p.settled());
    QCOMPARE(p.pane()->rowText(1), QStringLiteral("0000  FF"));

    // The live runs leave no new file and no output file, and they leave the program on disk
    // unchanged. The document stays modified, and the console, its links and the last-success flag
    // are untouched.
    QCOMPARE(entries(), before);
    QVERIFY(!QFileInfo::exists(p.dir.filePath("prog.e")));
    QCOMPARE(readTextFile(p.program), QByteArray("        NOP\n"));
    QVERIFY(p.w.editor()->document()->isModified());
    QCOMPARE(p.w.console()->toPlainText(), consoleText);
    QVERIFY(p.w.console()->links().isEmpty());
    QVERIFY(!p.w->lastAssemblingSucceeded());

    // Ctrl+R still assembles into the listing and the console as before.
    p.w.action("actionAssemble")->trigger();
    QVERIFY(QFileInfo::exists(p.dir.filePath("prog.e")));
    QVERIFY(p.w.console()->toPlainText().contains("Output file successfully generated!"));
}

void TestLiveAssembling::optionTurnsLiveAssemblingOff() {
    Project p("        BOGUS\n");
    QVERIFY(p.settled());
    QCOMPARE(p.marks()->markedLines(), QList<int>{1});

    // The dialog is looked up before the action opens it, so it already exists as a child of the
    // window.
    auto* dialog = p.w->findChild<OptionsDialog*>("OptionsDialog");
    p.w.action("actionOptions")->trigger();
    auto* live = dialog->findChild<QCheckBox*>("liveAssembling");
    QVERIFY(live->isChecked());
    live->setChecked(false);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

    // Turning the option off at once clears the marks, underlines, pane and note.
    QVERIFY(p.marks()->markedLines().isEmpty());
    QVERIFY(underlines(p.w.editor()).isEmpty());
    QVERIFY(!p.pane()->isAssembled());
    QCOMPARE(p.w->liveNote(), QString());
    p.replaceLine(1, "        ALSO BOGUS");
    // The option is off, so the edit starts no run. Waiting past the pause plus 200 ms confirms
    // that none starts later.
    QVERIFY(!p.w->liveAssembler()->isBusy());
    QTest::qWait(LiveAssembler::kPauseMs + 200);
    QVERIFY(p.marks()->markedLines().isEmpty());

    const QString ini = p.w->optionsFilePath();
    // The document is modified, so closing asks about unsaved changes. Answering Discard lets
    // close go on, and the option is then found written to the INI file.
    p.w.dialogs->answers = {QMessageBox::Discard};
    p.w->close();
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("LiveAssembling").toBool(), false);
}

void TestLiveAssembling::paneToggleIsRemembered() {
    QTemporaryDir start;
    QAction* toggle = nullptr;
    {
        // Both windows use the same start folder, so the second reads the pane state the first
        // left behind when it closed.
        MainWindow window(start.path(), false, std::make_unique<ScriptedDialogs>());
        window.show();
        toggle = window.findChild<QAction*>("actionMachineCodePane");
        QVERIFY(toggle->isChecked());
        QVERIFY(window.machineCodePane()->isVisible());
        auto* view = window.findChild<QMenu*>("menuView");
        QVERIFY(view->actions().contains(toggle));
        toggle->trigger();
        QVERIFY(!window.machineCodePane()->isVisible());
        window.close();
    }
    MainWindow again(start.path(), false, std::make_unique<ScriptedDialogs>());
    again.show();
    QVERIFY(!again.findChild<QAction*>("actionMachineCodePane")->isChecked());
    QVERIFY(!again.machineCodePane()->isVisible());
}

// Parses a listing for a three-line program into one row per program line.
void TestLiveAssembling::listingRowsWithContinuationsAndExpansions() {
    // Four words to a line: six words continue on a second line, also inside an expansion.
    const std::string listing =
        "# ZEVAN v3.0 output file\n"
        "#\n"
        "<1,0>\t0000  01 02 03 04 ;        WIDE\n"
        "|     05 06\n"
        "<2,0>\tMB                ;        CALL\n"
        "<2,0>\t                  ;        CALL\n"
        "<2,5>\t0006! 07 08 09 0A ;        WIDE ; with ; semicolons\n"
        "|     0B 0C\n"
        "<2,6>\t000C  0D          ;        NOP\n"
        "<2,0>\tME                ;        ENDM\n"
        "<3,0>\t                  ;\n"
        "<9,0>\t0010  FF          ;        beyond the program\n"
        "#\n"
        "# Debug Data\n"
        "#\n"
        ".debug:\n"
        "<3,0> \n";
    // Continuation lines starting with "|" add their words to the row above. The expansion lines
    // of the line-2 call add their words to that call's row and start at the first expanded
    // address, with its "!" dropped. An expansion line keeps its text after the first semicolon,
    // including any later semicolons. The line-9 entry lies beyond the three program lines and is
    // left out, and the section after the closing "#" adds nothing.
    const std::vector<MachineCodeRow> rows = LiveResult::rowsOfListing(listing, 3);
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[0].address, QStringLiteral("0000"));
    QCOMPARE(rows[0].words, QStringLiteral("01 02 03 04 05 06"));
    QVERIFY(rows[0].expansion.isEmpty());
    QCOMPARE(rows[1].address, QStringLiteral("0006"));
    QCOMPARE(rows[1].words, QStringLiteral("07 08 09 0A 0B 0C 0D"));
    QCOMPARE(rows[1].expansion,
             QStringList({"0006  07 08 09 0A 0B 0C  ;        WIDE ; with ; semicolons",
                          "000C  0D  ;        NOP"}));
    QVERIFY(rows[2].isEmpty());
}

QTEST_MAIN(TestLiveAssembling)
#include "tst_liveassembling.moc"
