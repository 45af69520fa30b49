/*
 * Tests syntax highlighting from XML language files and the main window's highlighter menu. The
 * first half builds AssemblerHighlighter straight on a QTextDocument and checks how patterns
 * become regular expressions, how styles become formats, which files are unusable, rule order,
 * empty matches and colouring in slices of blocks. The second half builds a MainWindow with
 * scripted dialogs and a given highlighter folder. It checks how the menu is filled, how the
 * stored HighlighterIndex is restored and saved, and which warnings and status texts appear. It
 * also checks how loading a processor definition chooses a highlighter that overrides the menu. In
 * that case the index is -2, 0 means "No highlighting", and -1 means nothing was chosen.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "TestSupport.h"
#include "editor/CodeEditor.h"
#include "highlight/AssemblerHighlighter.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// Wraps the given highlight elements in a language root whose name attribute is name. Callers pass
// the inner XML only.
QByteArray languageFile(const QByteArray& highlights, const QByteArray& name = "Test") {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE language>\n<language name=\"" + name + "\">\n" +
           highlights + "</language>\n";
}

// Which columns of a line carry the given colour, as a string of '#' and '.'.
QString colouredColumns(const QTextBlock& block, const QColor& color) {
    // A column counts as coloured only when its format sets a foreground brush of exactly this
    // colour, so default text never matches. For example, ".###" marks columns 1 to 3.
    QString marks;
    for (int column = 0; column < block.text().length(); ++column) {
        const QTextCharFormat format = formatAt(block, column);
        marks +=
            format.foreground().color() == color && format.hasProperty(QTextFormat::ForegroundBrush)
                ? QLatin1Char('#')
                : QLatin1Char('.');
    }
    return marks;
}

// Test handle that owns the window and keeps a plain pointer to the scripted dialogs it was given,
// so the test can read the messages the window showed. The menu and status bar are found by object
// name.
struct Window {
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs* dialogs = nullptr;

    MainWindow* operator->() const { return window.get(); }
    QMenu* menu() const { return window->findChild<QMenu*>("menuSyntax_highlighting"); }
    StatusBar* status() const { return window->findChild<StatusBar*>("statusField"); }
    QStringList entries() const {
        QStringList texts;
        for (const QAction* action : menu()->actions()) {
            texts << action->text();
        }
        return texts;
    }
    QString checkedEntry() const {
        for (const QAction* action : menu()->actions()) {
            if (action->isChecked()) {
                return action->text();
            }
        }
        return QString();
    }
    // Returns nullptr when no menu action has this text.
    QAction* entry(const QString& text) const {
        for (QAction* action : menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
};

Window makeWindow(const QString& startFolder, const QString& highlighterFolder) {
    // The dialogs pointer is taken before the unique_ptr moves into the window. After the move,
    // scripted is empty.
    auto scripted = std::make_unique<ScriptedDialogs>();
    Window result;
    result.dialogs = scripted.get();
    result.window =
        std::make_unique<MainWindow>(startFolder, false, std::move(scripted), highlighterFolder);
    return result;
}

}  // namespace

class TestHighlighter : public QObject {
    Q_OBJECT
private slots:
    void expressionsAreBuiltFromPatterns_data();
    void expressionsAreBuiltFromPatterns();
    void styleSetsTheFormat();
    void unusableFilesColourNothing_data();
    void unusableFilesColourNothing();
    void laterRulesOverwriteEarlierOnes();
    void emptyMatchesDoNotHang();
    void largeTextIsColouredInSlices();
    void shippedFilesLoadAndColour_data();
    void shippedFilesLoadAndColour();

    void missingFolderHidesTheMenu();
    void folderWithoutFilesDisablesTheMenu();
    void menuListsUsableFilesAndWarnsAboutOthers();
    void restoredIndexChoosesTheEntry_data();
    void restoredIndexChoosesTheEntry();
    void menuChoiceSwitchesTheHighlighter();
    void fileThatFailsWhenChosenTurnsHighlightingOff();
    void definitionBringsItsOwnHighlighter();
    void definitionWithoutHighlighterReturnsToTheMenu();
    void definitionHighlighterWithoutMenuKeepsIndex();
    void includingDefinitionFindsTheHighlighterBesideTheIncludedFile();
    void definitionWithoutItsFileTakesTheShippedOneOfItsName();
    void disabledMenuSaysWhy();
    void shippedToyHighlighterColoursTheSimpleExample();
};

void TestHighlighter::expressionsAreBuiltFromPatterns_data() {
    QTest::addColumn<QByteArray>("patterns");
    QTest::addColumn<QStringList>("expressions");
    QTest::addColumn<bool>("insensitive");

    // A csv list turns into alternatives that each start with \b. Only the last one gets a closing
    // \b, so "ADD;SUB;MUL" gives \bADD|\bSUB|\bMUL\b.
    QTest::newRow("csv with the default delimiter")
        << QByteArray("<patterns type=\"csv\">ADD;SUB;MUL</patterns>")
        << QStringList{"\\bADD|\\bSUB|\\bMUL\\b"} << false;
    QTest::newRow("csv with a comma")
        << QByteArray("<patterns type=\"csv\" delimiter=\",\">R0,R1</patterns>")
        << QStringList{"\\bR0|\\bR1\\b"} << false;
    // An empty delimiter attribute falls back to the semicolon, just like a missing one.
    QTest::newRow("csv with an empty delimiter uses the semicolon")
        << QByteArray("<patterns type=\"csv\" delimiter=\"\">A;B</patterns>")
        << QStringList{"\\bA|\\bB\\b"} << false;
    // Words are not trimmed: the blanks on each side of ";" end up inside the expression.
    QTest::newRow("csv keeps blanks around delimiters")
        << QByteArray("<patterns type=\"csv\">A ; B</patterns>") << QStringList{"\\bA |\\b B\\b"}
        << false;
    QTest::newRow("csv with a longer delimiter")
        << QByteArray("<patterns type=\"csv\" delimiter=\"::\">X::Y</patterns>")
        << QStringList{"\\bX|\\bY\\b"} << false;
    QTest::newRow("regexp is taken as written")
        << QByteArray("<patterns type=\"regexp\">;.*$</patterns>") << QStringList{";.*$"} << false;
    QTest::newRow("case insensitive")
        << QByteArray("<patterns type=\"csv\" case=\"insensitive\">nop</patterns>")
        << QStringList{"\\bnop\\b"} << true;
    // Only the exact lower-case value "insensitive" switches case off; "INSENSITIVE" keeps the
    // expression case-sensitive.
    QTest::newRow("other case values are sensitive")
        << QByteArray("<patterns type=\"csv\" case=\"INSENSITIVE\">nop</patterns>")
        << QStringList{"\\bnop\\b"} << false;
    // A patterns element with an unknown type or no type adds no rule, and the file still loads.
    QTest::newRow("unknown type and missing type give no rule")
        << QByteArray("<patterns type=\"words\">A;B</patterns><patterns>C</patterns>")
        << QStringList{} << false;
    // Elements other than patterns are skipped, and rules keep the order of their patterns in the
    // file.
    QTest::newRow("several patterns keep their order")
        << QByteArray(
               "<patterns type=\"regexp\">[0-9]+</patterns><other>x</other>"
               "<patterns type=\"csv\">ORG</patterns>")
        << QStringList{"[0-9]+", "\\bORG\\b"} << false;
}

void TestHighlighter::expressionsAreBuiltFromPatterns() {
    QFETCH(QByteArray, patterns);
    QFETCH(QStringList, expressions);
    QFETCH(bool, insensitive);
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    QVERIFY(writeTextFile(path, languageFile("<highlight>" + patterns + "</highlight>\n")));
    QTextDocument document;
    const AssemblerHighlighter highlighter(&document, path);
    // Every row must load. The state check keeps an empty rule list from passing as a silent load
    // failure.
    QCOMPARE(highlighter.loadState(), AssemblerHighlighter::kLoaded);
    QStringList built;
    for (const AssemblerHighlighter::Rule& rule : highlighter.rules()) {
        built << rule.expression.pattern();
        QCOMPARE(rule.expression.caseSensitivity(),
                 insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    QCOMPARE(built, expressions);
}

void TestHighlighter::styleSetsTheFormat() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    QVERIFY(writeTextFile(
        path,
        languageFile("<highlight><patterns type=\"csv\">A</patterns>"
                     "<style color=\"#ff0000\" italic=\"yes\" bold=\"yes\" underline=\"yes\"/>"
                     "<patterns type=\"csv\">B</patterns></highlight>\n"
                     "<highlight><style color=\"green\" bold=\"YES\" italic=\"no\"/>"
                     "<style color=\"navy\" underline=\"1\"/>"
                     "<patterns type=\"csv\">C</patterns></highlight>\n")));
    QTextDocument document;
    const AssemblerHighlighter highlighter(&document, path);
    QCOMPARE(highlighter.rules().size(), 3);
    // Both patterns of the first element get its style, also the one read before it.
    for (int i : {0, 1}) {
        const QTextCharFormat format = highlighter.rules().at(i).format;
        QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
        QVERIFY(format.fontItalic());
        // Weight 75 is Qt's bold and 50 is its normal weight.
        QCOMPARE(format.fontWeight(), 75);
        QCOMPARE(format.underlineStyle(), QTextCharFormat::SingleUnderline);
    }
    // The last style wins whole; values other than "yes" switch a property off.
    const QTextCharFormat last = highlighter.rules().at(2).format;
    QCOMPARE(last.foreground().color(), QColor("navy"));
    QVERIFY(!last.fontItalic());
    QCOMPARE(last.fontWeight(), 50);
    QCOMPARE(last.underlineStyle(), QTextCharFormat::NoUnderline);
}

void TestHighlighter::unusableFilesColourNothing_data() {
    QTest::addColumn<QByteArray>("content");  // empty: the file does not exist
    QTest::addColumn<int>("state");

    QTest::newRow("missing file") << QByteArray() << int(AssemblerHighlighter::kUnusable);
    QTest::newRow("not well-formed") << QByteArray("<language name=\"X\"><highlight></language>")
                                     << int(AssemblerHighlighter::kUnusable);
    QTest::newRow("valid XML with another root")
        << QByteArray(
               "<?xml version=\"1.0\"?><syntax name=\"X\"><highlight><style "
               "color=\"red\"/><patterns type=\"csv\">NOP</patterns></highlight></syntax>")
        << int(AssemblerHighlighter::kUnusable);
    // A language root with no highlight elements loads fine but yields no rules.
    QTest::newRow("root without highlights is usable")
        << QByteArray("<language name=\"X\"/>") << int(AssemblerHighlighter::kLoaded);
}

void TestHighlighter::unusableFilesColourNothing() {
    QFETCH(QByteArray, content);
    QFETCH(int, state);
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    if (!content.isEmpty()) {
        QVERIFY(writeTextFile(path, content));
    }
    // The document holds text that a NOP rule would colour. An empty layout formats list after
    // rehighlight proves nothing was applied.
    QTextDocument document(QStringLiteral("NOP"));
    AssemblerHighlighter highlighter(&document, path);
    highlighter.rehighlight();
    QCOMPARE(int(highlighter.loadState()), state);
    QVERIFY(highlighter.rules().isEmpty());
    QVERIFY(document.firstBlock().layout()->formats().isEmpty());

    // An empty path is its own state, kNoFile, distinct from a file that could not be used.
    AssemblerHighlighter none(&document, QString());
    QCOMPARE(none.loadState(), AssemblerHighlighter::kNoFile);
}

void TestHighlighter::laterRulesOverwriteEarlierOnes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    QVERIFY(writeTextFile(path, languageFile("<highlight><style color=\"#0000ff\"/>"
                                             "<patterns type=\"csv\">NOP;ADD</patterns>"
                                             "<patterns type=\"regexp\">^[A-Z]+</patterns>"
                                             "</highlight>\n"
                                             "<highlight><style color=\"#008000\"/>"
                                             "<patterns type=\"regexp\">;.*$</patterns>"
                                             "</highlight>\n")));
    // First line, "LOOP NOP ; NOP here": LOOP (0-3) is blue from ^[A-Z]+ and NOP (5-7) from the
    // csv. The green comment rule comes later and covers 9 to 18, so it overwrites the second NOP
    // at 11-13.
    QTextDocument document(QStringLiteral("LOOP NOP ; NOP here\n ADD R1\n NOPE ADDX"));
    AssemblerHighlighter highlighter(&document, path);
    highlighter.rehighlight();
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    const QTextBlock first = document.firstBlock();
    QCOMPARE(colouredColumns(first, blue), QStringLiteral("####.###..........."));
    QCOMPARE(colouredColumns(first, green), QStringLiteral(".........##########"));
    // ^ belongs to the start of the line only, not to every position searched from.
    QCOMPARE(colouredColumns(first.next(), blue), QStringLiteral(".###..."));
    // Only the last word of a csv list carries the closing word boundary.
    QCOMPARE(colouredColumns(first.next().next(), blue), QStringLiteral(".###......"));
}

void TestHighlighter::largeTextIsColouredInSlices() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    QVERIFY(writeTextFile(path, languageFile("<highlight><style color=\"#0000ff\"/>"
                                             "<patterns type=\"csv\">NOP</patterns>"
                                             "</highlight>\n")));
    // Three full slices plus ten lines force a fourth slice, so the last block is reached only
    // after several rounds of the event loop.
    const int lines = 3 * AssemblerHighlighter::kBlocksPerSlice + 10;
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        text << QStringLiteral(" NOP");
    }
    QTextDocument document(text.join(QLatin1Char('\n')));
    AssemblerHighlighter highlighter(&document, path);
    const QColor blue(0, 0, 255);
    const QTextBlock last = document.lastBlock();
    // The first pass colours the first slice only; the others follow from the event loop.
    QTRY_COMPARE(colouredColumns(document.firstBlock(), blue), QStringLiteral(".###"));
    QTRY_COMPARE(colouredColumns(last, blue), QStringLiteral(".###"));
    // Checks the blocks on both sides of each slice boundary, so no block is skipped or left
    // uncoloured between slices.
    for (const int line :
         {AssemblerHighlighter::kBlocksPerSlice - 1, AssemblerHighlighter::kBlocksPerSlice,
          2 * AssemblerHighlighter::kBlocksPerSlice}) {
        QCOMPARE(colouredColumns(document.findBlockByNumber(line), blue), QStringLiteral(".###"));
    }
    // Replacing the text starts the slices again.
    highlighter.colourInSlices();
    document.setPlainText(text.join(QLatin1Char('\n')));
    QCOMPARE(colouredColumns(document.lastBlock(), blue), QStringLiteral("...."));
    QTRY_COMPARE(colouredColumns(document.lastBlock(), blue), QStringLiteral(".###"));
}

void TestHighlighter::emptyMatchesDoNotHang() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.xml");
    QVERIFY(writeTextFile(path, languageFile("<highlight><style color=\"#ff0000\"/>"
                                             "<patterns type=\"regexp\">A*</patterns>"
                                             "<patterns type=\"regexp\">^</patterns>"
                                             "<patterns type=\"regexp\">\\b</patterns>"
                                             "<patterns type=\"regexp\">x?$</patterns>"
                                             "</highlight>\n")));
    // Every pattern can match empty. On "bAAb A" only the A runs get red (columns 1-2 and 5). On
    // "zx" only the x before the end does, and the empty middle line must not hang the loop.
    QTextDocument document(QStringLiteral("bAAb A\n\nzx"));
    AssemblerHighlighter highlighter(&document, path);
    highlighter.rehighlight();  // would never return if an empty match stood still
    const QColor red(255, 0, 0);
    QCOMPARE(colouredColumns(document.firstBlock(), red), QStringLiteral(".##..#"));
    QCOMPARE(colouredColumns(document.lastBlock(), red), QStringLiteral(".#"));
}

void TestHighlighter::shippedFilesLoadAndColour_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("commentColumn");
    QTest::addColumn<int>("mnemonicColumn");

    // These paths come from macros defined outside this file. The two toy rows load the menu
    // folder's copy and the model's own copy of the same highlighter.
    const QString source = QStringLiteral(VALTORIS_SOURCE_DIR);
    // In "start:  org 0x100   ; begin" the mnemonic org starts at column 8 and the comment at
    // column 20.
    QTest::newRow("generic") << source + "/syntax-highlighters/generic.xml"
                             << "start:  org 0x100   ; begin" << 20 << 8;
    QTest::newRow("toy in the menu folder")
        << QStringLiteral(VALTORIS_HIGHLIGHTERS_DIR "/toy.xml") << "LOOP NOP ; idle" << 9 << 5;
    QTest::newRow("toy beside its definition") << source + "/models/toy/toy.xml"
                                               << "LOOP NOP ; idle" << 9 << 5;
}

void TestHighlighter::shippedFilesLoadAndColour() {
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(int, commentColumn);
    QFETCH(int, mnemonicColumn);
    QTextDocument document(line);
    AssemblerHighlighter highlighter(&document, path);
    QCOMPARE(highlighter.loadState(), AssemblerHighlighter::kLoaded);
    highlighter.rehighlight();
    const QTextBlock block = document.firstBlock();
    const QTextCharFormat label = formatAt(block, 0);
    const QTextCharFormat mnemonic = formatAt(block, mnemonicColumn);
    const QTextCharFormat comment = formatAt(block, commentColumn);
    const QTextCharFormat commentEnd = formatAt(block, line.length() - 1);
    // Label, mnemonic and comment must all be coloured. The mnemonic must differ from the other
    // two, and the comment must keep one colour to its last character.
    for (const QTextCharFormat& format : {label, mnemonic, comment}) {
        QVERIFY(format.hasProperty(QTextFormat::ForegroundBrush));
    }
    QVERIFY(label.foreground() != mnemonic.foreground());
    QVERIFY(comment.foreground() != mnemonic.foreground());
    QCOMPARE(commentEnd.foreground(), comment.foreground());
    // The blank before the mnemonic stays uncoloured, so the mnemonic rule does not spread into
    // whitespace.
    QVERIFY(!formatAt(block, mnemonicColumn - 1).hasProperty(QTextFormat::ForegroundBrush));
}

void TestHighlighter::missingFolderHidesTheMenu() {
    QTemporaryDir start;
    {
        QSettings ini(start.filePath("assembler.ini"), QSettings::IniFormat);
        // Stores index 1 ahead of time to show that a missing folder ignores it: the menu is
        // hidden, the index becomes -1 and no dialog is shown.
        ini.setValue("HighlighterIndex", 1);
    }
    const Window w = makeWindow(start.path(), start.filePath("no-such-folder"));
    QVERIFY(!w.menu()->menuAction()->isVisible());
    QCOMPARE(w->options().highlighterIndex, -1);
    QVERIFY(w.dialogs->shown.isEmpty());
}

void TestHighlighter::folderWithoutFilesDisablesTheMenu() {
    QTemporaryDir start;
    QTemporaryDir folder;
    // Only lower-case ".xml" names are highlighter files; a folder named so is not one.
    QVERIFY(writeHighlighterFile(folder.filePath("UPPER.XML"), "Upper"));
    QVERIFY(writeHighlighterFile(folder.filePath("notes.txt"), "Text"));
    QVERIFY(QDir(folder.path()).mkdir("folder.xml"));
    const Window w = makeWindow(start.path(), folder.path());
    QCOMPARE(w.dialogs->texts(), QStringList{"Syntax highlighter files not exist!"});
    QCOMPARE(w.dialogs->shown.first().title, QStringLiteral("Warning!"));
    QVERIFY(w.menu()->menuAction()->isVisible());
    QVERIFY(!w.menu()->isEnabled());
    QCOMPARE(w->options().highlighterIndex, -1);
}

void TestHighlighter::menuListsUsableFilesAndWarnsAboutOthers() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QVERIFY(writeHighlighterFile(folder.filePath("b-alpha.xml"), "Alpha"));
    // Files are read in name order: a-locked, b-alpha, c-broken, d-other-root, e-beta, f-unnamed.
    // Warnings and menu entries follow that order.
    QVERIFY(writeTextFile(folder.filePath("c-broken.xml"), "<language name=\"Broken\">"));
    QVERIFY(writeTextFile(folder.filePath("d-other-root.xml"), "<syntax name=\"Other\"/>"));
    QVERIFY(writeHighlighterFile(folder.filePath("e-beta.xml"), "Beta"));
    QVERIFY(writeTextFile(folder.filePath("f-unnamed.xml"), "<language/>"));
    const QString locked = folder.filePath("a-locked.xml");
    QVERIFY(writeHighlighterFile(locked, "Locked"));
    // Leaving only the owner's write permission makes the file unreadable for a normal user.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // The super-user reads the file all the same; then it is simply listed.
    const bool lockedReadable = QFile(locked).open(QIODevice::ReadOnly);

    const Window w = makeWindow(start.path(), folder.path());
    QStringList warnings;
    if (!lockedReadable) {
        warnings << "Cannot open syntax highlighter XML file!qn\n" +
                        QFileInfo(locked).absoluteFilePath();
    }
    // Malformed XML and a non-language root both produce the invalid-XML warning with the absolute
    // path. Neither file gets a menu entry.
    warnings << "Invalid XML in syntax highlighter file!\n\n" +
                    QFileInfo(folder.filePath("c-broken.xml")).absoluteFilePath()
             << "Invalid XML in syntax highlighter file!\n\n" +
                    QFileInfo(folder.filePath("d-other-root.xml")).absoluteFilePath();
    QCOMPARE(w.dialogs->texts(), warnings);
    QStringList entries{"No highlighting"};
    if (lockedReadable) {
        entries << "Locked";
    }
    // Entries are labelled with the language name. f-unnamed has no name attribute, so its file's
    // base name is used instead.
    entries << "Alpha"
            << "Beta"
            << "f-unnamed";
    QCOMPARE(w.entries(), entries);
    QVERIFY(w.menu()->isEnabled());
    for (const QAction* action : w.menu()->actions()) {
        QVERIFY(action->isCheckable());
        QVERIFY(action->actionGroup() != nullptr && action->actionGroup()->isExclusive());
    }
    // Each action's data holds the absolute path of its file, and "No highlighting" holds an empty
    // string.
    QCOMPARE(w.entry("Beta")->data().toString(),
             QFileInfo(folder.filePath("e-beta.xml")).absoluteFilePath());
    QCOMPARE(w.entry("No highlighting")->data().toString(), QString());
    // The stored index of a fresh folder is -1: "No highlighting".
    QCOMPARE(w.checkedEntry(), QStringLiteral("No highlighting"));
    // The fresh default of -1 resolves to the "No highlighting" entry, and the stored index
    // becomes 0, its position in the menu.
    QCOMPARE(w->options().highlighterIndex, 0);
}

void TestHighlighter::restoredIndexChoosesTheEntry_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("state");

    // Index 0 still creates a highlighter, in the kNoFile state, and reports in the Note style
    // that highlighting is off.
    QTest::newRow("no highlighting")
        << 0 << "No highlighting" << 0 << "Syntax highlighting is turned off"
        << int(AssemblerHighlighter::kNoFile);
    QTest::newRow("first file") << 1 << "Alpha" << 1 << "Syntax highlighting for Alpha is activated"
                                << int(AssemblerHighlighter::kLoaded);
    QTest::newRow("last file") << 2 << "Beta" << 2 << "Syntax highlighting for Beta is activated"
                               << int(AssemblerHighlighter::kLoaded);
    // Out-of-range, -2 and -1 all fall back to "No highlighting" with index 0. They create no
    // highlighter and show no timed status; state -1 marks these rows.
    QTest::newRow("past the last file") << 3 << "No highlighting" << 0 << "" << -1;
    QTest::newRow("definition's own file") << -2 << "No highlighting" << 0 << "" << -1;
    QTest::newRow("default") << -1 << "No highlighting" << 0 << "" << -1;
}

void TestHighlighter::restoredIndexChoosesTheEntry() {
    QFETCH(int, stored);
    QFETCH(QString, checked);
    QFETCH(int, index);
    QFETCH(QString, status);
    QFETCH(int, state);
    QTemporaryDir start;
    QTemporaryDir folder;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeHighlighterFile(folder.filePath("beta.xml"), "Beta"));
    {
        QSettings ini(start.filePath("assembler.ini"), QSettings::IniFormat);
        ini.setValue("HighlighterIndex", stored);
    }
    const Window w = makeWindow(start.path(), folder.path());
    QCOMPARE(w.checkedEntry(), checked);
    QCOMPARE(w->options().highlighterIndex, index);
    // For the rows that create a highlighter, the test checks its state, the status text and that
    // the status uses the Note style.
    if (state < 0) {
        QVERIFY(w->highlighter() == nullptr);
        QVERIFY(!w.status()->timedMessageShown());
    } else {
        QCOMPARE(int(w->highlighter()->loadState()), state);
        QCOMPARE(w.status()->text(), status);
        QCOMPARE(w.status()->labelStyle(), StatusBar::styleOf(StatusBar::Form::Note));
    }
    QVERIFY(w.dialogs->shown.isEmpty());
}

void TestHighlighter::menuChoiceSwitchesTheHighlighter() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeHighlighterFile(folder.filePath("beta.xml"), "Beta"));
    const Window w = makeWindow(start.path(), folder.path());
    auto* editor = w->findChild<CodeEditor*>("GlavniEditor");
    editor->setPlainText(QStringLiteral("  NOP"));

    // Menu positions count "No highlighting" as 0, so Beta, the second file, is index 2. The
    // status text for a menu choice leaves out the name, unlike the one shown at startup.
    w.entry("Beta")->trigger();
    QCOMPARE(w.checkedEntry(), QStringLiteral("Beta"));
    QCOMPARE(w->options().highlighterIndex, 2);
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting is activated"));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kLoaded);
    QTRY_COMPARE(colouredColumns(editor->document()->firstBlock(), QColor(0, 0, 255)),
                 QStringLiteral("..###"));

    w.entry("No highlighting")->trigger();
    QCOMPARE(w->options().highlighterIndex, 0);
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting is turned off"));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kNoFile);
    // Only one highlighter colours the document: the old colours are gone.
    QTRY_COMPARE(colouredColumns(editor->document()->firstBlock(), QColor(0, 0, 255)),
                 QStringLiteral("....."));
    // Turning highlighting off must replace the old highlighter, not add another. The document
    // keeps exactly one QSyntaxHighlighter child and the blue columns go away.
    QCOMPARE(editor->document()->findChildren<QSyntaxHighlighter*>().size(), 1);

    // The index is written to assembler.ini when the window closes.
    QVERIFY(w->close());
    QSettings ini(start.filePath("assembler.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("HighlighterIndex").toInt(), 0);
}

void TestHighlighter::fileThatFailsWhenChosenTurnsHighlightingOff() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeHighlighterFile(folder.filePath("beta.xml"), "Beta"));
    const Window w = makeWindow(start.path(), folder.path());
    w.entry("Alpha")->trigger();
    // Beta is deleted after the menu was built, so its entry still exists but its file now fails
    // to load when chosen.
    QVERIFY(QFile::remove(folder.filePath("beta.xml")));

    w.entry("Beta")->trigger();
    // A file that fails when chosen gives a warning status and falls back to "No highlighting"
    // with index 0. The highlighter stays in the unusable state.
    QCOMPARE(w.status()->text(), QStringLiteral("Unable to read syntax highlighting file!"));
    QCOMPARE(w.status()->labelStyle(), StatusBar::styleOf(StatusBar::Form::Warning));
    QCOMPARE(w.checkedEntry(), QStringLiteral("No highlighting"));
    QCOMPARE(w->options().highlighterIndex, 0);
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kUnusable);
}

void TestHighlighter::definitionBringsItsOwnHighlighter() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QTemporaryDir models;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeTextFile(models.filePath("cpu.assembler"), kTinyDefinition));
    QVERIFY(writeHighlighterFile(models.filePath("cpu.xml"), "CPU"));
    const Window w = makeWindow(start.path(), folder.path());
    w.entry("Alpha")->trigger();

    // A cpu.xml beside cpu.assembler takes over from the menu choice. The status uses the plain
    // style, the menu is disabled, "No highlighting" is checked and the index is -2.
    QVERIFY(w->loadDefinitionFile(models.filePath("cpu.assembler")));
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting activated"));
    QCOMPARE(w.status()->labelStyle(), StatusBar::styleOf(StatusBar::Form::Plain));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kLoaded);
    QVERIFY(!w.menu()->isEnabled());
    QCOMPARE(w.checkedEntry(), QStringLiteral("No highlighting"));
    QCOMPARE(w->options().highlighterIndex, -2);
}

void TestHighlighter::definitionWithoutHighlighterReturnsToTheMenu() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QTemporaryDir models;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeTextFile(models.filePath("cpu.vsk"), kTinyDefinition));
    QVERIFY(writeHighlighterFile(models.filePath("cpu.xml"), "CPU"));
    QVERIFY(writeTextFile(models.filePath("bare.vsk"), kTinyDefinition));
    // cpu.vsk.xml and bare.assembler.xml are not the names tried.
    QVERIFY(writeHighlighterFile(models.filePath("bare.vsk.xml"), "Wrong"));
    const Window w = makeWindow(start.path(), folder.path());

    QVERIFY(w->loadDefinitionFile(models.filePath("cpu.vsk")));
    QCOMPARE(w->options().highlighterIndex, -2);
    QVERIFY(w->loadDefinitionFile(models.filePath("bare.vsk")));
    // Loading a definition without its own highlighter reports a warning, enables the menu again
    // and resets to "No highlighting" with index 0.
    QCOMPARE(w.status()->text(), QStringLiteral("Unable to read syntax highlighting file!"));
    QCOMPARE(w.status()->labelStyle(), StatusBar::styleOf(StatusBar::Form::Warning));
    QVERIFY(w.menu()->isEnabled());
    QCOMPARE(w.checkedEntry(), QStringLiteral("No highlighting"));
    QCOMPARE(w->options().highlighterIndex, 0);
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kUnusable);
}

void TestHighlighter::definitionHighlighterWithoutMenuKeepsIndex() {
    QTemporaryDir start;
    QTemporaryDir models;
    QVERIFY(writeTextFile(models.filePath("cpu.assembler"), kTinyDefinition));
    QVERIFY(writeHighlighterFile(models.filePath("cpu.xml"), "CPU"));
    const Window w = makeWindow(start.path(), start.filePath("no-such-folder"));
    auto* editor = w->findChild<CodeEditor*>("GlavniEditor");
    editor->setPlainText(QStringLiteral("NOP"));

    QVERIFY(w->loadDefinitionFile(models.filePath("cpu.assembler")));
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting activated"));
    // Without a menu folder the definition's highlighter still colours the text, but the index
    // stays -1 instead of becoming -2.
    QCOMPARE(w->options().highlighterIndex, -1);
    QTRY_COMPARE(colouredColumns(editor->document()->firstBlock(), QColor(0, 0, 255)),
                 QStringLiteral("###"));
}

void TestHighlighter::includingDefinitionFindsTheHighlighterBesideTheIncludedFile() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QTemporaryDir models;
    QTemporaryDir programs;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeTextFile(models.filePath("cpu.assembler"), kTinyDefinition));
    QVERIFY(writeHighlighterFile(models.filePath("cpu.xml"), "CPU"));
    // The definition in programs does nothing but include the one in models, so cpu.xml exists
    // only beside the included file.
    const QByteArray include = "#include \"" + models.filePath("cpu.assembler").toUtf8() + "\"\n";
    QVERIFY(writeTextFile(programs.filePath("cpu.assembler"), include));
    const Window w = makeWindow(start.path(), folder.path());

    QVERIFY(w->loadDefinitionFile(programs.filePath("cpu.assembler")));
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting activated"));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kLoaded);
    QCOMPARE(w->options().highlighterIndex, -2);

    // A highlighter beside the including file still comes first.
    QVERIFY(writeTextFile(programs.filePath("cpu.xml"), "not a highlighter"));
    QVERIFY(w->loadDefinitionFile(programs.filePath("cpu.assembler")));
    QCOMPARE(w.status()->text(), QStringLiteral("Unable to read syntax highlighting file!"));
}

void TestHighlighter::definitionWithoutItsFileTakesTheShippedOneOfItsName() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QTemporaryDir models;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeHighlighterFile(folder.filePath("cpu.xml"), "CPU"));
    QVERIFY(writeTextFile(models.filePath("cpu.vsk"), kTinyDefinition));
    QVERIFY(writeTextFile(models.filePath("other.vsk"), kTinyDefinition));
    const Window w = makeWindow(start.path(), folder.path());

    // cpu.vsk has no cpu.xml beside it, so the menu folder's cpu.xml is chosen through the menu.
    // Its entry is checked, the index is its menu position, and the menu stays enabled.
    QVERIFY(w->loadDefinitionFile(models.filePath("cpu.vsk")));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kLoaded);
    QCOMPARE(w.checkedEntry(), QStringLiteral("CPU"));
    QCOMPARE(w->options().highlighterIndex, w.entries().indexOf("CPU"));
    QVERIFY(w.menu()->isEnabled());
    QCOMPARE(w.status()->text(), QStringLiteral("Syntax highlighting for CPU is activated"));

    // No file of the same name: the usual warning and "No highlighting".
    QVERIFY(w->loadDefinitionFile(models.filePath("other.vsk")));
    QCOMPARE(w.status()->text(), QStringLiteral("Unable to read syntax highlighting file!"));
    QCOMPARE(w.checkedEntry(), QStringLiteral("No highlighting"));
    QCOMPARE(w->options().highlighterIndex, 0);
}

void TestHighlighter::disabledMenuSaysWhy() {
    QTemporaryDir start;
    QTemporaryDir folder;
    QTemporaryDir models;
    QVERIFY(writeHighlighterFile(folder.filePath("alpha.xml"), "Alpha"));
    QVERIFY(writeTextFile(models.filePath("cpu.assembler"), kTinyDefinition));
    QVERIFY(writeHighlighterFile(models.filePath("cpu.xml"), "CPU"));
    QVERIFY(writeTextFile(models.filePath("bare.vsk"), kTinyDefinition));
    const Window w = makeWindow(start.path(), folder.path());
    // With no definition loaded, the menu is enabled and gives no reason.
    QVERIFY(w->highlighterMenuReason().isEmpty());

    QVERIFY(w->loadDefinitionFile(models.filePath("cpu.assembler")));
    QVERIFY(!w.menu()->isEnabled());
    // While a definition's highlighter has disabled the menu, the reason names that highlighter's
    // file.
    QVERIFY2(w->highlighterMenuReason().contains("cpu.xml"),
             qPrintable(w->highlighterMenuReason()));
    QVERIFY(w->loadDefinitionFile(models.filePath("bare.vsk")));
    QVERIFY(w.menu()->isEnabled());
    QVERIFY(w->highlighterMenuReason().isEmpty());

    QTemporaryDir empty;
    QVERIFY(writeTextFile(empty.filePath("notes.txt"), "no highlighters here"));
    const Window none = makeWindow(start.path(), empty.path());
    QVERIFY(!none.menu()->isEnabled());
    // When the folder holds no highlighter files, the reason names the folder in native
    // separators.
    QVERIFY2(none->highlighterMenuReason().contains(QDir::toNativeSeparators(empty.path())),
             qPrintable(none->highlighterMenuReason()));
}

void TestHighlighter::shippedToyHighlighterColoursTheSimpleExample() {
    const QString source = QStringLiteral(VALTORIS_SOURCE_DIR);
    // The build puts the model's own file in the menu folder: one that lags behind colours
    // too little.
    const QString menuFolder = QStringLiteral(VALTORIS_HIGHLIGHTERS_DIR);
    // The menu folder's toy.xml must match the model's copy byte for byte.
    QCOMPARE(readTextFile(menuFolder + "/toy.xml"), readTextFile(source + "/models/toy/toy.xml"));
    QTemporaryDir start;
    QTemporaryDir project;
    for (const char* name : {"program.a", "toy.vsk"}) {
        QVERIFY(QFile::copy(source + "/examples/simple/" + name, project.filePath(name)));
    }
    const Window w = makeWindow(start.path(), menuFolder);
    // Opening the example program loads the TOY processor, and with it the highlighter that
    // belongs to the shipped model, so the index becomes -2.
    w->openFileArgument(project.filePath("program.a"));
    QCOMPARE(w->processorName(), QStringLiteral("TOY"));
    QCOMPARE(w->highlighter()->loadState(), AssemblerHighlighter::kLoaded);
    // The example includes the shipped model, whose own colouring stands beside it.
    QCOMPARE(w->options().highlighterIndex, -2);
    auto* editor = w->findChild<CodeEditor*>("GlavniEditor");
    // Block 10 is the example's eleventh line. The test expects HALT there and waits for it to
    // turn bold, since colouring can come later from the event loop.
    const QTextBlock halt = editor->document()->findBlockByNumber(10);
    QVERIFY(halt.text().contains("HALT"));
    const int column = halt.text().indexOf("HALT");
    QTRY_VERIFY(formatAt(halt, column).fontWeight() == QFont::Bold);
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
