/*
 * Tests editing the processor definition used by the assembler. The tests cover console links to
 * lines of the definition, a DefinitionView opened from a link, the Edit Definition action or the
 * processor label, reloading on save and before assembling, save questions on close, actions
 * shared with the main window, and the VESK highlighter. Each Project writes a definition and a
 * two-line program into a temporary folder, then opens the program in a MainWindow with scripted
 * dialogs. As the console checks show, that loading already reports any definition errors.
 * DefinitionLinks::split cuts console text into segments, where a segment with a positive
 * definitionLine is a link. The window records those as Link entries keyed by console line.
 */
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "console/DefinitionLinks.h"
#include "definition/DefinitionSource.h"
#include "definition/DefinitionView.h"
#include "editor/CodeEditor.h"
#include "editor/EditorTitleBar.h"
#include "editor/SelectionsHandler.h"
#include "highlight/VeskHighlighter.h"
#include "search/FindAndReplaceDialog.h"
#include "search/FindAndReplaceForm.h"
#include "search/GotoLineDialog.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// Two syntax errors, on lines 5 and 9.
const QByteArray kBrokenDefinition =
    "init {\n"
    "    setProcessorName(\"TINY\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8)\n"
    "    setCodeAlign(1);\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "    \"HALT\" = 11111111 +\n"
    "}\n";

const QString kBrokenLog =
    "VESK-Syntax error, line 5: expected ;, but got setCodeAlign\n"
    "VESK-Syntax error, line 9: Instructions block must end with curly brackets!\n\n";

// The first listing line of the program with NOP as 00000000 and as 01010101.
const QString kOldNop = QStringLiteral("0000  00 ; NOP");
const QString kNewNop = QStringLiteral("0000  55 ; NOP");

// Read from the source tree through a build-time macro, so the tests use the same rules file that
// ships.
const QString kVeskHighlighter =
    QStringLiteral(VALTORIS_SOURCE_DIR "/syntax-highlighters/definitions/vesk.xml");

// A folder with a definition and a program, opened as from the command line, with the
// shipped VESK highlighter.
struct Project {
    // Holds the definition, the program and the listing "prog.e" that assembling writes beside the
    // program.
    QTemporaryDir dir;
    // A separate empty folder, passed as the window's first constructor argument.
    QTemporaryDir start;
    QString program;
    QString definition;
    Window w;

    Project(const QByteArray& definitionText, const QString& definitionName = "tiny.assembler") {
        definition = dir.filePath(definitionName);
        writeTextFile(definition, definitionText);
        program = dir.filePath("prog.a");
        writeTextFile(program, " NOP\n HALT\n");
        // The window takes ownership of the dialogs. The raw pointer is taken before the move, and
        // it stays usable for inspecting shown messages and setting answers as long as the window
        // lives.
        auto scripted = std::make_unique<ScriptedDialogs>();
        w.dialogs = scripted.get();
        w.window = std::make_unique<MainWindow>(
            start.path(), false, std::move(scripted),
            QStringLiteral(VALTORIS_SOURCE_DIR "/syntax-highlighters"));
        w->show();
        // Opens the program as a command-line argument would, and this also loads the definition,
        // as loadErrorsLinkToTheirLines shows.
        w->openFileArgument(program);
    }
    DefinitionView* view() const { return w->definitionView(); }
    QString console() const { return w.console()->toPlainText(); }
    QString listing() const { return QString::fromUtf8(readTextFile(dir.filePath("prog.e"))); }
};

// "[line:text]" for a link, the text itself for plain pieces.
QString describe(const QVector<DefinitionLinks::Segment>& segments) {
    QString result;
    for (const auto& segment : segments) {
        result += segment.definitionLine > 0
                      ? QStringLiteral("[%1:%2]").arg(segment.definitionLine).arg(segment.text)
                      : segment.text;
    }
    return result;
}

