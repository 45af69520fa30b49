/*
 * Exercises MainWindow as a user would: checks action texts and shortcuts, the starting layout,
 * opening, locking, saving, recent files, dropping files, zoom, console toggles, keyboard
 * shortcuts and window geometry. Each test makes a window on a temporary folder, drives it through
 * actions, keys or sent events, and compares what it reports afterwards. Dialogs are scripted:
 * every message box and file dialog is recorded, answers are taken from a queue set before the
 * trigger, and the test then checks the recorded titles, texts and buttons. Files are checked on
 * disk, including the ".lock" file next to each open program and the assembler.ini written on
 * close.
 */
#include <sys/resource.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QtTest>
#include <csignal>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "editor/EditorTitleBar.h"
#include "editor/SelectionsHandler.h"
#include "editor/ValueDisplayPopup.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// The same text serves as the status message and as the tool tip of both assemble actions while no
// definition is loaded.
const QString kNoDefinitionState =
    QStringLiteral("Assembling is not possible without selected *.assembler file");

// Builds count lines "line1" to "lineN", each ending in a newline; numberedLines(3) is
// "line1\nline2\nline3\n".
QString numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("line%1").arg(i);
    }
    return lines.join('\n') + '\n';
}

QString describe(const std::vector<Breakpoint>& list) {
    QStringList parts;
    for (const Breakpoint& b : list) {
        parts << QStringLiteral("<%1%2,%3>").arg(b.mark ? "!" : "").arg(b.line).arg(b.macroLine);
    }
    return parts.join(' ');
}

// Sends a drag enter and then a drop carrying one local file URL to the editor's viewport, as a
// real drag would, and reports whether the drop was accepted.
bool dropOnto(CodeEditor* editor, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
    return drop.isAccepted();
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void actionsHaveTheirTexts_data();
    void actionsHaveTheirTexts();
    void layoutAndStartState();
    void openingShowsLocksAndListsTheProgram();
    void openingReplacesTabsWithoutUndo();
    void openingRestoresBreakpointsFromTheListing();
    void secondWindowIsRefusedTheLock();
    void recentListKeepsTenNewestFirst();
    void missingRecentFileIsOfferedForRemoval();
    void clearingRecentFilesAsksFirst();
    void changedTextAsksBeforeItIsDiscarded();
    void closingWithChangesCanBeCancelled();
    void saveAsAppendsExtensionAndMovesTheLock();
    void failedSaveKeepsThePreviousFile();
    void refusedLockOnSaveAsKeepsTheCurrentProgram();
    void consoleLinkFromEngineFollowsEditedText();
    void droppedProgramIsOpened();
    void startedFromSimulatorHidesFileActionsAndDrops();
    void zoomClampsAndShowsIndicator();
    void consoleActionsReportTheirState();
    void programArgumentInFolderWithoutDefinitionWarns();
    void programArgumentInFolderWithSeveralDefinitionsAsks();
    void unknownArgumentTypeWarns();
    void openDialogInFolderWithSeveralDefinitionsOffersTheDialog();
    void titleBarFollowsCursorAndGoesToLine();
    void aboutNamesTheSuiteAndVersion();
    void lineMoveShortcutsWorkFromTheEditor();
    void everyMenuOpensWithItsAltMnemonic_data();
    void everyMenuOpensWithItsAltMnemonic();
    void ctrlEqualsZoomsIn();
    void toolButtonsShowIconsAndTips();
    void f9OutsideTheEditorKeepsAutomaticSaving();
    void firstShowTakesMostOfTheScreenThenIsRemembered();
};

// An empty icon text or tool tip in a row means that value is not checked; an empty shortcut means
// the action must have none.
void TestMainWindow::actionsHaveTheirTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconText");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shortcut");

    auto row = [](const char* name, const char* text, const char* iconText, const char* toolTip,
                  const char* shortcut) {
        QTest::newRow(name) << name << text << iconText << toolTip << shortcut;
    };
    row("actionExit", "Exit", "", "Close the program!", "");
    row("actionSave_As", "Save As...", "", "", "Ctrl+Shift+S");
    row("actionOpen", "Open...", "", "", "Ctrl+O");
    row("actionNew", "New", "", "", "Ctrl+N");
    row("actionCopy", "Copy", "", "", "Ctrl+C");
    row("actionCut", "Cut", "", "", "Ctrl+X");
    row("actionPaste", "Paste", "", "", "Ctrl+V");
    row("actionUndo", "Undo", "", "", "Ctrl+Z");
    row("actionRedo", "Redo", "", "", "Ctrl+Y");
    row("actionViewConsole", "View Console", "", "Show or Hide Console with assembler messages",
        "F7");
    row("actionClearConsole", "Clear Console on Every Assembling", "",
        "Clear Console with messages whenever assembling is started", "F8");
    row("actionDefault", "default", "", "", "");
    row("actionReplace", "Replace...", "", "Opens Replace dialog", "Ctrl+H");
    row("actionUppercase_code", "Uppercase", "To Upper",
        "Converts to uppercase all the letters in selection/whole text", "");
    row("actionClear_Recent_Files", "Clear Recent Files", "", "", "");
    row("actionLowercase", "Lowercase", "To Lower",
        "Converts to lowercase all the letters in selection/whole text", "");
    row("actionTogglecase", "Togglecase", "Toggle",
        "Toggle case of all the letters in selection/whole text", "");
    row("actionGotoLine", "Goto Line...", "", "Goto", "Ctrl+G");
    row("actionSelect_VESK", "Select VESK", "", "", "");
    row("actionFind", "Find...", "", "Opens Find dialog", "Ctrl+F");
    row("actionFindNext", "Find Next", "Find >", "Find next occurence of last search pattern",
        "F3");
    row("actionFindPrevious", "Find Previous", "Find <",
        "Find previous occurence of last search pattern", "F2");
    row("actionMove_line_down", "Move Line Down", "Down", "Move text line (or lines) downwards",
        "Ctrl+Down");
    row("actionMove_line_up", "Move Line Up", "Up", "Move text line (or lines) upwards", "Ctrl+Up");
    row("actionSaveOnAssembling", "Auto-Save Changes on Assembling", "",
        "Automatically save changes when assembling is started", "F9");
    row("actionOptions", "Options...", "", "Open options dialog", "");
    row("actionIncreaseFont", "Zoom in", "", "Make text larger", "Ctrl++");
    row("actionDecreaseFont", "Zoom out", "", "Make text smaller", "Ctrl+-");
    row("actionResetSizeFont", "Reset text size", "", "Set text size to default (100%)", "Ctrl+0");
    row("actionAbout", "About", "", "", "");
    // The tool tips of Save and of the two assemble actions follow the window's state.
    row("actionSave", "Save", "", "", "Ctrl+S");
    row("actionAssemble", "Assemble", "", "", "Ctrl+R");
    row("actionAssembleAndExit", "Assemble and Exit", "", "", "Ctrl+Shift+R");
}

