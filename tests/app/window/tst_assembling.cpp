/*
 * Drives the assembling workflow of MainWindow end to end on real temporary folders: loading a
 * definition, asking about definitions in a newly opened folder, running the assembler, and
 * checking the listing file, status bar, console and dialogs afterwards. Each test builds a
 * Project, which writes the tiny definition and a program into a fresh folder and opens it, then
 * triggers actions by object name and compares the state the window reports. Scripted dialogs
 * record every message box and answer from a queue, so the order of triggers and scripted answers
 * decides which branch a test reaches. Breakpoint tests read the debug section written to the
 * listing to see which entries survive an assembling.
 */
#include <QAction>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "editor/EditorTitleBar.h"
#include "editor/SelectionsHandler.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// A folder with the tiny definition and one program, opened as from the command line.
struct Project : ProgramProject {
    explicit Project(const QByteArray& text)
        : ProgramProject("tiny.assembler", kTinyDefinition, text) {}
    // Reads prog.e again on every call, so after each assembling it returns the listing that run
    // wrote rather than an earlier one.
    QString listing() const { return QString::fromUtf8(readTextFile(dir.filePath("prog.e"))); }
};

}  // namespace

class TestAssembling : public QObject {
    Q_OBJECT
private slots:
    void programInFolderWithOneDefinitionLoadsIt();
    void failedDefinitionDisablesAssembling();
    void newFolderWithOneDefinitionOffersIt();
    void assemblingWritesTheListing();
    void errorLinkLeadsToItsLineAfterInsertsAbove();
    void assembleAndExitClosesOnlyOnSuccess();
    void changedProgramIsSavedOrAssemblingCancelled();
    void consoleIsPreparedBeforeEachAssembling();
    void breakpointsTravelIntoTheNextListing();
    void f9BreakpointGoesIntoTheListing();
};

// The program's folder holds exactly one definition, so it loads with no dialog at all; New then
// turns the program untitled, which disables assembling even though the definition stays loaded.
void TestAssembling::programInFolderWithOneDefinitionLoadsIt() {
    Project p(" NOP\n HALT\n");
    QVERIFY(p.w.dialogs->shown.isEmpty());
    QCOMPARE(QFileInfo(p.w->definitionPath()), QFileInfo(p.dir.filePath("tiny.assembler")));
    QCOMPARE(p.w->processorName(), QStringLiteral("TINY"));
    QCOMPARE(p.w->findChild<EditorTitleBar*>("editorTitleBar")->processorText(),
             QStringLiteral("  Processor: TINY"));
    QVERIFY(p.w.console()->toPlainText().contains("Assembler for TINY is ready\n"));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kReady));
    QVERIFY(p.w.action("actionAssemble")->isEnabled());
    QCOMPARE(p.w.action("actionAssemble")->toolTip(),
             QStringLiteral("Assemble the current program"));
    QCOMPARE(p.w.action("actionAssembleAndExit")->toolTip(),
             QStringLiteral("Assemble the current program and exit the application"));
    // QTRY_COMPARE retries until the text matches or its timeout ends, so the check still passes
    // when this status is set after the earlier messages of loading.
    QTRY_COMPARE(p.w.status()->text(), QStringLiteral("Assembler is ready"));

    p.w.action("actionNew")->trigger();
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kUntitled));
    QVERIFY(!p.w.action("actionAssemble")->isEnabled());
    QCOMPARE(p.w.action("actionAssemble")->toolTip(),
             QStringLiteral("Assembling is not possible if the assembly program is without name"));
}

// The unclosed "instructions {" block makes the definition fail to parse, and the failure also
// drops the TINY definition that was loaded before: path and processor name come back empty
// instead of keeping the old ones.
void TestAssembling::failedDefinitionDisablesAssembling() {
    Project p(" NOP\n");
    QTemporaryDir other;
    QVERIFY(writeTextFile(other.filePath("broken.assembler"), "instructions {\n"));
    QVERIFY(!p.w->loadDefinitionFile(other.filePath("broken.assembler")));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kNoDefinition));
    QVERIFY(p.w->definitionPath().isEmpty());
    QVERIFY(p.w->processorName().isEmpty());
    QVERIFY(!p.w.action("actionAssemble")->isEnabled());
    QCOMPARE(p.w->findChild<EditorTitleBar*>("editorTitleBar")->processorText(),
             QStringLiteral("  Processor: undefined"));
}

