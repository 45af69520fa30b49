/*
 * Moves option values between OptionsStorage, the shared EditorOptions struct and the main
 * window's widgets. read() loads each stored value into m_options and pushes it into the checkable
 * actions, the editor, the console area, the window layout and the splitter, then applies font and
 * colour scheme last. write() copies m_options, the live window geometry and state, the splitter
 * and the recent list back into storage and syncs. The three action slots keep m_options in step
 * with the menu checks, and applyAccepted() pushes values again after the dialog has edited
 * m_options in place.
 */
#include "options/OptionsBinding.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QSplitter>

#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "options/OptionsStorage.h"
#include "style/Theme.h"
#include "window/MainWindowUi.h"
#include "window/RecentFilesMenu.h"
#include "window/StatusBar.h"

// Parented to the window, so Qt deletes the binding with it. QAction::triggered fires after a
// checkable action has flipped its check, so each slot reads the new state from isChecked().
OptionsBinding::OptionsBinding(MainWindowUi& ui, QMainWindow* window, EditorOptions& options,
                               OptionsStorage& storage, RecentFilesMenu& recentFiles)
    : QObject(window),
      m_ui(ui),
      m_window(window),
      m_options(options),
      m_storage(storage),
      m_recentFiles(recentFiles) {
    connect(ui.actionViewConsole, &QAction::triggered, this, &OptionsBinding::toggleConsole);
    connect(ui.actionClearConsole, &QAction::triggered, this,
            &OptionsBinding::toggleConsoleClearing);
    connect(ui.actionSaveOnAssembling, &QAction::triggered, this,
            &OptionsBinding::toggleSavingOnAssembling);
}

// Only the geometry result is returned; a missing or unusable main window state or splitter state
// leaves those layouts as they were.
bool OptionsBinding::read() {
    bool restored = false;
    m_options.consoleVisible = m_storage.consoleVisibility();
    m_ui.actionViewConsole->setChecked(m_options.consoleVisible);
    setConsoleVisible(m_options.consoleVisible);
    m_options.autoShowConsole = m_storage.autoShowConsole();
    m_options.autoClearConsole = m_storage.autoClearConsole();
    m_ui.actionClearConsole->setChecked(m_options.autoClearConsole);
    m_options.autoSaveOnAssembling = m_storage.autoSaveOnAssembling();
    m_ui.actionSaveOnAssembling->setChecked(m_options.autoSaveOnAssembling);
    m_options.tabSize = m_storage.tabSize();
    m_ui.editor->setTabSize(m_options.tabSize);
    m_options.beepOnWarnings = m_storage.beepOnWarnings();
    m_options.beepOnErrors = m_storage.beepOnErrors();

    const QByteArray geometry = m_storage.mainWindowGeometry();
    // An empty array is the fallback for a missing key, so a first start skips restoring;
    // restoreGeometry also returns false on data it cannot use, leaving restored false.
    if (!geometry.isEmpty()) {
        restored = m_window->restoreGeometry(geometry);
    }
    const QByteArray state = m_storage.mainWindowState();
    if (!state.isEmpty()) {
        m_window->restoreState(state);
    }
    const QByteArray splitter = m_storage.splitterState();
    if (!splitter.isEmpty()) {
        m_ui.splitter->restoreState(splitter);
    }

    m_options.highlighterIndex = m_storage.highlighterIndex();
    m_recentFiles.setPaths(m_storage.recentFilesList());

    m_options.fontSize = m_storage.fontSize();
    m_options.fontFamily = m_storage.fontName();
    // Font and colour scheme come after the layout is restored and after every value they read is
    // set, so the widgets are repainted once with the final values.
    applyFont();
    m_options.colorScheme = m_storage.colorScheme();
    applyColorScheme();
    return restored;
}

void OptionsBinding::applyColorScheme() {
    // The cast fails when the running application has no widgets, and the theme is then not
    // applied; colorScheme is 0..2 both from storage and from the dialog's index.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Theme::apply(*application, static_cast<Theme::Scheme>(m_options.colorScheme));
    }
    // The console keeps the colours its text was written in; the gutter repaints itself.
    m_ui.editor->viewport()->update();
}