void TestMainWindow::actionsHaveTheirTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, iconText);
    QFETCH(QString, toolTip);
    QFETCH(QString, shortcut);

    // A fresh window for each row keeps earlier rows from changing the action's texts.
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    QAction* action = w.action(qPrintable(name));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), text);
    if (!iconText.isEmpty()) {
        QCOMPARE(action->iconText(), iconText);
    }
    if (!toolTip.isEmpty()) {
        QCOMPARE(action->toolTip(), toolTip);
    }
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
}

// Checks the widget tree by object name and the state before any program or definition exists:
// untitled, no definition, and save, assemble, recent files, undo and copy all disabled.
void TestMainWindow::layoutAndStartState() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    for (const char* name : {"centralWidget", "editorArea", "editorTitleBar", "GlavniEditor",
                             "consoleArea", "consoleBar", "compileOutput", "statusField"}) {
        QVERIFY2(w->findChild<QWidget*>(name) != nullptr, name);
    }
    QCOMPARE(w->findChild<QSplitter*>("splitter")->orientation(), Qt::Vertical);
    QVERIFY(w->findChild<QPushButton*>("consoleClearButton") != nullptr);
    QVERIFY(w->findChild<QPushButton*>("consoleHideButton") != nullptr);
    QCOMPARE(w->menuBar()->objectName(), QStringLiteral("menuBar"));
    const QList<QPair<const char*, const char*>> menus = {
        {"menuFile", "  File  "},       {"menuOpen_recent", "Open Recent..."},
        {"menuEdit", "  Edit  "},       {"menuSearch", "Search"},
        {"menuAssembler", "Assembler"}, {"menuSyntax_highlighting", "Syntax Highlighting..."},
        {"menuWindow", "Options"},      {"menuHelp", "Help"}};
    for (const auto& [name, title] : menus) {
        auto* menu = w->findChild<QMenu*>(name);
        QVERIFY2(menu != nullptr, name);
        // The "&" of an Alt mnemonic is markup, not shown text.
        QCOMPARE(menu->title().remove('&'), QString::fromLatin1(title));
    }
    QCOMPARE(w->findChild<QToolBar*>("mainToolBar")->windowTitle(),
             QStringLiteral("Show/Hide Toolbar"));
    QCOMPARE(w->minimumSize(), QSize(500, 240));
    // The size is read before the window is first shown; the screen-based size applies only on
    // show.
    QCOMPARE(w->size(), QSize(808, 478));
    QVERIFY(!w->windowIcon().isNull());

    QCOMPARE(w->windowTitle(), QStringLiteral("VALTORIS Assembler - Untitled [*]"));
    QCOMPARE(w->findChild<EditorTitleBar*>("editorTitleBar")->processorText(),
             QStringLiteral("  Processor: undefined"));
    QCOMPARE(w.status()->text(), kNoDefinitionState);
    QCOMPARE(w.status()->labelStyle(), QStringLiteral("QLabel { color : black; }"));
    for (const char* name : {"actionAssemble", "actionAssembleAndExit"}) {
        QVERIFY(!w.action(name)->isEnabled());
        QCOMPARE(w.action(name)->toolTip(), kNoDefinitionState);
    }
    QVERIFY(!w.action("actionSave")->isEnabled());
    QCOMPARE(w.action("actionSave")->toolTip(),
             QStringLiteral("Save is not possible since file name is not given"));
    QVERIFY(!w->findChild<QMenu*>("menuOpen_recent")->isEnabled());
    QVERIFY(!w.action("actionClear_Recent_Files")->isEnabled());
    QVERIFY(!w.action("actionUndo")->isEnabled());
    QVERIFY(!w.action("actionCopy")->isEnabled());
}