// Clicks the definition link on the given console line.
void clickDefinitionLink(CompileOutput* console, int consoleLine) {
    // On failure, QVERIFY returns from this helper only, not from the calling test.
    const CompileOutput::Link link = console->links().value(consoleLine);
    QVERIFY(link.definitionLine > 0);
    // One column past the link's start keeps the click inside the underlined text.
    clickConsole(console, pointOf(console, consoleLine, link.firstColumn + 1));
}

// The console lines that hold a definition link, with the line each leads to.
QMap<int, int> definitionLinks(CompileOutput* console) {
    // QMap keeps console lines sorted, so values() lists the target lines in console order and
    // firstKey/lastKey give the earliest and latest links. Program-line links have definitionLine
    // 0 and are left out.
    QMap<int, int> result;
    for (auto it = console->links().constBegin(); it != console->links().constEnd(); ++it) {
        if (it->definitionLine > 0) {
            result.insert(it.key(), it->definitionLine);
        }
    }
    return result;
}

int cursorLine(const DefinitionView* view) {
    return view->editor()->textCursor().blockNumber() + 1;
}

}  // namespace

class TestDefinitionView : public QObject {
    Q_OBJECT
private slots:
    void splitLinksDefinitionLines_data();
    void splitLinksDefinitionLines();
    void loadErrorsLinkToTheirLines();
    void linkFindsItsLineAfterInsertsAbove();
    void includeOffersTheIncludedFile();
    void editDefinitionFromMenuAndProcessorLabel();
    void savingReloadsTheDefinition();
    void assemblingReloadsAChangedDefinition_data();
    void assemblingReloadsAChangedDefinition();
    void failedReloadStopsAssembling();
    void unsavedViewEditsGoWithAssembling();
    void unsavedViewEditsAreAskedAboutOnClose();
    void searchGotoAndZoomWorkOnTheDefinition();
    void sharedActionsFollowTheWindowInUse();
    void veskHighlighterColoursDefinitions();
    void commentSignsInStringsStayString();
};

void TestDefinitionView::splitLinksDefinitionLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lexical") << "VESK-Lexical error, line 3: incorrect number entry!\n"
                             << "[3:VESK-Lexical error, line 3:] incorrect number entry!\n";
    QTest::newRow("syntax log") << kBrokenLog
                                << "[5:VESK-Syntax error, line 5:] expected ;, but got "
                                   "setCodeAlign\n[9:VESK-Syntax error, line 9:] Instructions "
                                   "block must end with curly brackets!\n\n";
    QTest::newRow("semantic") << "VESK-Semantic error, line 12: unknown\n"
                              << "[12:VESK-Semantic error, line 12:] unknown\n";
    QTest::newRow("runtime") << "\nFatal error in VESK-line 7: bad value\n(during 1st assembly "
                                "pass)\n"
                             << "\n[7:Fatal error in VESK-line 7:] bad value\n(during 1st "
                                "assembly pass)\n";
    QTest::newRow("no line number") << "VESK-Lexical error, comment runs to the end of the file!\n"
                                    << "VESK-Lexical error, comment runs to the end of the file!\n";
    QTest::newRow("fatal load error") << "VESK-Fatal error: unexpected end\n"
                                      << "VESK-Fatal error: unexpected end\n";
    QTest::newRow("include format")
        << "VESK error, wrong format of #include directive in the first line\n\n"
        << "VESK error, wrong format of #include directive in the first line\n\n";
    QTest::newRow("program line") << " in line 3: Unknown label\n"
                                  << " in line 3: Unknown label\n";
    QTest::newRow("line zero") << "VESK-Syntax error, line 0: x\n"
                               << "VESK-Syntax error, line 0: x\n";
    QTest::newRow("number too large") << "VESK-Syntax error, line 99999999999: x\n"
                                      << "VESK-Syntax error, line 99999999999: x\n";
}

void TestDefinitionView::splitLinksDefinitionLines() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto segments = DefinitionLinks::split(text);
    QCOMPARE(describe(segments), expected);
    QString joined;
    for (const auto& segment : segments) {
        joined += segment.text;
    }
    // Joining the segments must give back the input exactly, so split never drops, adds or changes
    // characters.
    QCOMPARE(joined, text);
}

