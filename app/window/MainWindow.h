#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "definition/DefinitionEditing.h"
#include "dialogs/UserDialogs.h"
#include "document/FileDocument.h"
#include "highlight/HighlighterMenu.h"
#include "live/LivePanel.h"
#include "options/OptionsStorage.h"
#include "window/AssemblingFlow.h"
#include "window/MainWindowUi.h"
#include "window/RecentFilesMenu.h"

class AssemblerHighlighter;
class DefinitionChooser;
class AssemblingFlow;
class DefinitionEditing;
class DefinitionSource;
class DiagnosticMarks;
class OptionsBinding;
class RecentFilesMenu;
class EditorActions;
class HighlighterMenu;
class LivePanel;
class FileDocument;
class LiveAssembler;
class MachineCodePane;
class DefinitionView;
class FindAndReplaceDialog;
class GotoLineDialog;
class OptionsDialog;

// The editor's window: one program at a time, the definition chosen for its folder, and the
// assemble flows. It is the console target of the assembling engine.
class MainWindow : public QMainWindow, public ConsoleSink {
    Q_OBJECT
public:
    // 0: assembling possible; 1: the program has no name; 2: no definition loaded.
    enum AssemblingState { kReady = 0, kUntitled = 1, kNoDefinition = 2 };

    // `dialogs` answers every message box and file dialog; null gives the real ones. The
    // highlighter menu lists `highlighterFolder`; empty means HighlighterMenu::defaultFolder().
    explicit MainWindow(const QString& startFolder, bool startedFromSimulator = false,
                        std::unique_ptr<UserDialogs> dialogs = nullptr,
                        const QString& highlighterFolder = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // Console target of the engine.
    void append(int line, const std::string& text) override;
    std::vector<Breakpoint> breakpoints() override;

    // Start-up: the file named on the command line, a program or a definition.
    void openFileArgument(const QString& path);
    void showWarningBox(const QString& text);
    void startEditing();

    // Opens a program without asking about the current text; false when it was refused.
    bool openProgram(const QString& path);
    bool saveProgram(const QString& path);
    bool loadDefinitionFile(const QString& path);

    const QString& programPath() const { return m_document->path(); }
    const QString& definitionPath() const { return m_definitionPath; }
    const QString& definitionFolder() const { return m_definitionFolder; }
    const QString& lastProgramFolder() const { return m_lastProgramFolder; }
    const QString& processorName() const { return m_processorName; }
    const QStringList& recentFiles() const { return m_recentFiles->paths(); }
    const EditorOptions& options() const { return m_options; }
    QString optionsFilePath() const { return m_storage.filePath(); }
    int assemblingState() const { return m_assemblingState; }
    bool lastAssemblingSucceeded() const { return m_assembling->lastSucceeded(); }
    bool lastMachineCodeEmpty() const { return m_assembling->lastMachineCodeEmpty(); }
    bool holdsLock() const { return m_document->holdsLock(); }

    // The program file: its lock, changes on disk and recovery copy.
    FileDocument* document() const { return m_document.get(); }
    // Why the highlighter menu is disabled; empty while it is enabled.
    QString highlighterMenuReason() const { return m_highlighterMenu->reason(); }
    const AssemblerHighlighter* highlighter() const { return m_highlighterMenu->highlighter(); }
    FindAndReplaceDialog* findDialog() const { return m_findDialog; }
    GotoLineDialog* gotoLineDialog() const { return m_gotoLineDialog; }
    EditorActions* editorActions() const { return m_editorActions; }
    LiveAssembler* liveAssembler() const { return m_live->liveAssembler(); }
    DiagnosticMarks* diagnosticMarks() const { return m_live->diagnosticMarks(); }
    MachineCodePane* machineCodePane() const { return m_live->machineCodePane(); }
    // The status-bar note of the live run ("2 errors, 1 warning").
    QString liveNote() const { return m_live->note(); }
    // The definition view, once Edit Definition or a definition link has opened it.
    DefinitionView* definitionView() const { return m_definitions->view(); }
    const DefinitionSource& definitionSource() const { return m_definitions->source(); }

    // What the window's actions and buttons do.
    void newProgram();
    void openWithDialog();
    void save();
    void saveAs();
    void assemble();
    void assembleAndExit();
    void selectDefinition();
    void documentWasModified();
    void fileIsDropped(const QString& path);
    void openOptions();
    void optionsDialogIsAccepted();
    void showAbout();
    void editDefinition();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs a driver call; an exception that escapes it is shown and counts as a failure.
    int callDriver(const std::function<int()>& call);
    void connectSignals();
    void changeWorkingFolder(const QString& folder);

    void setAssemblingState(int state);
    void updateTitle();
    void becomeUntitled();

    bool maybeDiscardChanges();
    bool saveCurrent();
    bool saveWithDialog();
    void openAfterDiscarding(const QString& path);
    QString currentProgramFolder() const;

    // Loads the definition with the console already prepared.
    bool loadPreparedDefinition(const QString& path);
    // Before an assembling: the definition as it is on disk now; false when reloading failed.
    bool refreshDefinition();

    void prepareConsole();

    void sizeToScreen();
    void connectBreakpointActions();

    void showCriticalBox(const QString& title, const QString& text);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons);

    MainWindowUi m_ui;
    std::unique_ptr<UserDialogs> m_dialogs;
    std::unique_ptr<AssemblyDriver> m_driver;
    RecentFilesMenu* m_recentFiles = nullptr;
    OptionsDialog* m_optionsDialog = nullptr;
    FindAndReplaceDialog* m_findDialog = nullptr;
    GotoLineDialog* m_gotoLineDialog = nullptr;
    EditorActions* m_editorActions = nullptr;
    HighlighterMenu* m_highlighterMenu = nullptr;
    DefinitionChooser* m_definitionChooser = nullptr;
    OptionsBinding* m_optionsBinding = nullptr;
    AssemblingFlow* m_assembling = nullptr;
    EditorOptions m_options;
    OptionsStorage m_storage;
    bool m_startedFromSimulator;
    int m_assemblingState = kNoDefinition;
    QString m_lastProgramFolder;
    QString m_definitionFolder;
    QString m_definitionPath;
    QString m_processorName;
    std::unique_ptr<FileDocument> m_document;
    DefinitionEditing* m_definitions = nullptr;

    bool m_geometryRestored = false;
    bool m_shownOnce = false;

    LivePanel* m_live = nullptr;
};
