/*
 * Builds the main window's widgets, actions, menus and tool bar in code and stores each in a
 * MainWindowUi member for the window to connect. Actions come from the kActions table: setupUi
 * walks it, creates each QAction as a child of the window and writes it through the row's pointer
 * to member. Icons and a second zoom shortcut are added next, then the central layout puts the
 * editor area over the console in a vertical splitter with the status bar beneath. The menus and
 * the tool bar then share those same action objects. setupUi must run before any code reads these
 * members, since all of them are created here.
 */
#include "window/MainWindowUi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "editor/EditorTitleBar.h"
#include "style/AppIcons.h"
#include "window/StatusBar.h"

namespace {

// One row per action; member names the MainWindowUi field that receives it, so a new action needs
// only a field and a row. The strings pass through QString::fromLatin1, so they must be Latin-1
// text.
struct ActionEntry {
    QAction* MainWindowUi::*member;
    const char* objectName;
    const char* text;
    const char* iconText;  // empty: the framework derives it from the text
    const char* toolTip;   // empty: none
    // Empty means no shortcut; the text uses the portable form, such as "Ctrl+Shift+S".
    const char* shortcut;
    // True makes the action a toggle with a checked state.
    bool checkable;
};

// Row order is only creation order; menus and the tool bar set their own order below. A second row
// for the same member would create another action and overwrite the field, leaving the first one
// owned by the window but not referenced.
const ActionEntry kActions[] = {
    {&MainWindowUi::actionExit, "actionExit", "Exit", "", "Close the program!", "", false},
    {&MainWindowUi::actionSave, "actionSave", "Save", "", "", "Ctrl+S", false},
    {&MainWindowUi::actionOpen, "actionOpen", "Open...", "", "", "Ctrl+O", false},
    {&MainWindowUi::actionNew, "actionNew", "New", "", "", "Ctrl+N", false},
    {&MainWindowUi::actionCopy, "actionCopy", "Copy", "", "", "Ctrl+C", false},
    {&MainWindowUi::actionCut, "actionCut", "Cut", "", "", "Ctrl+X", false},
    {&MainWindowUi::actionPaste, "actionPaste", "Paste", "", "", "Ctrl+V", false},
    {&MainWindowUi::actionUndo, "actionUndo", "Undo", "", "", "Ctrl+Z", false},
    {&MainWindowUi::actionRedo, "actionRedo", "Redo", "", "", "Ctrl+Y", false},
    {&MainWindowUi::actionSave_As, "actionSave_As", "Save As...", "", "", "Ctrl+Shift+S", false},
    {&MainWindowUi::actionAssemble, "actionAssemble", "Assemble", "",
     "Assemble the current program", "Ctrl+R", false},
    {&MainWindowUi::actionViewConsole, "actionViewConsole", "View Console", "",
     "Show or Hide Console with assembler messages", "F7", true},
    {&MainWindowUi::actionClearConsole, "actionClearConsole", "Clear Console on Every Assembling",
     "", "Clear Console with messages whenever assembling is started", "F8", true},
    {&MainWindowUi::actionDefault, "actionDefault", "default", "", "", "", false},
    {&MainWindowUi::actionReplace, "actionReplace", "Replace...", "", "Opens Replace dialog",
     "Ctrl+H", false},
    {&MainWindowUi::actionUppercase_code, "actionUppercase_code", "Uppercase", "To Upper",
     "Converts to uppercase all the letters in selection/whole text", "", false},
    {&MainWindowUi::actionClear_Recent_Files, "actionClear_Recent_Files", "Clear Recent Files", "",
     "", "", false},
    {&MainWindowUi::actionLowercase, "actionLowercase", "Lowercase", "To Lower",
     "Converts to lowercase all the letters in selection/whole text", "", false},
    {&MainWindowUi::actionTogglecase, "actionTogglecase", "Togglecase", "Toggle",
     "Toggle case of all the letters in selection/whole text", "", false},
    {&MainWindowUi::actionGotoLine, "actionGotoLine", "Goto Line...", "", "Goto", "Ctrl+G", false},
    {&MainWindowUi::actionSelect_VESK, "actionSelect_VESK", "Select VESK", "", "", "", false},
    {&MainWindowUi::actionFind, "actionFind", "Find...", "", "Opens Find dialog", "Ctrl+F", false},
    {&MainWindowUi::actionFindNext, "actionFindNext", "Find Next", "Find >",
     "Find next occurence of last search pattern", "F3", false},
    {&MainWindowUi::actionFindPrevious, "actionFindPrevious", "Find Previous", "Find <",
     "Find previous occurence of last search pattern", "F2", false},
    {&MainWindowUi::actionMove_line_down, "actionMove_line_down", "Move Line Down", "Down",
     "Move text line (or lines) downwards", "Ctrl+Down", false},
    {&MainWindowUi::actionMove_line_up, "actionMove_line_up", "Move Line Up", "Up",
     "Move text line (or lines) upwards", "Ctrl+Up", false},
    {&MainWindowUi::actionSaveOnAssembling, "actionSaveOnAssembling",
     "Auto-Save Changes on Assembling", "", "Automatically save changes when assembling is started",
     "F9", true},
    {&MainWindowUi::actionOptions, "actionOptions", "Options...", "", "Open options dialog", "",
     false},
    {&MainWindowUi::actionIncreaseFont, "actionIncreaseFont", "Zoom in", "", "Make text larger",
     "Ctrl++", false},
    {&MainWindowUi::actionDecreaseFont, "actionDecreaseFont", "Zoom out", "", "Make text smaller",
     "Ctrl+-", false},
    {&MainWindowUi::actionResetSizeFont, "actionResetSizeFont", "Reset text size", "",
     "Set text size to default (100%)", "Ctrl+0", false},
    {&MainWindowUi::actionAssembleAndExit, "actionAssembleAndExit", "Assemble and Exit", "",
     "Assemble the current program and exit the application", "Ctrl+Shift+R", false},
    {&MainWindowUi::actionAbout, "actionAbout", "About", "", "", "", false},
    {&MainWindowUi::actionToggleBreakpoint, "actionToggleBreakpoint", "Toggle Breakpoint",
     "Breakpoint", "Set or remove a breakpoint on the cursor's line (F9)", "F9", false},
    {&MainWindowUi::actionSwitchBreakpoint, "actionSwitchBreakpoint", "Switch Breakpoint Off/On",
     "", "Switch the breakpoint on the cursor's line off or on", "Ctrl+F9", false},
    {&MainWindowUi::actionEditDefinition, "actionEditDefinition", "Edit Definition", "",
     "Open the processor definition in the definition view", "", false},
};

// Appends the menu to the bar, so the order of calls is the left-to-right order, and names it so
// it can be found by name, as the live setup's View lookup does.
QMenu* addMenu(QMenuBar* bar, const char* objectName, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

}  // namespace

void MainWindowUi::setupUi(QMainWindow* window) {
    window->setObjectName(QStringLiteral("MainWindow"));
    window->setMinimumSize(500, 240);
    window->resize(808, 478);
    window->setWindowIcon(AppIcons::application());

    // Each action is parented to the window, which deletes it with itself.
    for (const ActionEntry& entry : kActions) {
        auto* action = new QAction(window);
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setText(QString::fromLatin1(entry.text));
        // Empty strings are tested by their first character; for example "Find Next" gets "Find >"
        // as its shorter tool bar text.
        if (*entry.iconText != '\0') {
            action->setIconText(QString::fromLatin1(entry.iconText));
        }
        if (*entry.toolTip != '\0') {
            action->setToolTip(QString::fromLatin1(entry.toolTip));
        }
        if (*entry.shortcut != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        }
        action->setCheckable(entry.checkable);
        // Stores the new action in the field the row names, so actionSave and the rest are set
        // once this loop ends.
        this->*entry.member = action;
    }
    actionNew->setIcon(AppIcons::newFile());
    actionOpen->setIcon(AppIcons::open());
    actionSave->setIcon(AppIcons::save(false));
    actionSave_As->setIcon(AppIcons::saveAs(false));
    actionAssemble->setIcon(AppIcons::assemble());
    actionAssembleAndExit->setIcon(AppIcons::assembleAndExit());
    actionMove_line_up->setIcon(AppIcons::moveLine(true));
    actionMove_line_down->setIcon(AppIcons::moveLine(false));
    actionUppercase_code->setIcon(AppIcons::letters(QStringLiteral("AB")));
    actionLowercase->setIcon(AppIcons::letters(QStringLiteral("ab")));
    actionTogglecase->setIcon(AppIcons::letters(QStringLiteral("Aa")));
    actionFindPrevious->setIcon(AppIcons::find(false));
    actionFindNext->setIcon(AppIcons::find(true));
    actionToggleBreakpoint->setIcon(AppIcons::breakpoint());
    // Ctrl+= is the same key as Ctrl++ without Shift on most keyboards.
    actionIncreaseFont->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});

    // Margins of 2 on the left, top and right and 0 at the bottom keep the status bar against the
    // window's lower edge.
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    auto* centralLayout = new QVBoxLayout(centralWidget);
    centralLayout->setContentsMargins(2, 2, 2, 0);
    centralLayout->setSpacing(2);

    splitter = new QSplitter(Qt::Vertical, centralWidget);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Neither the editor area nor the console can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);

    editorArea = new QWidget(splitter);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    auto* editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    editorTitleBar = new EditorTitleBar(editorArea);
    editorTitleBar->setObjectName(QStringLiteral("editorTitleBar"));
    editor = new CodeEditor(editorArea);
    editor->setObjectName(QStringLiteral("GlavniEditor"));
    editorLayout->addWidget(editorTitleBar);
    editorLayout->addWidget(editor);
    // F9 acts on breakpoints only in the editor: the window keeps F9 for automatic saving.
    for (QAction* action : {actionToggleBreakpoint, actionSwitchBreakpoint}) {
        // A widget-with-children context is judged against the widgets an action is added to, so
        // adding both actions to the editor is what lets their keys fire while the editor or its
        // children have focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        editor->addAction(action);
    }

    consoleArea = new QWidget(splitter);
    consoleArea->setObjectName(QStringLiteral("consoleArea"));
    auto* consoleLayout = new QVBoxLayout(consoleArea);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    consoleLayout->setSpacing(0);
    consoleBar = new QWidget(consoleArea);
    consoleBar->setObjectName(QStringLiteral("consoleBar"));
    auto* barLayout = new QHBoxLayout(consoleBar);
    barLayout->setContentsMargins(0, 1, 2, 1);
    // The leading spaces indent the caption from the bar's left edge.
    barLayout->addWidget(new QLabel(QStringLiteral("  Console"), consoleBar));
    barLayout->addStretch(1);
    consoleClearButton = new QPushButton(QStringLiteral("Clear"), consoleBar);
    consoleClearButton->setObjectName(QStringLiteral("consoleClearButton"));
    consoleClearButton->setToolTip(QStringLiteral("Clear Console"));
    consoleHideButton = new QPushButton(QStringLiteral("Hide"), consoleBar);
    consoleHideButton->setObjectName(QStringLiteral("consoleHideButton"));
    consoleHideButton->setToolTip(QStringLiteral("Hide Console"));
    for (QPushButton* button : {consoleClearButton, consoleHideButton}) {
        button->setFlat(true);
        // Clicking Clear or Hide leaves keyboard focus in the editor.
        button->setFocusPolicy(Qt::NoFocus);
        barLayout->addWidget(button);
    }
    compileOutput = new CompileOutput(consoleArea);
    compileOutput->setObjectName(QStringLiteral("compileOutput"));
    consoleLayout->addWidget(consoleBar);
    consoleLayout->addWidget(compileOutput);

    splitter->addWidget(editorArea);
    splitter->addWidget(consoleArea);
    // Spare height is shared 3 to 1: with 400 extra pixels the editor area gets 300 and the
    // console 100.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    statusField = new StatusBar(centralWidget);
    statusField->setObjectName(QStringLiteral("statusField"));
    // The splitter takes all remaining height; the status bar keeps its own size.
    centralLayout->addWidget(splitter, 1);
    centralLayout->addWidget(statusField);
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    window->setMenuBar(menuBar);
    // "&" gives each menu its Alt mnemonic; it is not shown.
    menuFile = addMenu(menuBar, "menuFile", QStringLiteral("  &File  "));
    menuEdit = addMenu(menuBar, "menuEdit", QStringLiteral("  &Edit  "));
    menuSearch = addMenu(menuBar, "menuSearch", QStringLiteral("&Search"));
    menuAssembler = addMenu(menuBar, "menuAssembler", QStringLiteral("&Assembler"));
    menuSyntax_highlighting =
        addMenu(menuBar, "menuSyntax_highlighting", QStringLiteral("S&yntax Highlighting..."));
    // The menu held in menuWindow is titled Options; it holds the console and saving toggles and
    // the options dialog, and the live View menu is placed before it.
    menuWindow = addMenu(menuBar, "menuWindow", QStringLiteral("&Options"));
    menuHelp = addMenu(menuBar, "menuHelp", QStringLiteral("&Help"));

    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    // The recent-files submenu is created empty here.
    menuOpen_recent = menuFile->addMenu(QStringLiteral("Open &Recent..."));
    menuOpen_recent->setObjectName(QStringLiteral("menuOpen_recent"));
    menuFile->addAction(actionClear_Recent_Files);
    menuFile->addSeparator();
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSave_As);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);

    menuEdit->addAction(actionUndo);
    menuEdit->addAction(actionRedo);
    menuEdit->addSeparator();
    menuEdit->addAction(actionCut);
    menuEdit->addAction(actionCopy);
    menuEdit->addAction(actionPaste);
    menuEdit->addSeparator();
    menuEdit->addAction(actionMove_line_up);
    menuEdit->addAction(actionMove_line_down);
    menuEdit->addSeparator();
    menuEdit->addAction(actionUppercase_code);
    menuEdit->addAction(actionLowercase);
    menuEdit->addAction(actionTogglecase);
    menuEdit->addSeparator();
    menuEdit->addAction(actionIncreaseFont);
    menuEdit->addAction(actionDecreaseFont);
    menuEdit->addAction(actionResetSizeFont);

    menuSearch->addAction(actionFind);
    menuSearch->addAction(actionFindNext);
    menuSearch->addAction(actionFindPrevious);
    menuSearch->addAction(actionReplace);
    menuSearch->addSeparator();
    menuSearch->addAction(actionGotoLine);

    menuAssembler->addAction(actionAssemble);
    menuAssembler->addAction(actionAssembleAndExit);
    menuAssembler->addSeparator();
    menuAssembler->addAction(actionToggleBreakpoint);
    menuAssembler->addAction(actionSwitchBreakpoint);
    menuAssembler->addSeparator();
    menuAssembler->addAction(actionSelect_VESK);
    menuAssembler->addAction(actionEditDefinition);

    menuWindow->addAction(actionViewConsole);
    menuWindow->addAction(actionClearConsole);
    menuWindow->addAction(actionSaveOnAssembling);
    menuWindow->addSeparator();
    menuWindow->addAction(actionOptions);

    menuHelp->addAction(actionAbout);

    // The title is the name the main window's context menu lists for showing or hiding the tool
    // bar.
    mainToolBar = new QToolBar(QStringLiteral("Show/Hide Toolbar"), window);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    // The tool bar reuses the menus' action objects, so enabled state, checked state and shortcuts
    // stay shared between both.
    mainToolBar->addAction(actionNew);
    mainToolBar->addAction(actionOpen);
    mainToolBar->addAction(actionSave);
    mainToolBar->addAction(actionSave_As);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionMove_line_up);
    mainToolBar->addAction(actionMove_line_down);
    mainToolBar->addAction(actionUppercase_code);
    mainToolBar->addAction(actionLowercase);
    mainToolBar->addAction(actionTogglecase);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionFindPrevious);
    mainToolBar->addAction(actionFindNext);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionToggleBreakpoint);
    mainToolBar->addAction(actionAssemble);
    mainToolBar->addAction(actionAssembleAndExit);
}