void TestDefinitionView::loadErrorsLinkToTheirLines() {
    Project p(kBrokenDefinition);
    // The engine's words stay as they are; the links only underline them.
    QVERIFY(p.console().endsWith(kBrokenLog));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kNoDefinition));
    const QMap<int, int> links = definitionLinks(p.w.console());
    QCOMPARE(links.values(), (QList<int>{5, 9}));
    // A broken definition loads no assembler, and no view exists until a link is clicked.
    QCOMPARE(p.view(), nullptr);

    clickDefinitionLink(p.w.console(), links.lastKey());
    QVERIFY(p.view() != nullptr);
    QVERIFY(p.view()->isVisible());
    QCOMPARE(QFileInfo(p.view()->filePath()), QFileInfo(p.definition));
    QCOMPARE(cursorLine(p.view()), 9);
    QCOMPARE(p.view()->editor()->selectionsHandler()->markedLine(), 9);

    clickDefinitionLink(p.w.console(), links.firstKey());
    QCOMPARE(cursorLine(p.view()), 5);
    QCOMPARE(p.view()->editor()->selectionsHandler()->markedLine(), 5);
    QCOMPARE(p.w.dialogs->shown.size(), 0);
}

void TestDefinitionView::linkFindsItsLineAfterInsertsAbove() {
    Project p(kBrokenDefinition);
    const QMap<int, int> links = definitionLinks(p.w.console());
    clickDefinitionLink(p.w.console(), links.lastKey());
    QTextCursor top(p.view()->editor()->document());
    // Two lines above push the HALT line from 9 to 11; the old link must still find it.
    top.insertText("// one\n// two\n");
    clickDefinitionLink(p.w.console(), links.lastKey());
    QCOMPARE(cursorLine(p.view()), 11);
    QCOMPARE(p.view()->editor()->textCursor().block().text(),
             QStringLiteral("    \"HALT\" = 11111111 +"));

    // Saved, the text is what the engine reads next: its numbers count in the new text.
    QVERIFY(p.view()->save());
    const QMap<int, int> after = definitionLinks(p.w.console());
    QCOMPARE(after.values(), (QList<int>{7, 11}));
    clickDefinitionLink(p.w.console(), after.lastKey());
    QCOMPARE(cursorLine(p.view()), 11);
}

void TestDefinitionView::includeOffersTheIncludedFile() {
    QTemporaryDir models;
    const QString base = models.filePath("base.assembler");
    QVERIFY(writeTextFile(base, kBrokenDefinition));
    // The wrapper definition contains only an #include line, so its errors come from the included
    // file.
    Project p("#include \"" + base.toUtf8() + "\"\n", "wrapper.assembler");
    QVERIFY(p.w->definitionSource().isInclude());

    // The links count in the included file and lead there without a question.
    const QMap<int, int> links = definitionLinks(p.w.console());
    QCOMPARE(links.values(), (QList<int>{5, 9}));
    clickDefinitionLink(p.w.console(), links.firstKey());
    QCOMPARE(QFileInfo(p.view()->filePath()), QFileInfo(base));
    QCOMPARE(cursorLine(p.view()), 5);
    QVERIFY(p.w.dialogs->shown.isEmpty());

    // The question names the wrapper as given and the included file by its canonical path.
    const QString question = "The definition\n" + p.definition + "\nincludes\n" +
                             QFileInfo(base).canonicalFilePath() + "\n\nOpen the included file?";
    // With no answer scripted this counts as No, so the view shows the wrapper itself.
    p.w.action("actionEditDefinition")->trigger();  // answered No
    QCOMPARE(p.w.dialogs->shown.size(), 1);
    QCOMPARE(p.w.dialogs->shown.last().text, question);
    QCOMPARE(QFileInfo(p.view()->filePath()), QFileInfo(p.definition));

    p.w.dialogs->answers = {QMessageBox::Yes};
    p.w.action("actionEditDefinition")->trigger();
    QCOMPARE(p.w.dialogs->shown.size(), 2);
    QCOMPARE(QFileInfo(p.view()->filePath()), QFileInfo(base));
}