// Opening a program from a different folder that has one definition asks whether to read it; a
// Cancel keeps the current definition, an Ok loads the new one and moves the definition folder and
// the options file there.
void TestAssembling::newFolderWithOneDefinitionOffersIt() {
    Project p(" NOP\n");
    QTemporaryDir other;
    const QString folder = canonical(other.path());
    QVERIFY(writeTextFile(other.filePath("other.assembler"),
                          QByteArray(kTinyDefinition).replace("TINY", "OTHER")));
    QVERIFY(writeTextFile(other.filePath("prog2.a"), "HALT\n"));
    const QString question = "Your new folder with assembly program is:\n" + folder +
                             "\nIt contains one *.assembler-file:\nother.assembler\n\nRead "
                             "*.assembler-file automatically?";

    p.w.dialogs->openNames = QStringList{other.filePath("prog2.a")};
    p.w.action("actionOpen")->trigger();  // answered Cancel
    QCOMPARE(p.w.dialogs->shown.size(), 1);
    QCOMPARE(p.w.dialogs->shown.at(0).title, QStringLiteral("Read *.assembler-file?"));
    QCOMPARE(p.w.dialogs->shown.at(0).text, question);
    QCOMPARE(p.w->processorName(), QStringLiteral("TINY"));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kReady));

    // Reopening the original program returns to the first folder, so the other folder counts as
    // new again and the next Open asks the same question once more.
    p.w.dialogs->openNames = QStringList{p.program};
    p.w.dialogs->answers = {QMessageBox::Cancel};
    p.w.action("actionOpen")->trigger();
    p.w.dialogs->openNames = QStringList{other.filePath("prog2.a")};
    p.w.dialogs->answers = {QMessageBox::Ok};
    p.w.action("actionOpen")->trigger();
    QCOMPARE(p.w.dialogs->shown.last().text, question);
    QCOMPARE(p.w->processorName(), QStringLiteral("OTHER"));
    QCOMPARE(p.w->definitionFolder(), folder);
    // The options file follows the definition folder: the new folder plus "/assembler.ini".
    QCOMPARE(p.w->optionsFilePath(), folder + "/assembler.ini");
}

// A successful run writes prog.e next to the program, colours the status blue and reports a
// non-empty machine code; the listing ends with "# Assembling: OK" without a trailing newline.
void TestAssembling::assemblingWritesTheListing() {
    Project p(" NOP\n HALT\n");
    p.w.action("actionAssemble")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling was successful"));
    QCOMPARE(p.w.status()->labelStyle(), QStringLiteral("QLabel { color : blue; }"));
    QVERIFY(p.w->lastAssemblingSucceeded());
    QVERIFY(!p.w->lastMachineCodeEmpty());
    QVERIFY(p.listing().startsWith("# ZEVAN v3.0 output file\n"));
    QVERIFY(p.listing().endsWith("# Assembling: OK"));
    QVERIFY(p.w.console()->toPlainText().contains("Output file successfully generated!"));
}