// Opening takes a ".lock" file next to the program, adds the program to the recent list and
// records its folder; destroying the window releases the lock even while the text is modified.
void TestMainWindow::openingShowsLocksAndListsTheProgram() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\nHALT ; stop\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\nHALT ; stop\n"));
    QCOMPARE(w->windowTitle(), QStringLiteral("VALTORIS Assembler - prog.a [*]"));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w.status()->text(), QStringLiteral("File is loaded."));
    QCOMPARE(w.status()->labelStyle(), QStringLiteral("QLabel { color : black; }"));
    QVERIFY(QFile::exists(path + ".lock"));
    QVERIFY(w->holdsLock());
    QCOMPARE(w->recentFiles(), QStringList{path});
    QVERIFY(w.action("actionSave")->isEnabled());
    QCOMPARE(w.action("actionSave")->toolTip(), QStringLiteral("Save"));
    QCOMPARE(w->lastProgramFolder(), canonical(dir.path()));
    QVERIFY(w.dialogs->shown.isEmpty());
    // Without a definition the state stays 2.
    QCOMPARE(w->assemblingState(), int(MainWindow::kNoDefinition));

    w.editor()->appendPlainText("NOP");
    QVERIFY(w->isWindowModified());
    w.window.reset();
    QVERIFY(!QFile::exists(path + ".lock"));
}

// Tabs are expanded to the next multiple of 8 columns: "\tNOP" becomes 8 spaces before NOP, and
// "L1:\tHALT" becomes "L1:" plus 5 spaces. The expansion is not undoable and does not mark the
// document modified.
void TestMainWindow::openingReplacesTabsWithoutUndo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tabs.a");
    QVERIFY(writeTextFile(path, "\tNOP\nL1:\tHALT\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("        NOP\nL1:     HALT\n"));
    QCOMPARE(w.status()->text(),
             QStringLiteral("File is loaded. All tabs are replaced with spaces."));
    QCOMPARE(w.status()->labelStyle(), QStringLiteral("QLabel { color : blue; }"));
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w.action("actionUndo")->isEnabled());
    QVERIFY(!w.editor()->document()->isUndoAvailable());
}

// Breakpoints are read from the debug section of prog.e when the program opens, and they follow
// edits: one line inserted above moves <2,0> to <3,0> and <!-4,0> to <!-5,0>, keeping the sign and
// the mark.
void TestMainWindow::openingRestoresBreakpointsFromTheListing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, numberedLines(6).toUtf8()));
    QVERIFY(writeTextFile(dir.filePath("prog.e"),
                          "# ZEVAN v3.0 output file\n#\n#\n# Debug Data\n#\n.debug:\n"
                          "<2,0> <!-4,0> \n#\n#\n# Assembling: OK"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    QCOMPARE(describe(w->breakpoints()), QStringLiteral("<2,0> <!-4,0>"));
    QTextCursor top(w.editor()->document());
    top.insertText("; comment\n");
    QCOMPARE(describe(w->breakpoints()), QStringLiteral("<3,0> <!-5,0>"));
}

// While the first window holds the lock, the second is refused and keeps its untitled state with
// an empty recent list; only after the first window is destroyed can it open the program.
void TestMainWindow::secondWindowIsRefusedTheLock() {
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window first = makeWindow(dir.path());
    QVERIFY(first->openProgram(path));

    Window second = makeWindow(dir.path());
    second.editor()->setPlainText("other text");
    QVERIFY(!second->openProgram(path));
    QCOMPARE(second.dialogs->shown.size(), 1);
    QCOMPARE(second.dialogs->shown.at(0).title, QStringLiteral("Warning!"));
    QCOMPARE(second.dialogs->shown.at(0).text,
             QStringLiteral("\nCannot open the assembly program file.\n\nFile is already in use "
                            "by another application.\n"));
    QVERIFY(second->programPath().isEmpty());
    QCOMPARE(second->windowTitle(), QStringLiteral("VALTORIS Assembler - Untitled [*]"));
    QVERIFY(second->recentFiles().isEmpty());
    QVERIFY(QFile::exists(path + ".lock"));

    first.window.reset();
    QVERIFY(second->openProgram(path));
    QCOMPARE(second.editor()->toPlainText(), QStringLiteral("NOP\n"));

    // Exit gives the program up at once, while the window object lives on.
    second->show();
    second.action("actionExit")->trigger();
    QVERIFY(!second->isVisible());
    QVERIFY(!QFile::exists(path + ".lock"));
}

// Opening 11 programs keeps the 10 newest, newest first, and drops p1.a; reopening p5.a moves it
// to the front without a duplicate, so the list stays at 10.
void TestMainWindow::recentListKeepsTenNewestFirst() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    QStringList opened;
    for (int i = 1; i <= 11; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.a").arg(i));
        QVERIFY(writeTextFile(path, "NOP\n"));
        QVERIFY(w->openProgram(path));
        opened.prepend(path);
    }
    QCOMPARE(w->recentFiles().size(), 10);
    QCOMPARE(w->recentFiles(), opened.mid(0, 10));
    QVERIFY(!w->recentFiles().contains(dir.filePath("p1.a")));

    QVERIFY(w->openProgram(dir.filePath("p5.a")));
    QCOMPARE(w->recentFiles().size(), 10);
    QCOMPARE(w->recentFiles().first(), dir.filePath("p5.a"));
    QCOMPARE(w->recentFiles().count(dir.filePath("p5.a")), 1);

    const QList<QAction*> entries = w->findChild<QMenu*>("menuOpen_recent")->actions();
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.first()->text(), dir.filePath("p5.a"));
    QCOMPARE(entries.first()->data().toString(), dir.filePath("p5.a"));

    // Choosing an entry opens it.
    const QString oldest = entries.last()->data().toString();
    entries.last()->trigger();
    QCOMPARE(w->programPath(), oldest);
    QCOMPARE(w->recentFiles().first(), oldest);
}