void TestDefinitionView::editDefinitionFromMenuAndProcessorLabel() {
    QTemporaryDir empty;
    auto scripted = std::make_unique<ScriptedDialogs>();
    // A window started in an empty folder has no definition, so Edit Definition is present in the
    // Assembler menu but disabled.
    MainWindow window(empty.path(), false, std::move(scripted));
    auto* edit = window.findChild<QAction*>("actionEditDefinition");
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), QStringLiteral("Edit Definition"));
    QVERIFY(window.findChild<QMenu*>("menuAssembler")->actions().contains(edit));
    QVERIFY(!edit->isEnabled());

    Project p(kTinyDefinition);
    QVERIFY(p.w.action("actionEditDefinition")->isEnabled());
    auto* label = p.w->findChild<QLabel*>("processorLabel");
    QVERIFY(label != nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(p.view() != nullptr && p.view()->isVisible());
    QCOMPARE(p.view()->editor()->toPlainText().toUtf8(), kTinyDefinition);
    QVERIFY(!p.view()->isModified());
    // "[*]" is the window-modified placeholder, so the title is checked while the view is
    // unmodified.
    QCOMPARE(p.view()->windowTitle(), QStringLiteral("VESK Definition - tiny.assembler [*]"));
    QCOMPARE(p.view()->highlighter()->loadState(), HighlightRules::kLoaded);
    // A definition has no breakpoints: the gutter is the line numbers alone.
    QCOMPARE(p.view()->editor()->markerColumnWidth(), 0);
}

void TestDefinitionView::savingReloadsTheDefinition() {
    Project p(kTinyDefinition);
    p.w.action("actionEditDefinition")->trigger();
    QString text = p.view()->editor()->toPlainText();
    p.view()->editor()->selectAll();
    // Replacing all text through the editor, rather than setPlainText, is an edit, so the view
    // counts as modified.
    p.view()->editor()->insertPlainText(text.replace("\"TINY\"", "\"TINY2\""));
    QVERIFY(p.view()->isModified());
    QVERIFY(p.view()->save());
    QVERIFY(!p.view()->isModified());
    QCOMPARE(QString::fromUtf8(readTextFile(p.definition)), text);
    QVERIFY(p.console().endsWith("Assembler for TINY2 is ready\n"));
    QCOMPARE(p.w->processorName(), QStringLiteral("TINY2"));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kReady));

    // A save that breaks the definition reports it and stops assembling, as Select VESK would.
    p.view()->editor()->selectAll();
    p.view()->editor()->insertPlainText(QString::fromUtf8(kBrokenDefinition));
    QVERIFY(p.view()->save());
    QVERIFY(p.console().endsWith(kBrokenLog));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kNoDefinition));
    // The action stays enabled after a failed load, so the broken file can still be opened and
    // fixed.
    QVERIFY(p.w.action("actionEditDefinition")->isEnabled());
}

void TestDefinitionView::assemblingReloadsAChangedDefinition_data() {
    QTest::addColumn<bool>("throughInclude");
    QTest::addColumn<bool>("changed");
    QTest::newRow("unchanged") << false << false;
    QTest::newRow("changed") << false << true;
    QTest::newRow("included file unchanged") << true << false;
    QTest::newRow("included file changed") << true << true;
}

