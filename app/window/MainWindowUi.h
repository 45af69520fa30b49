/*
 * Declares the pointer table for the main window's widgets, menus, toolbar and actions, with
 * setupUi taking the QMainWindow they belong to. Other code reaches a widget through these members
 * or by its object name, as the timing benchmarks do with findChild.
 */
#pragma once

#include <QString>

class CodeEditor;
class CompileOutput;
class EditorTitleBar;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;
class StatusBar;

// The main window's form: widgets, menus and actions with the object names, texts, tool tips
// and shortcuts that the rest of the suite and the tests look them up by.
struct MainWindowUi {
    QWidget* centralWidget = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* editorArea = nullptr;
    EditorTitleBar* editorTitleBar = nullptr;
    CodeEditor* editor = nullptr;  // GlavniEditor
    QWidget* consoleArea = nullptr;
    QWidget* consoleBar = nullptr;
    QPushButton* consoleClearButton = nullptr;
    QPushButton* consoleHideButton = nullptr;
    // The benchmarks find this widget with findChild under the object name compileOutput, so
    // renaming that object breaks their lookup.
    CompileOutput* compileOutput = nullptr;
    StatusBar* statusField = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuOpen_recent = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuSearch = nullptr;
    QMenu* menuAssembler = nullptr;
    QMenu* menuSyntax_highlighting = nullptr;
    QMenu* menuWindow = nullptr;
    QMenu* menuHelp = nullptr;
    QToolBar* mainToolBar = nullptr;

    QAction* actionExit = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionNew = nullptr;
    QAction* actionCopy = nullptr;
    QAction* actionCut = nullptr;
    QAction* actionPaste = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionSave_As = nullptr;
    // The editor timing benchmark finds and triggers this action by the object name
    // actionAssemble.
    QAction* actionAssemble = nullptr;
    QAction* actionViewConsole = nullptr;
    QAction* actionClearConsole = nullptr;
    QAction* actionDefault = nullptr;
    QAction* actionReplace = nullptr;
    QAction* actionUppercase_code = nullptr;
    QAction* actionClear_Recent_Files = nullptr;
    QAction* actionLowercase = nullptr;
    QAction* actionTogglecase = nullptr;
    QAction* actionGotoLine = nullptr;
    QAction* actionSelect_VESK = nullptr;
    QAction* actionFind = nullptr;
    QAction* actionFindNext = nullptr;
    QAction* actionFindPrevious = nullptr;
    QAction* actionMove_line_down = nullptr;
    QAction* actionMove_line_up = nullptr;
    QAction* actionSaveOnAssembling = nullptr;
    QAction* actionOptions = nullptr;
    QAction* actionIncreaseFont = nullptr;
    QAction* actionDecreaseFont = nullptr;
    QAction* actionResetSizeFont = nullptr;
    QAction* actionAssembleAndExit = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionToggleBreakpoint = nullptr;
    QAction* actionSwitchBreakpoint = nullptr;
    QAction* actionEditDefinition = nullptr;

    // Every member starts as nullptr, and the struct has no destructor, so it never deletes what
    // its members point to.
    void setupUi(QMainWindow* window);
};