void TestAssembling::errorLinkLeadsToItsLineAfterInsertsAbove() {
    Project p(" NOP\n BAD\n HALT\n");
    // Hiding the console first proves that a failed run shows it again and checks the View Console
    // action to match.
    p.w.action("actionViewConsole")->trigger();  // hidden; a failure shows it again
    QVERIFY(!p.w.consoleArea()->isVisibleTo(p.w.window.get()));
    p.w.action("actionAssemble")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling failed"));
    QCOMPARE(p.w.status()->labelStyle(), QStringLiteral("QLabel { color : RED; }"));
    QVERIFY(!p.w->lastAssemblingSucceeded());
    QVERIFY(p.w.consoleArea()->isVisibleTo(p.w.window.get()));
    QVERIFY(p.w.action("actionViewConsole")->isChecked());
    QVERIFY(!p.w.console()->links().isEmpty());

    QTextCursor top(p.w.editor()->document());
    top.insertText("; first\n; second\n");
    // Links are keyed by their console line, and firstColumn + 1 puts the click inside the link
    // text rather than on its first edge.
    const int linkLine = p.w.console()->links().firstKey();
    const CompileOutput::Link link = p.w.console()->links().first();
    clickConsole(p.w.console(), pointOf(p.w.console(), linkLine, link.firstColumn + 1));
    QCOMPARE(p.w.editor()->textCursor().block().text(), QStringLiteral(" BAD"));
    QCOMPARE(p.w.editor()->selectionsHandler()->markedLine(), 4);
}

// Each case lives in its own scope, so its Project and window are destroyed before the next case
// starts.
void TestAssembling::assembleAndExitClosesOnlyOnSuccess() {
    {
        // A program made only of comments assembles with empty machine code; Assemble and Exit
        // treats that as a reason to stay open, while plain Assemble reports it as success.
        Project p("; only a comment\n");
        p.w.action("actionAssembleAndExit")->trigger();
        QCOMPARE(p.w.status()->text(),
                 QStringLiteral("Assembling completed, but machine code is empty - Exit is "
                                "canceled"));
        QVERIFY(p.w->isVisible());
        QVERIFY(p.w->lastMachineCodeEmpty());
        p.w.action("actionAssemble")->trigger();
        QCOMPARE(p.w.status()->text(),
                 QStringLiteral("Assembling was successful, but machine code is empty"));
    }
    {
        Project p(" BAD\n");
        p.w.action("actionAssembleAndExit")->trigger();
        QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling failed, Exit is canceled"));
        QVERIFY(p.w->isVisible());
        // After a failed run the window stays, so the program is still held and its lock file
        // remains.
        QVERIFY(QFile::exists(p.program + ".lock"));
    }
    {
        Project p(" NOP\n");
        // The lock exists as soon as the program is opened, before any assembling.
        QVERIFY(QFile::exists(p.program + ".lock"));
        p.w.action("actionAssembleAndExit")->trigger();
        QVERIFY(!p.w->isVisible());
        QVERIFY(p.listing().endsWith("# Assembling: OK"));
        // The window is still alive, but closing it has given the program up.
        QVERIFY(!QFile::exists(p.program + ".lock"));
    }
}