// Each row assembles once and clears the console. It may then rewrite the file on disk, which is
// the included base file when throughInclude is set. A second assemble must then reload the
// definition only if the file changed, as the "is ready" message and the NOP byte in the listing
// show.
void TestDefinitionView::assemblingReloadsAChangedDefinition() {
    QFETCH(bool, throughInclude);
    QFETCH(bool, changed);
    QTemporaryDir models;
    const QString base = models.filePath("base.assembler");
    QVERIFY(writeTextFile(base, kTinyDefinition));
    Project p(throughInclude ? "#include \"" + base.toUtf8() + "\"\n" : kTinyDefinition);
    const QString edited = throughInclude ? base : p.definition;
    p.w.action("actionAssemble")->trigger();
    QVERIFY(p.listing().contains(kOldNop));
    p.w.action("actionClearConsole")->trigger();  // clear on every assembling

    if (changed) {
        QVERIFY(writeTextFile(
            edited,
            QByteArray(kTinyDefinition).replace("TINY", "TINY2").replace("00000000", "01010101")));
    }
    p.w.action("actionAssemble")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling was successful"));
    if (changed) {
        QVERIFY2(p.console().startsWith("Assembler for TINY2 is ready\n"), qPrintable(p.console()));
        QCOMPARE(p.w->processorName(), QStringLiteral("TINY2"));
        QVERIFY(p.listing().contains(kNewNop));
    } else {
        QVERIFY2(!p.console().contains("is ready"), qPrintable(p.console()));
        QVERIFY(p.listing().contains(kOldNop));
    }
}

void TestDefinitionView::failedReloadStopsAssembling() {
    Project p(kTinyDefinition);
    p.w.action("actionClearConsole")->trigger();
    QVERIFY(writeTextFile(p.definition, kBrokenDefinition));
    p.w.action("actionAssemble")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling failed"));
    // The console was cleared before, so the whole console equals the broken log.
    QCOMPARE(p.console(), kBrokenLog);
    // No listing is written when the reload fails.
    QVERIFY(!QFile::exists(p.dir.filePath("prog.e")));
    QCOMPARE(p.w->assemblingState(), int(MainWindow::kNoDefinition));
    QCOMPARE(definitionLinks(p.w.console()).values(), (QList<int>{5, 9}));

    // A definition removed since it was loaded cannot be loaded again either.
    QVERIFY(writeTextFile(p.definition, kTinyDefinition));
    QVERIFY(p.w->loadDefinitionFile(p.definition));
    QVERIFY(QFile::remove(p.definition));
    // The definition file no longer exists, so the reload before assembling fails and the exit is
    // cancelled.
    p.w.action("actionAssembleAndExit")->trigger();
    QCOMPARE(p.w.status()->text(), QStringLiteral("Assembling failed, Exit is canceled"));
    QVERIFY(p.console().contains("Error: .vsk/.assembler file not found!"));
    QVERIFY(p.w->isVisible());
}

void TestDefinitionView::unsavedViewEditsGoWithAssembling() {
    Project p(kTinyDefinition);
    p.w.action("actionEditDefinition")->trigger();
    QTextCursor cursor = p.view()->editor()->document()->find("00000000");
    cursor.insertText("01010101");
    // Assembling saves the view first, so the listing uses the edited opcode.
    p.w.action("actionAssemble")->trigger();  // automatic saving is on by default
    QVERIFY(!p.view()->isModified());
    QVERIFY(readTextFile(p.definition).contains("01010101"));
    QVERIFY(p.listing().contains(kNewNop));

    // Without automatic saving the file on disk is what counts.
    p.w.action("actionSaveOnAssembling")->trigger();
    cursor = p.view()->editor()->document()->find("01010101");
    cursor.insertText("00000000");
    p.w.action("actionAssemble")->trigger();
    QVERIFY(p.view()->isModified());
    // The unsaved edit back to 00000000 is ignored, and the listing still holds the byte from
    // disk.
    QVERIFY(p.listing().contains(kNewNop));
}