// kept.a is opened last, so the list is [kept, gone]; an entry for a file that no longer exists
// asks whether to remove it, and No keeps both the entry and the current program.
void TestMainWindow::missingRecentFileIsOfferedForRemoval() {
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone.a");
    const QString kept = dir.filePath("kept.a");
    QVERIFY(writeTextFile(gone, "NOP\n"));
    QVERIFY(writeTextFile(kept, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(gone));
    QVERIFY(w->openProgram(kept));
    QVERIFY(QFile::remove(gone));

    auto entryFor = [&w](const QString& path) -> QAction* {
        for (QAction* action : w->findChild<QMenu*>("menuOpen_recent")->actions()) {
            if (action->data().toString() == path) {
                return action;
            }
        }
        return nullptr;
    };
    const QString question = QStringLiteral(
        "The file selected from recent list does not exist!\nMaybe it was deleted, or USB-disk "
        "is not connected to computer.\n\nDo you want to remove the file from the recent list?");

    // The queue holds one answer per dialog, so each trigger gets a fresh answer set just before
    // it.
    w.dialogs->answers = {QMessageBox::No};
    entryFor(gone)->trigger();
    QCOMPARE(w.dialogs->shown.last().title, QStringLiteral("File open failed!"));
    QCOMPARE(w.dialogs->shown.last().text, question);
    QCOMPARE(w.dialogs->shown.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(w->recentFiles(), (QStringList{kept, gone}));
    QCOMPARE(w->programPath(), kept);

    w.dialogs->answers = {QMessageBox::Yes};
    entryFor(gone)->trigger();
    QCOMPARE(w->recentFiles(), QStringList{kept});
    QVERIFY(entryFor(gone) == nullptr);
}

void TestMainWindow::clearingRecentFilesAsksFirst() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    QVERIFY(w.action("actionClear_Recent_Files")->isEnabled());

    // The scripted default answer is Cancel, which keeps the list.
    w.action("actionClear_Recent_Files")->trigger();  // answered Cancel
    QCOMPARE(w.dialogs->shown.last().text,
             QStringLiteral("The list of recently used files will be deleted!\n\nAre you sure?"));
    QCOMPARE(w.dialogs->shown.last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(w->recentFiles().size(), 1);

    w.dialogs->answers = {QMessageBox::Ok};
    w.action("actionClear_Recent_Files")->trigger();
    QVERIFY(w->recentFiles().isEmpty());
    QVERIFY(!w->findChild<QMenu*>("menuOpen_recent")->isEnabled());
    QVERIFY(!w.action("actionClear_Recent_Files")->isEnabled());
}

// A modified program asks before New: Cancel keeps text and path, Save writes the file, then
// clears and releases the lock, Discard clears without writing.
void TestMainWindow::changedTextAsksBeforeItIsDiscarded() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    w.editor()->appendPlainText("HALT");
    const QString question = QStringLiteral(
        "The document that will be closed has been changed.\nIf you discard the changes, they "
        "will be lost (undo is not possible)!\nDo you want to save your changes?");

    w.action("actionNew")->trigger();  // answered Cancel
    QCOMPARE(w.dialogs->shown.last().title, QStringLiteral("Warning!"));
    QCOMPARE(w.dialogs->shown.last().text, question);
    QCOMPARE(w.dialogs->shown.last().buttons,
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(w->programPath(), path);
    QVERIFY(w.editor()->toPlainText().contains("HALT"));

    w.dialogs->answers = {QMessageBox::Save};
    w.action("actionNew")->trigger();
    QCOMPARE(readTextFile(path), QByteArray("NOP\n\nHALT"));
    QVERIFY(w->programPath().isEmpty());
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(path + ".lock"));
    QCOMPARE(w->windowTitle(), QStringLiteral("VALTORIS Assembler - Untitled [*]"));

    QVERIFY(w->openProgram(path));
    w.editor()->appendPlainText("lost");
    w.dialogs->answers = {QMessageBox::Discard};
    w.action("actionNew")->trigger();
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QCOMPARE(readTextFile(path), QByteArray("NOP\n\nHALT"));
}

// The assembler.ini in the start folder appears only once a close succeeds; a cancelled close
// writes nothing.
void TestMainWindow::closingWithChangesCanBeCancelled() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->show();
    w.editor()->insertPlainText("unsaved");
    QVERIFY(!w->close());  // answered Cancel
    QVERIFY(w->isVisible());
    QVERIFY(!QFile::exists(dir.filePath("assembler.ini")));
    w.dialogs->answers = {QMessageBox::Discard};
    QVERIFY(w->close());
    QVERIFY(QFile::exists(dir.filePath("assembler.ini")));
}

