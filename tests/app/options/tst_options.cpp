/*
 * Tests the options file, the main window that reads and writes it, and the options dialog.
 * OptionsStorage is opened on a folder and reads assembler.ini there, and it returns defaults for
 * keys that are absent or out of range. MainWindow, built through makeWindow with scripted
 * dialogs, applies those values to its actions, editor and console, and it writes the keys back
 * when it closes. The dialog tests trigger actionOptions, edit its widgets and press Ok or Cancel,
 * then check which values reached the window. Each test makes its own QTemporaryDir, so no ini
 * file is shared between tests.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "options/OptionsDialog.h"
#include "options/OptionsStorage.h"
#include "style/Theme.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// Keys a closing window must write; windowRoundTripsEveryKey checks each one with contains().
// ColorScheme is checked on its own in colourSchemeChangesThePaletteAndIsKept.
const QStringList kAllKeys = {
    "ConsoleVisibility", "AutoShowConsole", "AutoClearConsole", "AutoSaveOnAssembling",
    "TabSize",           "BeepOnWarnings",  "BeepOnErrors",     "MainWindowGeometry",
    "MainWindowState",   "SplitterState",   "HighlighterIndex", "RecentFilesList",
    "FontSize",          "FontName"};

// Expected path of the options file in a folder. defaultsWithoutFile compares it with
// storage.filePath(), so a change to the file name must be made in both places.
QString iniIn(const QTemporaryDir& dir) {
    return dir.filePath("assembler.ini");
}

// The raw pointer is taken before the move, because std::move leaves the local unique_ptr empty.
// Passing nullptr for dialogs skips handing it out, and an empty highlighterFolder is passed
// through unchanged.
std::unique_ptr<MainWindow> makeWindow(const QString& folder, ScriptedDialogs** dialogs = nullptr,
                                       const QString& highlighterFolder = QString()) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    if (dialogs != nullptr) {
        *dialogs = scripted.get();
    }
    return std::make_unique<MainWindow>(folder, false, std::move(scripted), highlighterFolder);
}

// findChild returns nullptr when no child has the name. Callers dereference the result directly,
// so every name used here must exist in the window.
QAction* action(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutFile();
    void outOfRangeValuesReadAsDefaults_data();
    void outOfRangeValuesReadAsDefaults();
    void windowRoundTripsEveryKey();
    void windowWithoutFileStartsWithDefaults();
    void optionsMoveWithTheDefinitionFolder();
    void dialogShowsItsWidgets();
    void dialogEditsValuesOnOkOnly();
    void colourSchemeChangesThePaletteAndIsKept();
};

// The temporary folder starts empty, so no ini exists and every getter must return its default,
// for example 8 for tabSize, 10 for fontSize and -1 for highlighterIndex.
void TestOptions::defaultsWithoutFile() {
    QTemporaryDir dir;
    OptionsStorage storage;
    storage.open(dir.path());
    QCOMPARE(storage.filePath(), iniIn(dir));
    QCOMPARE(storage.consoleVisibility(), true);
    QCOMPARE(storage.autoShowConsole(), 0);
    QCOMPARE(storage.autoClearConsole(), false);
    QCOMPARE(storage.autoSaveOnAssembling(), true);
    QCOMPARE(storage.tabSize(), 8);
    QCOMPARE(storage.fontName(), OptionsStorage::defaultFontName());
    QCOMPARE(storage.beepOnWarnings(), true);
    QCOMPARE(storage.beepOnErrors(), true);
    QVERIFY(storage.mainWindowGeometry().isEmpty());
    QVERIFY(storage.mainWindowState().isEmpty());
    QVERIFY(storage.splitterState().isEmpty());
    QCOMPARE(storage.highlighterIndex(), -1);
    QVERIFY(storage.recentFilesList().isEmpty());
    QCOMPARE(storage.fontSize(), 10);
}

// Columns: the key to write, the text stored for it, and the value the getter must return. The
// font rows show that 5 and 30 are kept while 4, 40 and the non-numeric "big" read as 10; tab
// sizes 0 and -3 read as 8 while 3 is kept; ColorScheme 3 reads as 0 while 2 is kept.
void TestOptions::outOfRangeValuesReadAsDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("font 40") << "FontSize"
                             << "40" << 10;
    QTest::newRow("font 4") << "FontSize"
                            << "4" << 10;
    QTest::newRow("font 5") << "FontSize"
                            << "5" << 5;
    QTest::newRow("font 30") << "FontSize"
                             << "30" << 30;
    QTest::newRow("font text") << "FontSize"
                               << "big" << 10;
    QTest::newRow("tab 0") << "TabSize"
                           << "0" << 8;
    QTest::newRow("tab -3") << "TabSize"
                            << "-3" << 8;
    QTest::newRow("tab 3") << "TabSize"
                           << "3" << 3;
    QTest::newRow("scheme 3") << "ColorScheme"
                              << "3" << 0;
    QTest::newRow("scheme dark") << "ColorScheme"
                                 << "2" << 2;
}

void TestOptions::outOfRangeValuesReadAsDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, read);
    QTemporaryDir dir;
    // [General] is the section QSettings IniFormat uses for keys outside any group, so this
    // one-line file is read as a top-level key.
    QVERIFY(
        writeTextFile(iniIn(dir), "[General]\n" + key.toLatin1() + "=" + stored.toLatin1() + "\n"));
    OptionsStorage storage;
    storage.open(dir.path());
    // Keys other than FontSize and TabSize are read through colorScheme(), so each new data row
    // must use one of the three keys.
    const int value = key == "FontSize"  ? storage.fontSize()
                      : key == "TabSize" ? storage.tabSize()
                                         : storage.colorScheme();
    QCOMPARE(value, read);
}

// Writes a non-default value for each option, checks that each reached its widget or the options
// struct, then changes one value and checks that close writes the window's current state.
void TestOptions::windowRoundTripsEveryKey() {
    QTemporaryDir dir;
    {
        // The block scope destroys this QSettings before the window is built, which flushes the
        // values to disk first.
        QSettings ini(iniIn(dir), QSettings::IniFormat);
        ini.setValue("ConsoleVisibility", false);
        ini.setValue("AutoShowConsole", 2);
        ini.setValue("AutoClearConsole", true);
        ini.setValue("AutoSaveOnAssembling", false);
        ini.setValue("TabSize", 4);
        ini.setValue("BeepOnWarnings", false);
        ini.setValue("BeepOnErrors", false);
        ini.setValue("HighlighterIndex", 3);
        ini.setValue("RecentFilesList", QStringList{"/x/one.a", "/x/two.a"});
        ini.setValue("FontSize", 14);
        ini.setValue("FontName", "DejaVu Sans Mono");
    }
    // The stored highlighter index survives only while the menu has that many files.
    QTemporaryDir highlighters;
    // Three highlighter files are written so that the stored index of 3 is not dropped when the
    // window loads the highlighter menu.
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        QVERIFY(writeHighlighterFile(highlighters.filePath(name), name));
    }
    auto window = makeWindow(dir.path(), nullptr, highlighters.path());
    QCOMPARE(action(*window, "actionViewConsole")->isChecked(), false);
    // The window is never shown, so isVisibleTo(window) is used; it tests visibility relative to
    // the window and not on screen.
    QCOMPARE(window->findChild<QWidget*>("consoleArea")->isVisibleTo(window.get()), false);
    QCOMPARE(action(*window, "actionClearConsole")->isChecked(), true);
    QCOMPARE(action(*window, "actionSaveOnAssembling")->isChecked(), false);
    const auto* editor = window->findChild<CodeEditor*>("GlavniEditor");
    QCOMPARE(editor->tabSize(), 4);
    QCOMPARE(editor->font().pointSize(), 14);
    QCOMPARE(editor->font().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(window->findChild<CompileOutput*>("compileOutput")->font().pointSize(), 14);
    QCOMPARE(window->options().autoShowConsole, 2);
    QCOMPARE(window->options().beepOnWarnings, false);
    QCOMPARE(window->options().beepOnErrors, false);
    QCOMPARE(window->options().highlighterIndex, 3);
    QCOMPARE(window->recentFiles(), (QStringList{"/x/one.a", "/x/two.a"}));
    // The recent-files menu holds one action per stored path, which gives two here.
    QCOMPARE(window->findChild<QMenu*>("menuOpen_recent")->actions().size(), 2);

    // Console visibility flips from false to true, so the written ConsoleVisibility differs from
    // the one read. This shows that the file is written from live state and not copied back.
    action(*window, "actionViewConsole")->trigger();
    // close() returns true only when the close is accepted; the assertions that follow show that
    // the options are written during it.
    QVERIFY(window->close());

    QSettings ini(iniIn(dir), QSettings::IniFormat);
    for (const QString& key : kAllKeys) {
        QVERIFY2(ini.contains(key), qPrintable(key));
    }
    QCOMPARE(ini.value("ConsoleVisibility").toBool(), true);
    QCOMPARE(ini.value("AutoShowConsole").toInt(), 2);
    QCOMPARE(ini.value("AutoClearConsole").toBool(), true);
    QCOMPARE(ini.value("AutoSaveOnAssembling").toBool(), false);
    QCOMPARE(ini.value("TabSize").toInt(), 4);
    QCOMPARE(ini.value("BeepOnWarnings").toBool(), false);
    QCOMPARE(ini.value("BeepOnErrors").toBool(), false);
    QCOMPARE(ini.value("HighlighterIndex").toInt(), 3);
    QCOMPARE(ini.value("RecentFilesList").toStringList(), (QStringList{"/x/one.a", "/x/two.a"}));
    QCOMPARE(ini.value("FontSize").toInt(), 14);
    QCOMPARE(ini.value("FontName").toString(), QStringLiteral("DejaVu Sans Mono"));
    // Geometry and splitter state are opaque byte arrays, so only a non-empty value is required.
    QVERIFY(!ini.value("MainWindowGeometry").toByteArray().isEmpty());
    QVERIFY(!ini.value("SplitterState").toByteArray().isEmpty());
}

// Without an ini file the window shows defaults, and the file first appears when the window
// closes.
void TestOptions::windowWithoutFileStartsWithDefaults() {
    QTemporaryDir dir;
    auto window = makeWindow(dir.path());
    QVERIFY(action(*window, "actionViewConsole")->isChecked());
    QVERIFY(window->findChild<QWidget*>("consoleArea")->isVisibleTo(window.get()));
    QVERIFY(!action(*window, "actionClearConsole")->isChecked());
    QVERIFY(action(*window, "actionSaveOnAssembling")->isChecked());
    QCOMPARE(window->findChild<CodeEditor*>("GlavniEditor")->tabSize(), 8);
    QCOMPARE(window->options().fontSize, 10);
    QCOMPARE(window->options().highlighterIndex, -1);
    QVERIFY(window->options().beepOnWarnings);
    QVERIFY(window->options().beepOnErrors);
    // The window does not create the file when it is built.
    QVERIFY(!QFile::exists(iniIn(dir)));
    QVERIFY(window->close());
    QSettings ini(iniIn(dir), QSettings::IniFormat);
    QCOMPARE(ini.value("TabSize").toInt(), 8);
    QCOMPARE(ini.value("HighlighterIndex").toInt(), -1);
    QCOMPARE(ini.value("FontName").toString(), OptionsStorage::defaultFontName());
}

// Loading a definition file from a second folder moves the options file there. The first file is
// written at the switch with the current AutoClearConsole of true, and the second is only written
// when the window closes.
void TestOptions::optionsMoveWithTheDefinitionFolder() {
    QTemporaryDir first;
    QTemporaryDir second;
    // Both folders are compared in canonical form, the same form that is passed to makeWindow.
    const QString secondFolder = canonical(second.path());
    // The file is not a valid definition, yet the folder still changes, as the next two checks
    // show.
    QVERIFY(writeTextFile(second.filePath("cpu.assembler"), "not a definition\n"));
    auto window = makeWindow(canonical(first.path()));
    action(*window, "actionClearConsole")->trigger();  // on

    window->loadDefinitionFile(second.filePath("cpu.assembler"));
    QCOMPARE(window->definitionFolder(), secondFolder);
    QCOMPARE(window->optionsFilePath(), secondFolder + "/assembler.ini");
    QVERIFY(QFile::exists(iniIn(first)));
    QCOMPARE(QSettings(iniIn(first), QSettings::IniFormat).value("AutoClearConsole").toBool(),
             true);
    // The new file's values are not read; they are overwritten at the next write.
    QVERIFY(!QFile::exists(iniIn(second)));

    // Turning the option off after the switch must reach only the second file; the first keeps
    // true.
    action(*window, "actionClearConsole")->trigger();  // off
    QVERIFY(window->close());
    QCOMPARE(QSettings(iniIn(second), QSettings::IniFormat).value("AutoClearConsole").toBool(),
             false);
    QCOMPARE(QSettings(iniIn(first), QSettings::IniFormat).value("AutoClearConsole").toBool(),
             true);
}

// The dialog is built directly on a default EditorOptions, with no window, to check its titles,
// labels, combo items, spin range, font filter and buttons.
void TestOptions::dialogShowsItsWidgets() {
    EditorOptions options;
    OptionsDialog dialog(options);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    const QList<QPair<const char*, const char*>> titled = {
        {"consoleFieldGroup", "Console"},
        {"assemblyProgramGroup", "Font (Editor and Console)"},
        {"soundGroup", "Sound"},
        {"tabulatorsGroup", "Editor"}};
    for (const auto& [name, title] : titled) {
        auto* group = dialog.findChild<QGroupBox*>(name);
        // The object name is given as the failure message, so a missing group is reported by name
        // before group is dereferenced.
        QVERIFY2(group != nullptr, name);
        QCOMPARE(group->title(), QString::fromLatin1(title));
    }
    const QList<QPair<const char*, const char*>> checks = {
        {"showHide", "View console"},
        {"autoClear", "Clear console on every assembling"},
        {"beepWarnings", "Beep on warnings"},
        {"beepErrors", "Beep on errors"},
        {"autoSave", "Automatically save assembly program on every assembling"}};
    for (const auto& [name, text] : checks) {
        auto* box = dialog.findChild<QCheckBox*>(name);
        QVERIFY2(box != nullptr, name);
        QCOMPARE(box->text(), QString::fromLatin1(text));
    }
    QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(),
             QStringLiteral("Show hidden console automatically"));
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(),
             QStringLiteral("Tabulator size (recomended size is 8 or 10)"));
    auto* autoShow = dialog.findChild<QComboBox*>("autoShow");
    QCOMPARE(autoShow->count(), 3);
    QCOMPARE(autoShow->itemText(0), QStringLiteral("Show when assembling failed"));
    QCOMPARE(autoShow->itemText(1), QStringLiteral("Show on every assembling"));
    QCOMPARE(autoShow->itemText(2), QStringLiteral("Never show automatically"));
    auto* tabSize = dialog.findChild<QSpinBox*>("tabSize");
    // The spin box accepts 2 to 16; the storage's own check is covered separately in
    // outOfRangeValuesReadAsDefaults.
    QCOMPARE(tabSize->minimum(), 2);
    QCOMPARE(tabSize->maximum(), 16);
    auto* fonts = dialog.findChild<QFontComboBox*>("fontSelector");
    QCOMPARE(fonts->fontFilters(), QFontComboBox::FontFilters(QFontComboBox::ScalableFonts |
                                                              QFontComboBox::MonospacedFonts));
    QCOMPARE(fonts->writingSystem(), QFontDatabase::Latin);
    auto* buttons = dialog.findChild<QDialogButtonBox*>("dialogButtonsBox");
    QCOMPARE(buttons->standardButtons(),
             QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

// The test goes on after trigger() and finds the dialog visible, so the action shows it without a
// blocking event loop.
void TestOptions::dialogEditsValuesOnOkOnly() {
    QTemporaryDir dir;
    auto window = makeWindow(dir.path());
    action(*window, "actionOptions")->trigger();
    // The dialog is looked up by type with no name, so the window is expected to own a single
    // OptionsDialog.
    auto* dialog = window->findChild<OptionsDialog*>();
    QVERIFY(dialog->isVisible());
    auto* showHide = dialog->findChild<QCheckBox*>("showHide");
    auto* tabSize = dialog->findChild<QSpinBox*>("tabSize");
    QVERIFY(showHide->isChecked());
    QCOMPARE(tabSize->value(), 8);
    QCOMPARE(dialog->findChild<QComboBox*>("autoShow")->currentIndex(), 0);
    QVERIFY(dialog->findChild<QCheckBox*>("autoSave")->isChecked());

    showHide->setChecked(false);
    tabSize->setValue(4);
    dialog->findChild<QComboBox*>("autoShow")->setCurrentIndex(1);
    dialog->findChild<QCheckBox*>("autoClear")->setChecked(true);
    dialog->findChild<QCheckBox*>("autoSave")->setChecked(false);
    dialog->findChild<QCheckBox*>("beepErrors")->setChecked(false);
    // Ok applies every edit at once; each change is then checked on the window's actions, editor
    // and options.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

    QVERIFY(!dialog->isVisible());
    QVERIFY(!action(*window, "actionViewConsole")->isChecked());
    QVERIFY(!window->findChild<QWidget*>("consoleArea")->isVisibleTo(window.get()));
    QVERIFY(action(*window, "actionClearConsole")->isChecked());
    QVERIFY(!action(*window, "actionSaveOnAssembling")->isChecked());
    QCOMPARE(window->findChild<CodeEditor*>("GlavniEditor")->tabSize(), 4);
    QCOMPARE(window->options().autoShowConsole, 1);
    QCOMPARE(window->options().beepOnErrors, false);

    // The same dialog object is reopened, so the pointers taken earlier stay in use and show the
    // applied tab size of 4.
    action(*window, "actionOptions")->trigger();
    QCOMPARE(tabSize->value(), 4);
    tabSize->setValue(6);
    showHide->setChecked(true);
    // Cancel discards both edits, so the tab size stays 4 and the console stays hidden.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(window->options().tabSize, 4);
    QCOMPARE(window->findChild<CodeEditor*>("GlavniEditor")->tabSize(), 4);
    QVERIFY(!window->options().consoleVisible);
}

void TestOptions::colourSchemeChangesThePaletteAndIsKept() {
    QTemporaryDir dir;
    auto window = makeWindow(dir.path());
    // The starting darkness is recorded because choosing System at the end must restore it.
    const bool startedDark = Theme::isDark(QApplication::palette());
    action(*window, "actionOptions")->trigger();
    auto* dialog = window->findChild<OptionsDialog*>();
    auto* scheme = dialog->findChild<QComboBox*>("colorScheme");
    QCOMPARE(scheme->currentIndex(), 0);
    QCOMPARE(scheme->count(), 3);
    // Dark is index 2, which is the value the file must hold after close.
    scheme->setCurrentIndex(int(Theme::Scheme::Dark));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(Theme::isDark(QApplication::palette()));

    // Fixed black texts would vanish on the dark base.
    auto* console = window->findChild<CompileOutput*>("compileOutput");
    console->appendText(0, "plain\n");
    QTextCursor first(console->document());
    // charFormat() gives the format of the character before the cursor, so moving one step right
    // reads the format of the first appended character.
    first.movePosition(QTextCursor::Right);
    // A lightness above 128 on the 0 to 255 scale means light text, which stays readable on the
    // dark base.
    QVERIFY(first.charFormat().foreground().color().lightness() > 128);
    auto* status = window->findChild<StatusBar*>("statusField");
    status->showMessage("note", StatusBar::Form::Plain, 0);
    // In the dark scheme the label gets the style built with the second argument true, which must
    // differ from the default style for Plain.
    QCOMPARE(status->labelStyle(), StatusBar::styleOf(StatusBar::Form::Plain, true));
    QVERIFY(status->labelStyle() != StatusBar::styleOf(StatusBar::Form::Plain));

    // close() writes ColorScheme, and the window object is still alive, so its options action can
    // be triggered again.
    window->close();
    QCOMPARE(QSettings(iniIn(dir), QSettings::IniFormat).value("ColorScheme").toInt(), 2);

    // The reopened dialog shows the stored scheme 2.
    action(*window, "actionOptions")->trigger();
    QCOMPARE(scheme->currentIndex(), 2);
    scheme->setCurrentIndex(int(Theme::Scheme::System));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // Going back to System restores the darkness recorded at the start.
    QCOMPARE(Theme::isDark(QApplication::palette()), startedDark);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