void TestDefinitionView::unsavedViewEditsAreAskedAboutOnClose() {
    Project p(kTinyDefinition);
    p.w.action("actionEditDefinition")->trigger();
    p.view()->editor()->appendPlainText("// note");
    const QString question = "The definition\n" + QFileInfo(p.definition).absoluteFilePath() +
                             "\nhas been changed.\n\nDo you want to save your changes?";

    // Cancel keeps both windows open.
    QVERIFY(!p.w->close());
    QCOMPARE(p.w.dialogs->shown.last().text, question);
    QVERIFY(p.w->isVisible());
    QVERIFY(p.view()->isVisible());

    p.w.dialogs->answers = {QMessageBox::Discard};
    // Discard reverts the view to the text on disk and leaves the file untouched.
    QVERIFY(p.view()->close());
    QVERIFY(!p.view()->isModified());
    QCOMPARE(p.view()->editor()->toPlainText().toUtf8(), kTinyDefinition);
    QCOMPARE(readTextFile(p.definition), kTinyDefinition);

    p.w.action("actionEditDefinition")->trigger();
    p.view()->editor()->appendPlainText("// kept");
    p.w.dialogs->answers = {QMessageBox::Save};
    // Closing the main window asks about the view as well; with Save the edit reaches the file and
    // the view closes too.
    QVERIFY(p.w->close());
    QVERIFY(readTextFile(p.definition).endsWith("// kept"));
    QVERIFY(!p.view()->isVisible());
}