void TestMainWindow::saveAsAppendsExtensionAndMovesTheLock() {
    QTemporaryDir dir;
    const QString oldPath = dir.filePath("old.a");
    const QString newPath = dir.filePath("new.a");
    QVERIFY(writeTextFile(oldPath, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(oldPath));
    w.editor()->appendPlainText("HALT");
    QVERIFY(w->isWindowModified());

    // The name is given without an extension, so ".a" is appended and the file becomes new.a; the
    // old file keeps its saved text while the lock moves to the new path.
    w.dialogs->saveNames = QStringList{dir.filePath("new")};
    w.action("actionSave_As")->trigger();
    QCOMPARE(w.dialogs->fileDialogs.last().caption, QStringLiteral("Save As"));
    QCOMPARE(w.dialogs->fileDialogs.last().filter, QStringLiteral("Assembly programs (*.a)"));
    QCOMPARE(w->programPath(), newPath);
    QCOMPARE(readTextFile(newPath), QByteArray("NOP\n\nHALT"));
    QCOMPARE(readTextFile(oldPath), QByteArray("NOP\n"));
    QVERIFY(QFile::exists(newPath + ".lock"));
    QVERIFY(!QFile::exists(oldPath + ".lock"));
    QCOMPARE(w->windowTitle(), QStringLiteral("VALTORIS Assembler - new.a [*]"));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w.status()->text(), QStringLiteral("File saved"));
    QCOMPARE(w->recentFiles().first(), newPath);
    // Same folder: no question about its definitions.
    QVERIFY(w.dialogs->shown.isEmpty());

    // Save of an untitled program asks for a name.
    w.action("actionNew")->trigger();
    w.editor()->setPlainText("NOP");
    w.dialogs->saveNames = QStringList{dir.filePath("third.a")};
    w.action("actionSave")->trigger();
    QCOMPARE(w->programPath(), dir.filePath("third.a"));
    QCOMPARE(readTextFile(dir.filePath("third.a")), QByteArray("NOP"));
}

// The 200000 characters replace the whole text and must not be partly written over the original
// file when the disk fills.
void TestMainWindow::failedSaveKeepsThePreviousFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "ORIGINAL\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    w.editor()->selectAll();
    w.editor()->insertPlainText(QString(200000, QLatin1Char('x')));

    // Make every write past 16 KiB fail, as a full disk would, even when run as root.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    w.action("actionSave")->trigger();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).title, QStringLiteral("File error!"));
    QCOMPARE(w.dialogs->shown.at(0).icon, QMessageBox::Critical);
    QVERIFY2(w.dialogs->shown.at(0).text.startsWith("File saving failed: " + path + "\n\n"),
             qPrintable(w.dialogs->shown.at(0).text));
    QCOMPARE(readTextFile(path), QByteArray("ORIGINAL\n"));
    QVERIFY(w->isWindowModified());
    // Only prog.a and its lock remain, so the failed save left no other file behind; Hidden is
    // listed so a leftover dot file would be counted too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // + lock

    // With the limit restored, the same save writes all 200000 bytes and clears the modified flag.
    w.action("actionSave")->trigger();
    QCOMPARE(readTextFile(path).size(), 200000);
    QVERIFY(!w->isWindowModified());
}

// The Save As target folder does not exist, so taking the lock there fails; the window keeps the
// current program and still holds its lock.
void TestMainWindow::refusedLockOnSaveAsKeepsTheCurrentProgram() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    w.dialogs->saveNames = QStringList{dir.filePath("missing/folder/prog.a")};
    w.action("actionSave_As")->trigger();
    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).text,
             QStringLiteral("\nCannot open the assembly program file.\n\nInternal error during "
                            "file lock operation.\n"));
    QCOMPARE(w->programPath(), path);
    QVERIFY(QFile::exists(path + ".lock"));

    // A second window cannot take the program that the first still holds.
    Window other = makeWindow(dir.path());
    QVERIFY(!other->openProgram(path));
}

void TestMainWindow::consoleLinkFromEngineFollowsEditedText() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, numberedLines(10).toUtf8()));
    Window w = makeWindow(dir.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QVERIFY(w->openProgram(path));
    // As the engine reports an error at line 6.
    w->append(6, "Error in line 6:");
    w->append(0, " unknown instruction\n");
    QTextCursor top(w.editor()->document());
    top.insertText("; one\n; two\n");

    CompileOutput* console = w.console();
    QTextCursor link(console->document()->findBlockByNumber(0));
    // Three characters into the first console line, plus one pixel to the right, lands inside the
    // link text; hovering there must show the pointing hand before the click.
    link.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    const QPoint point = console->cursorRect(link).center() + QPoint(1, 0);
    QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(console->viewport(), &move);
    QCOMPARE(console->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(w.editor()->textCursor().block().text(), QStringLiteral("line6"));
    QCOMPARE(w.editor()->selectionsHandler()->markedLine(), 8);
}

// A .txt file is refused and leaves the window untitled; an .a file is accepted and opened.
void TestMainWindow::droppedProgramIsOpened() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dropped.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    QVERIFY(writeTextFile(dir.filePath("notes.txt"), "text\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(!dropOnto(w.editor(), dir.filePath("notes.txt")));
    QVERIFY(w->programPath().isEmpty());
    QVERIFY(dropOnto(w.editor(), path));
    QCOMPARE(w->programPath(), path);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\n"));
}

// When started from the simulator, the actions that switch to another file are hidden and drops
// are ignored, while Save stays; a normal window on the same folder shows them.
void TestMainWindow::startedFromSimulatorHidesFileActionsAndDrops() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path(), true);
    for (const char* name :
         {"actionNew", "actionOpen", "actionClear_Recent_Files", "actionSave_As"}) {
        QVERIFY2(!w.action(name)->isVisible(), name);
    }
    QVERIFY(!w->findChild<QMenu*>("menuOpen_recent")->menuAction()->isVisible());
    QVERIFY(w.action("actionSave")->isVisible());
    dropOnto(w.editor(), path);
    QVERIFY(w->programPath().isEmpty());
    QVERIFY(w.editor()->toPlainText().isEmpty());

    Window normal = makeWindow(dir.path());
    QVERIFY(normal.action("actionNew")->isVisible());
    QVERIFY(normal->findChild<QMenu*>("menuOpen_recent")->menuAction()->isVisible());
}