// appendPlainText adds a new block, so " NOP\n" plus " HALT" is saved as " NOP\n\n HALT": the
// trailing newline already ended in an empty block and the append adds one more.
void TestAssembling::changedProgramIsSavedOrAssemblingCancelled() {
    Project p(" NOP\n");
    p.w.editor()->appendPlainText(" HALT");
    p.w.action("actionAssemble")->trigger();  // automatic saving is on by default
    QCOMPARE(readTextFile(p.program), QByteArray(" NOP\n\n HALT"));
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling was successful"));
    QVERIFY(p.w.dialogs->shown.isEmpty());

    // With automatic saving off, a changed program must be saved by answer before assembling; the
    // dialog's default answer here is Cancel, which stops the run and leaves the file as it was.
    p.w.action("actionSaveOnAssembling")->trigger();  // off
    p.w.editor()->appendPlainText(" NOP");
    p.w.action("actionAssemble")->trigger();  // answered Cancel
    QCOMPARE(p.w.dialogs->shown.size(), 1);
    QCOMPARE(p.w.dialogs->shown.at(0).text,
             QStringLiteral("The assembly program has been changed.\nIt must be saved to proceed "
                            "with assembling.\n\nDo you want to save your changes?"));
    QCOMPARE(p.w.dialogs->shown.at(0).buttons, QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling is cancelled"));
    QCOMPARE(readTextFile(p.program), QByteArray(" NOP\n\n HALT"));

    // The program is still unsaved, so Assemble and Exit is cancelled the same way and the window
    // stays visible.
    p.w.action("actionAssembleAndExit")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling and Exit are cancelled"));
    QVERIFY(p.w->isVisible());

    p.w.dialogs->answers = {QMessageBox::Save};
    p.w.action("actionAssemble")->trigger();
    QCOMPARE(readTextFile(p.program), QByteArray(" NOP\n\n HALT\n NOP"));
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling was successful"));
}

// Shows both console modes: with automatic clearing off the next run appends below the old output,
// which is greyed; with it on, only the new run's output remains.
void TestAssembling::consoleIsPreparedBeforeEachAssembling() {
    Project p(" BAD\n");
    p.w.action("actionAssemble")->trigger();
    const QString firstRun = p.w.console()->toPlainText();
    QVERIFY(!p.w.console()->links().isEmpty());

    p.w.action("actionAssemble")->trigger();  // automatic clearing off: old text turns grey
    QVERIFY(p.w.console()->toPlainText().startsWith(firstRun));
    // charFormat reports the format of the character before the cursor, so the cursor moves one
    // step right to read the format of the very first character.
    QTextCursor old(p.w.console()->document());
    old.movePosition(QTextCursor::Right);
    QCOMPARE(old.charFormat().foreground().color(), QColor(Qt::gray));
    // The block holding offset firstRun.size() is the first line written by the second run; new
    // links must be keyed at or below it, not on lines of the old output.
    const int firstNewLine = p.w.console()->document()->findBlock(firstRun.size()).blockNumber();
    QVERIFY(p.w.console()->links().firstKey() >= firstNewLine);

    p.w.action("actionClearConsole")->trigger();  // on
    p.w.action("actionAssemble")->trigger();
    // The first run also holds the text printed before its first error, so with clearing on, the
    // console equals the first run from "Error" onward.
    QCOMPARE(p.w.console()->toPlainText(), firstRun.mid(firstRun.indexOf("Error")));
}

void TestAssembling::breakpointsTravelIntoTheNextListing() {
    QTemporaryDir dir;
    QVERIFY(writeTextFile(dir.filePath("tiny.assembler"), kTinyDefinition));
    QVERIFY(writeTextFile(dir.filePath("prog.a"), " NOP\n; comment\n HALT\n NOP\n"));
    // An instruction line keeps the entries without a mark; a comment line keeps none.
    QVERIFY(writeTextFile(dir.filePath("prog.e"),
                          "#\n# Debug Data\n#\n.debug:\n<1,0> <!3,0> <2,0> <-4,0> \n#\n#\n"
                          "# Assembling: OK"));
    auto scripted = std::make_unique<ScriptedDialogs>();
    MainWindow window(dir.path(), false, std::move(scripted));
    window.openFileArgument(dir.filePath("prog.a"));
    window.findChild<QAction*>("actionAssemble")->trigger();
    const QString listing = QString::fromUtf8(readTextFile(dir.filePath("prog.e")));
    QVERIFY2(listing.contains("\n.debug:\n<1,0> <-4,0> \n#\n#\n# Assembling: OK"),
             qPrintable(listing));
}

void TestAssembling::f9BreakpointGoesIntoTheListing() {
    Project p(" NOP\n");
    p.w->show();
    // Key shortcuts only reach the editor once the window is active, so the test waits for that
    // before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(p.w.window.get()));
    p.w.editor()->setFocus();
    p.w.editor()->gotoLine(1);
    QTest::keyClick(p.w.editor(), Qt::Key_F9);
    QTest::keyClick(p.w.editor(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(p.w->lastAssemblingSucceeded(), true);
    const QString listing = QString::fromUtf8(readTextFile(p.dir.filePath("prog.e")));
    QVERIFY2(listing.contains("\n.debug:\n<1,0> \n#\n#\n# Assembling: OK"), qPrintable(listing));
    // F9 in the editor is the breakpoint's, not the automatic saving's.
    QVERIFY(p.w.action("actionSaveOnAssembling")->isChecked());
}

QTEST_MAIN(TestAssembling)
#include "tst_assembling.moc"