void TestDefinitionView::searchGotoAndZoomWorkOnTheDefinition() {
    Project p(kTinyDefinition);
    p.w.action("actionEditDefinition")->trigger();
    DefinitionView* view = p.view();
    // The view's own actions and those it shares with the main window.
    auto action = [view](const QString& text) {
        for (QAction* candidate : view->findChildren<QAction*>() + view->actions()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    for (const char* text : {"Save", "Find...", "Find Next", "Find Previous", "Replace...",
                             "Goto Line...", "Zoom in", "Zoom out", "Reset text size"}) {
        QVERIFY2(action(text) != nullptr, text);
    }

    // The shared actions work in the window in use.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(view, &activation);
    view->findDialog()->form()->findEdit()->setText("HALT");
    action("Find Next")->trigger();
    QCOMPARE(view->editor()->textCursor().selectedText(), QStringLiteral("HALT"));
    // The search ran in the view only; the main editor's selection stays empty.
    QCOMPARE(p.w.editor()->textCursor().selectedText(), QString());

    const int size = view->editor()->font().pointSize();
    action("Zoom in")->trigger();
    QCOMPARE(view->editor()->font().pointSize(), size + 1);
    QCOMPARE(p.w.editor()->font().pointSize(), size);
    action("Reset text size")->trigger();
    // Resetting sets the text to 10 points, not to the size before zooming.
    QCOMPARE(view->editor()->font().pointSize(), 10);

    // Zooming the main window carries over, so that both windows read alike.
    QApplication::sendEvent(p.w.window.get(), &activation);
    p.w.action("actionIncreaseFont")->trigger();
    // Zooming in the main window is applied to the view as well, so both end at the same size.
    QCOMPARE(view->editor()->font().pointSize(), p.w.editor()->font().pointSize());
}

void TestDefinitionView::sharedActionsFollowTheWindowInUse() {
    Project p(kTinyDefinition);
    p.w.action("actionEditDefinition")->trigger();
    DefinitionView* view = p.view();
    const auto use = [](QWidget* window) {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activation);
    };
    QAction* undo = p.w.action("actionUndo");
    use(view);
    QTextCursor(view->editor()->document()).insertText("// note\n");
    QVERIFY(undo->isEnabled());
    use(p.w.window.get());
    // Undo is enabled only when the active window's editor has something to undo.
    QVERIFY(!undo->isEnabled());  // the program has no edit to undo
    use(view);
    undo->trigger();
    QVERIFY(!view->editor()->toPlainText().startsWith("// note"));

    // Searching reports in the words of the main window, in the window searched.
    view->findDialog()->form()->findEdit()->setText("NOSUCH");
    p.w.action("actionFindNext")->trigger();
    // The main window's Find Next searches the view and reports in the view's own status bar.
    QCOMPARE(view->statusBar()->currentMessage(),
             QStringLiteral("Search wrapped around. Text is not found!"));
    p.w.action("actionGotoLine")->trigger();
    QVERIFY(view->findChild<GotoLineDialog*>()->isVisible());
    QVERIFY(!p.w->gotoLineDialog()->isVisible());
}

void TestDefinitionView::veskHighlighterColoursDefinitions() {
    QTextDocument document;
    document.setPlainText(
        "init {                       // settings\n"
        "    setProcessorName(\"A/*B\");\n"
        "/* a comment\n"
        "   init over lines */ instructions {\n"
        "    \"NOP `rd`\" = 0x1F /*/ int\n"
        "}\n");
    VeskHighlighter highlighter(&document, kVeskHighlighter);
    QCOMPARE(highlighter.loadState(), HighlightRules::kLoaded);
    highlighter.rehighlight();
    // Lines are numbered from 1 here, as in the editor.
    const auto line = [&document](int number) { return document.findBlockByNumber(number - 1); };
    const QTextCharFormat plain;
    const QTextCharFormat block = formatAt(line(1), 0);
    const QTextCharFormat comment = formatAt(line(1), 32);
    const QTextCharFormat builtIn = formatAt(line(2), 4);
    const QTextCharFormat string = formatAt(line(2), 21);
    // Formats sampled at known spots serve as references for block names, comments, built-ins and
    // strings. The assertions compare text classes with each other instead of naming colours.
    QVERIFY(block.fontWeight() == QFont::Bold);
    QVERIFY(comment.fontItalic());
    QVERIFY(builtIn.foreground() != plain.foreground());
    QVERIFY(builtIn.foreground() != block.foreground());
    QVERIFY(string.foreground() != builtIn.foreground());
    QCOMPARE(formatAt(line(2), 23), string);  // "/*" in a string opens no comment

    QCOMPARE(formatAt(line(3), 0), comment);
    QCOMPARE(formatAt(line(3), 11), comment);
    QCOMPARE(formatAt(line(4), 3), comment);  // a block name inside the comment
    QCOMPARE(formatAt(line(4), 22), block);   // after its end
    QCOMPARE(formatAt(line(5), 5), string);
    QVERIFY(formatAt(line(5), 10).foreground() != string.foreground());  // `rd`, an operand call
    QVERIFY(formatAt(line(5), 19).foreground() != plain.foreground());   // a number
    QCOMPARE(formatAt(line(5), 22), comment);                            // "/*/" is a whole comment
    QCOMPARE(formatAt(line(5), 24), comment);
    QVERIFY(formatAt(line(5), 26).fontWeight() == QFont::Bold);  // the keyword after it
    QCOMPARE(formatAt(line(6), 0), plain);
}

void TestDefinitionView::commentSignsInStringsStayString() {
    QTextDocument document;
    document.setPlainText(
        "    print(\"http://x\"); // note\n"
        "    print(\"a /* b\", \"*/\"); error(\"//\")\n"
        "init {\n");
    VeskHighlighter highlighter(&document, kVeskHighlighter);
    highlighter.rehighlight();
    const auto line = [&document](int number) { return document.findBlockByNumber(number - 1); };
    const QTextCharFormat string = formatAt(line(1), 10);
    const QTextCharFormat comment = formatAt(line(1), 26);
    QVERIFY(comment.fontItalic());
    QVERIFY(string.foreground() != comment.foreground());
    for (const int column : {16, 17, 18, 19}) {  // "//x" and the closing quote
        QCOMPARE(formatAt(line(1), column), string);
    }
    QCOMPARE(formatAt(line(1), 20), QTextCharFormat());  // ");" after the string
    for (const int column : {13, 14, 21, 22, 34, 35, 36}) {
        QCOMPARE(formatAt(line(2), column), string);
    }
    QCOMPARE(formatAt(line(2), 37), QTextCharFormat());
    QVERIFY(formatAt(line(3), 0).fontWeight() == QFont::Bold);  // no comment left open
}

// Runs every private slot, including each data row of the two _data tests.
QTEST_MAIN(TestDefinitionView)
#include "tst_definitionview.moc"