// Font size 10 is 100% and each step is 10%. From 10, one increase gives 11 (110%); 25 more would
// reach 36 but clamp at 30 (300%). Editor and console always share the size.
void TestMainWindow::zoomClampsAndShowsIndicator() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    auto* indicator = w->findChild<ValueDisplayPopup*>("zoomIndicator");
    QVERIFY(!indicator->isVisible());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

    w.action("actionIncreaseFont")->trigger();
    QCOMPARE(w->options().fontSize, 11);
    QCOMPARE(indicator->text(), QStringLiteral("Zoom: 110%"));
    QVERIFY(indicator->isVisible());
    QCOMPARE(w.editor()->font().pointSize(), 11);
    QCOMPARE(w.console()->font().pointSize(), 11);
    for (int i = 0; i < 25; ++i) {
        w.action("actionIncreaseFont")->trigger();
    }
    QCOMPARE(w->options().fontSize, 30);
    QCOMPARE(indicator->text(), QStringLiteral("Zoom: 300%"));

    w.action("actionResetSizeFont")->trigger();
    QCOMPARE(indicator->text(), QStringLiteral("Zoom: 100%"));
    QCOMPARE(w.editor()->font().pointSize(), 10);

    // After the reset to 10, a Ctrl+wheel delta of 240 is two steps of 120 and gives 12; the
    // console's -120 gives 11, so the wheel zooms from either widget.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.editor()->viewport(), &wheel);
    QCOMPARE(w->options().fontSize, 12);
    QCOMPARE(indicator->text(), QStringLiteral("Zoom: 120%"));
    QWheelEvent consoleWheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.console()->viewport(), &consoleWheel);
    QCOMPARE(w->options().fontSize, 11);
    QCOMPARE(w.editor()->font().pointSize(), 11);
    QCOMPARE(w.console()->font().pointSize(), 11);

    // Twenty decreases from 11 would reach -9 but stop at the lower bound 5.
    for (int i = 0; i < 20; ++i) {
        w.action("actionDecreaseFont")->trigger();
    }
    QCOMPARE(w->options().fontSize, 5);
    QCOMPARE(w.console()->font().pointSize(), 5);
}

// Every console toggle reports its new state in the status bar; the hide button also unchecks View
// Console and stores the hidden state in the options.
void TestMainWindow::consoleActionsReportTheirState() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    QWidget* consoleArea = w->findChild<QWidget*>("consoleArea");

    w.action("actionViewConsole")->trigger();
    QVERIFY(!consoleArea->isVisibleTo(w.window.get()));
    QCOMPARE(w.status()->text(), QStringLiteral("Console is hidden"));
    QCOMPARE(w.status()->labelStyle(), QStringLiteral("QLabel { color : blue; }"));
    w.action("actionViewConsole")->trigger();
    QVERIFY(consoleArea->isVisibleTo(w.window.get()));
    QCOMPARE(w.status()->text(), QStringLiteral("Console is shown"));

    w->findChild<QPushButton*>("consoleHideButton")->click();
    QVERIFY(!consoleArea->isVisibleTo(w.window.get()));
    QVERIFY(!w.action("actionViewConsole")->isChecked());
    QVERIFY(!w->options().consoleVisible);

    // Automatic clearing starts off and automatic saving starts on, so the first trigger of each
    // reports enabled and disabled respectively.
    w.action("actionClearConsole")->trigger();
    QCOMPARE(w.status()->text(), QStringLiteral("Automatic clearing of Console is enabled"));
    w.action("actionClearConsole")->trigger();
    QCOMPARE(w.status()->text(), QStringLiteral("Automatic clearing of Console is disabled"));
    w.action("actionSaveOnAssembling")->trigger();
    QCOMPARE(w.status()->text(),
             QStringLiteral("Automatic saving of changes before assembling is disabled"));
    w.action("actionSaveOnAssembling")->trigger();
    QCOMPARE(w.status()->text(),
             QStringLiteral("Automatic saving of changes before assembling is enabled"));

    w->append(0, "some text\n");
    w->findChild<QPushButton*>("consoleClearButton")->click();
    QVERIFY(w.console()->toPlainText().isEmpty());
}