// Layout values are taken from the window and splitter as they are now, not from m_options; sync()
// at the end writes everything to the file at once.
void OptionsBinding::write() {
    m_storage.setConsoleVisibility(m_options.consoleVisible);
    m_storage.setAutoShowConsole(m_options.autoShowConsole);
    m_storage.setAutoClearConsole(m_options.autoClearConsole);
    m_storage.setAutoSaveOnAssembling(m_options.autoSaveOnAssembling);
    m_storage.setTabSize(m_options.tabSize);
    m_storage.setBeepOnWarnings(m_options.beepOnWarnings);
    m_storage.setBeepOnErrors(m_options.beepOnErrors);
    m_storage.setMainWindowGeometry(m_window->saveGeometry());
    m_storage.setMainWindowState(m_window->saveState());
    m_storage.setSplitterState(m_ui.splitter->saveState());
    m_storage.setHighlighterIndex(m_options.highlighterIndex);
    m_storage.setRecentFilesList(m_recentFiles.paths());
    m_storage.setFontSize(m_options.fontSize);
    m_storage.setFontName(m_options.fontFamily);
    m_storage.setColorScheme(m_options.colorScheme);
    m_storage.setLiveAssembling(m_options.liveAssembling);
    m_storage.setMachineCodePane(m_options.machineCodePane);
    m_storage.sync();
}

void OptionsBinding::setConsoleVisible(bool visible) {
    m_ui.consoleArea->setVisible(visible);
}

void OptionsBinding::toggleConsole() {
    m_options.consoleVisible = m_ui.actionViewConsole->isChecked();
    setConsoleVisible(m_options.consoleVisible);
    m_ui.statusField->showMessage(m_options.consoleVisible ? QStringLiteral("Console is shown")
                                                           : QStringLiteral("Console is hidden"),
                                  StatusBar::Form::Note, 3000);
    // Focus goes back to the editor so typing continues after using the menu.
    m_ui.editor->setFocus();
}

void OptionsBinding::toggleConsoleClearing() {
    m_options.autoClearConsole = m_ui.actionClearConsole->isChecked();
    m_ui.statusField->showMessage(m_options.autoClearConsole
                                      ? QStringLiteral("Automatic clearing of Console is enabled")
                                      : QStringLiteral("Automatic clearing of Console is disabled"),
                                  StatusBar::Form::Note, 3000);
}

void OptionsBinding::toggleSavingOnAssembling() {
    m_options.autoSaveOnAssembling = m_ui.actionSaveOnAssembling->isChecked();
    m_ui.statusField->showMessage(
        m_options.autoSaveOnAssembling
            ? QStringLiteral("Automatic saving of changes before assembling is enabled")
            : QStringLiteral("Automatic saving of changes before assembling is disabled"),
        StatusBar::Form::Note, 3000);
}

void OptionsBinding::applyFont() {
    // The monospace hint makes a missing family fall back to a fixed-pitch font.
    QFont font(m_options.fontFamily, m_options.fontSize);
    font.setStyleHint(QFont::Monospace);
    m_ui.editor->setFont(font);
    m_ui.compileOutput->setFont(font);
    // The follower is optional; without one only the editor and console change font.
    if (m_fontFollower) {
        m_fontFollower(font);
    }
}

void OptionsBinding::showConsoleAfterAssembling(bool onlyWhenAlways) {
    // A console already shown is never hidden here.
    if (m_options.consoleVisible) {
        return;
    }
    // Traced: autoShowConsole 1 shows on both kinds of call; 2 never shows; 0 shows when
    // onlyWhenAlways is false and stays hidden when it is true.
    const bool show =
        onlyWhenAlways ? m_options.autoShowConsole == 1 : m_options.autoShowConsole != 2;
    if (show) {
        m_options.consoleVisible = true;
        m_ui.actionViewConsole->setChecked(true);
        setConsoleVisible(true);
    }
}

void OptionsBinding::applyAccepted() {
    m_ui.actionViewConsole->setChecked(m_options.consoleVisible);
    // isVisibleTo compares against the window rather than the screen, so the check holds even
    // while the window itself is hidden; the area is only touched when it differs.
    if (m_ui.consoleArea->isVisibleTo(m_window) != m_options.consoleVisible) {
        setConsoleVisible(m_options.consoleVisible);
    }
    m_ui.actionClearConsole->setChecked(m_options.autoClearConsole);
    m_ui.actionSaveOnAssembling->setChecked(m_options.autoSaveOnAssembling);
    m_ui.editor->setTabSize(m_options.tabSize);
    applyFont();
    applyColorScheme();
}