// The program opens even though its folder has no definition; the warning is shown, and the
// definition folder, last program folder and options file all move to the program's folder.
void TestMainWindow::programArgumentInFolderWithoutDefinitionWarns() {
    QTemporaryDir start;
    QTemporaryDir programs;
    const QString folder = canonical(programs.path());
    QVERIFY(writeTextFile(programs.filePath("prog.a"), "NOP\n"));
    Window w = makeWindow(start.path());
    w->openFileArgument(programs.filePath("prog.a"));
    QCOMPARE(w->programPath(), programs.filePath("prog.a"));
    QCOMPARE(w.dialogs->texts(), QStringList{"There are no *.assembler-files in folder:\n" +
                                             folder + "\n\nSelect *.assembler-file manually."});
    QCOMPARE(w->definitionFolder(), folder);
    QCOMPARE(w->lastProgramFolder(), folder);
    QCOMPARE(w->optionsFilePath(), folder + "/assembler.ini");
}

// A .vsk file counts as a definition along with one.assembler, which makes the folder's
// definitions multiple; Ok opens a file dialog for a definition in that folder, and the definition
// stays unset afterwards.
void TestMainWindow::programArgumentInFolderWithSeveralDefinitionsAsks() {
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    QVERIFY(writeTextFile(dir.filePath("prog.a"), "NOP\n"));
    QVERIFY(writeTextFile(dir.filePath("one.assembler"), "x\n"));
    QVERIFY(writeTextFile(dir.filePath("two.vsk"), "x\n"));
    Window w = makeWindow(dir.path());
    w.dialogs->answers = {QMessageBox::Ok};
    w->openFileArgument(dir.filePath("prog.a"));
    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).title, QStringLiteral("Warning!"));
    QCOMPARE(w.dialogs->shown.at(0).text, "There are multiple *.assembler-files in directory:\n" +
                                              folder +
                                              "\n\nSelect one of *.assembler-files manually?");
    QCOMPARE(w.dialogs->shown.at(0).buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(w.dialogs->fileDialogs.size(), 1);
    QCOMPARE(w.dialogs->fileDialogs.at(0).caption,
             QStringLiteral("Select Assembler-definition file"));
    QCOMPARE(w.dialogs->fileDialogs.at(0).folder, folder);
    QCOMPARE(w.dialogs->fileDialogs.at(0).filter,
             QStringLiteral("Assembler-definition files( *.assembler)"));
    QVERIFY(w->definitionPath().isEmpty());
}

// An argument with neither a definition nor a program extension is only warned about; nothing is
// opened.
void TestMainWindow::unknownArgumentTypeWarns() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->openFileArgument(dir.filePath("notes.txt"));
    QCOMPARE(w.dialogs->texts(),
             QStringList{"   Unknown file type as argument!\n\nArgument has to be a file with "
                         "extension *.vsk/*.assembler or *.a"});
    QVERIFY(w->programPath().isEmpty());
}

// The first Open dialog starts in the start folder; the chosen program's folder has two
// definitions, so the window asks and, on Ok, opens a second file dialog there.
void TestMainWindow::openDialogInFolderWithSeveralDefinitionsOffersTheDialog() {
    QTemporaryDir start;
    QTemporaryDir other;
    const QString folder = canonical(other.path());
    QVERIFY(writeTextFile(other.filePath("prog.a"), "NOP\n"));
    QVERIFY(writeTextFile(other.filePath("second.a"), "NOP\n"));
    QVERIFY(writeTextFile(other.filePath("a.assembler"), "x\n"));
    QVERIFY(writeTextFile(other.filePath("b.assembler"), "x\n"));
    Window w = makeWindow(start.path());
    w.dialogs->openNames = QStringList{other.filePath("prog.a")};
    w.dialogs->answers = {QMessageBox::Ok};
    w.action("actionOpen")->trigger();
    QCOMPARE(w.dialogs->fileDialogs.at(0).caption, QStringLiteral("Open File"));
    QCOMPARE(w.dialogs->fileDialogs.at(0).folder, start.path());
    QCOMPARE(w.dialogs->fileDialogs.at(0).filter, QStringLiteral("Assembly program files(*.a)"));
    QCOMPARE(w->programPath(), other.filePath("prog.a"));
    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).title, QStringLiteral("Select *.assembler-file!"));
    QCOMPARE(w.dialogs->shown.at(0).text,
             "Your new folder with assembly program is:\n" + folder +
                 "\nIt contains several *.assembler-files.\n\nDo you want to select one of the "
                 "*.assembler-files?");
    QCOMPARE(w.dialogs->fileDialogs.size(), 2);
    QCOMPARE(w.dialogs->fileDialogs.at(1).caption,
             QStringLiteral("Select Assembler-definition file"));
    QCOMPARE(w.dialogs->fileDialogs.at(1).folder, folder);

    // Another program of the same folder asks nothing, and the open dialog starts there.
    w.dialogs->openNames = QStringList{other.filePath("second.a")};
    w.action("actionOpen")->trigger();
    QCOMPARE(w.dialogs->fileDialogs.at(2).folder, folder);
    QCOMPARE(w->programPath(), other.filePath("second.a"));
    QCOMPARE(w.dialogs->shown.size(), 1);
}

void TestMainWindow::titleBarFollowsCursorAndGoesToLine() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    auto* titleBar = w->findChild<EditorTitleBar*>("editorTitleBar");
    w.editor()->setPlainText("first\nsecond\nthird line\n");
    QTextCursor cursor(w.editor()->document()->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    w.editor()->setTextCursor(cursor);
    QCOMPARE(titleBar->lineField()->text(), QStringLiteral("3"));
    QCOMPARE(titleBar->columnField()->text(), QStringLiteral("5"));

    titleBar->lineField()->setText("2");
    QTest::keyClick(titleBar->lineField(), Qt::Key_Return);
    QCOMPARE(w.editor()->textCursor().blockNumber(), 1);
    QCOMPARE(w.editor()->textCursor().positionInBlock(), 0);
    QCOMPARE(titleBar->columnField()->text(), QStringLiteral("1"));
}

void TestMainWindow::aboutNamesTheSuiteAndVersion() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w.action("actionAbout")->trigger();
    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).icon, QMessageBox::Information);
    QVERIFY(w.dialogs->shown.at(0).text.contains("VALTORIS"));
    // The About text must contain a number of the form major.minor.
    QVERIFY(w.dialogs->shown.at(0).text.contains(QRegularExpression("\\d+\\.\\d+")));
}

void TestMainWindow::lineMoveShortcutsWorkFromTheEditor() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.editor()->setFocus();
    w.editor()->setPlainText("first\nsecond\nthird");
    w.editor()->gotoLine(2);
    QTest::keyClick(w.editor(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("second\nfirst\nthird"));
    QTest::keyClick(w.editor(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w.editor(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("first\nthird\nsecond"));
}

void TestMainWindow::everyMenuOpensWithItsAltMnemonic_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"menuFile", "menuEdit", "menuSearch", "menuAssembler", "menuWindow", "menuHelp"}) {
        QTest::newRow(name) << name;
    }
}

// Every menu bar entry needs its own non-empty mnemonic; removeDuplicates returns how many it
// removed, which must be 0.
void TestMainWindow::everyMenuOpensWithItsAltMnemonic() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.editor()->setFocus();
    QStringList letters;
    for (const QAction* entry : w->menuBar()->actions()) {
        letters << QKeySequence::mnemonic(entry->text()).toString();
    }
    QVERIFY(!letters.contains(QString()));
    QCOMPARE(letters.removeDuplicates(), 0);

    auto* menu = w->findChild<QMenu*>(name);
    const QKeySequence mnemonic = QKeySequence::mnemonic(menu->title());
    // The modifier bits are stripped from the mnemonic so that only the key is sent, with Alt
    // given explicitly; the menu must open and no letter may reach the editor.
    QTest::keyClick(w.editor(), mnemonic[0] & ~Qt::KeyboardModifierMask, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(w.editor()->toPlainText(), QString());
    menu->close();
}

// Ctrl+= zooms in like Ctrl++, 10 to 11 to 12, and neither key types text into the editor.
void TestMainWindow::ctrlEqualsZoomsIn() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(w->options().fontSize, 11);
    QTest::keyClick(w.editor(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->options().fontSize, 12);
    QCOMPARE(w.editor()->toPlainText(), QString());
}

// Icon-only buttons need a tool tip to be understood, so each button must have both; separators
// are skipped and at least 14 buttons must remain.
void TestMainWindow::toolButtonsShowIconsAndTips() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    auto* toolBar = w->findChild<QToolBar*>("mainToolBar");
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    int buttons = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        ++buttons;
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY2(!action->toolTip().isEmpty(), qPrintable(action->objectName()));
    }
    QVERIFY(buttons >= 14);
}

// Outside the editor F9 toggles automatic saving and sets no breakpoint; inside the editor F9 sets
// one on the cursor's line and Ctrl+F9 switches it off, giving "<-2,0>", with automatic saving
// left unchanged.
void TestMainWindow::f9OutsideTheEditorKeepsAutomaticSaving() {
    QTemporaryDir dir;
    Window w = makeWindow(dir.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.editor()->setPlainText("one\ntwo");
    QVERIFY(w.action("actionSaveOnAssembling")->isChecked());
    w.console()->setFocus();
    QTest::keyClick(w.console(), Qt::Key_F9);
    QVERIFY(!w.action("actionSaveOnAssembling")->isChecked());
    QVERIFY(w->breakpoints().empty());

    w.editor()->setFocus();
    w.editor()->gotoLine(2);
    QTest::keyClick(w.editor(), Qt::Key_F9);
    QTest::keyClick(w.editor(), Qt::Key_F9, Qt::ControlModifier);
    QVERIFY(!w.action("actionSaveOnAssembling")->isChecked());
    QCOMPARE(describe(w->breakpoints()), QStringLiteral("<-2,0>"));
    QCOMPARE(w.status()->text(), QStringLiteral("Breakpoint on line 2 switched off"));
    // The menu entries act on the cursor's line too.
    w.action("actionToggleBreakpoint")->trigger();
    QVERIFY(w->breakpoints().empty());
    QCOMPARE(w.status()->text(), QStringLiteral("Breakpoint removed from line 2"));
}

// On first show the window takes 7/10 of the available screen in each dimension, within 2 pixels
// of rounding; after a resize and a successful close, a new window on the same folder opens at the
// saved 600x400.
void TestMainWindow::firstShowTakesMostOfTheScreenThenIsRemembered() {
    QTemporaryDir dir;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        Window w = makeWindow(dir.path());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(qAbs(w->width() - screen.width() * 7 / 10) <= 2);
        QVERIFY(qAbs(w->height() - screen.height() * 7 / 10) <= 2);
        w->resize(600, 400);
        QVERIFY(w->close());
    }
    Window again = makeWindow(dir.path());
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.window.get()));
    QCOMPARE(again->size(), QSize(600, 400));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
