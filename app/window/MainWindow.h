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
#include "definition/DefinitionSource.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/UserDialogs.h"
#include "options/OptionsStorage.h"
#include "window/MainWindowUi.h"
#include "window/RecentFiles.h"

class AssemblerHighlighter;
class DiagnosticMarks;
class FileDocument;
class LiveAssembler;
struct LiveResult;
class MachineCodePane;
class QLabel;
class DefinitionView;
class FindAndReplaceDialog;
class GotoLineDialog;
class OptionsDialog;
class QActionGroup;
class QLockFile;
class ValueDisplayPopup;

// The editor's window: one program at a time, the definition chosen for its folder, and the
// assemble flows. It is the console target of the assembling engine.
class MainWindow : public QMainWindow, public ConsoleSink {
    Q_OBJECT
public:
    // 0: assembling possible; 1: the program has no name; 2: no definition loaded.
    enum AssemblingState { kReady = 0, kUntitled = 1, kNoDefinition = 2 };

    // `dialogs` answers every message box and file dialog; null gives the real ones. The
    // highlighter menu lists `highlighterFolder`; empty means defaultHighlighterFolder().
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

    const QString& programPath() const;
    const QString& definitionPath() const { return m_definitionPath; }
    const QString& definitionFolder() const { return m_definitionFolder; }
    const QString& lastProgramFolder() const { return m_lastProgramFolder; }
    const QString& processorName() const { return m_processorName; }
    const QStringList& recentFiles() const { return m_recentFiles.paths(); }
    const EditorOptions& options() const { return m_options; }
    QString optionsFilePath() const { return m_storage.filePath(); }
    int assemblingState() const { return m_assemblingState; }
    bool lastAssemblingSucceeded() const { return m_lastAssemblingSuccess; }
    bool lastMachineCodeEmpty() const { return m_lastMachineCodeEmpty; }
    bool holdsLock() const;

    // The program file: its lock, changes on disk and recovery copy.
    FileDocument* document() const { return m_document.get(); }
    // Why the highlighter menu is disabled; empty while it is enabled.
    QString highlighterMenuReason() const;

    // The folder "syntax-highlighters" beside the executable, or the installed one.
    static QString defaultHighlighterFolder();
    const AssemblerHighlighter* highlighter() const { return m_highlighter.get(); }
    FindAndReplaceDialog* findDialog() const { return m_findDialog; }
    GotoLineDialog* gotoLineDialog() const { return m_gotoLineDialog; }
    LiveAssembler* liveAssembler() const { return m_live; }
    DiagnosticMarks* diagnosticMarks() const { return m_diagnosticMarks; }
    MachineCodePane* machineCodePane() const { return m_machineCodePane; }
    // The status-bar note of the live run ("2 errors, 1 warning").
    QString liveNote() const;
    // The definition view, once Edit Definition or a definition link has opened it.
    DefinitionView* definitionView() const { return m_definitionView; }
    const DefinitionSource& definitionSource() const { return m_definitionSource; }

public slots:
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void openRecentActionTriggered();
    void on_actionClear_Recent_Files_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionAssemble_triggered();
    void on_actionAssembleAndExit_triggered();
    void syntaxActionTriggered();
    void on_actionSelect_VESK_triggered();
    void documentWasModified();
    void undoStatusChanged(bool available);
    void redoStatusChanged(bool available);
    void copyStatusChanged(bool available);
    void fileIsDropped(const QString& path);
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionCopy_triggered();
    void on_actionCut_triggered();
    void on_actionPaste_triggered();
    void on_actionGotoLine_triggered();
    void on_actionMove_line_up_triggered();
    void on_actionMove_line_down_triggered();
    void on_actionUppercase_code_triggered();
    void on_actionLowercase_triggered();
    void on_actionTogglecase_triggered();
    void on_actionFindNext_triggered();
    void on_actionFindPrevious_triggered();
    void on_actionViewConsole_triggered();
    void on_actionClearConsole_triggered();
    void on_actionSaveOnAssembling_triggered();
    void on_actionOptions_triggered();
    void optionsDialogIsAccepted();
    void on_actionAbout_triggered();
    void on_consoleClearButton_clicked();
    void on_consoleHideButton_clicked();

    void on_actionEditDefinition_triggered();
    // Opens the definition view at the 1-based line of the file the definition's lines count in.
    void showDefinitionLine(int line);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs a driver call; an exception that escapes it is shown and counts as a failure.
    int callDriver(const std::function<int()>& call);
    void connectSignals();
    void readOptions();
    void writeOptions();
    void changeWorkingFolder(const QString& folder);

    void setAssemblingState(int state);
    void updateTitle();
    void becomeUntitled();
    void rebuildRecentMenu();
    void addToRecentFiles(const QString& path);

    bool maybeDiscardChanges();
    bool saveCurrent();
    bool saveWithDialog();
    void openAfterDiscarding(const QString& path);
    QString currentProgramFolder() const;
    void chooseDefinitionAtStart(const QString& folder);
    void chooseDefinitionForNewFolder(const QString& previousFolder, const QString& folder);
    void openDefinitionDialog(const QString& folder);

    // Loads the definition with the console already prepared.
    bool loadPreparedDefinition(const QString& path);
    DefinitionView* openedDefinitionView();
    void definitionSaved(const QString& path);
    // Before an assembling: the definition as it is on disk now; false when reloading failed.
    bool refreshDefinition();

    // The driver's result, or -2 when the assembling did not start; `image` receives the
    // machine code of a written listing.
    int runAssembling(bool andExit, valtoris::MemoryImage* image = nullptr);
    void exportMachineCode();
    void prepareConsole();
    void setConsoleVisible(bool visible);
    void showConsoleAfterAssembling(bool onlyWhenAlways);
    void setFontSize(int size);
    void applyFont();

    void buildHighlighterMenu();
    // Puts a highlighter for `path` on the document in place of the previous one.
    void useHighlighter(const QString& path);
    void checkNoHighlighting();
    void tryDefinitionHighlighter(const QString& definitionPath);
    void showSearchResult(int result);
    QAction* shippedHighlighterFor(const QString& definitionPath) const;
    void setHighlighterMenuReason(const QString& reason);

    void sizeToScreen();
    void applyColorScheme();
    void connectBreakpointActions();

    // Live assembling while typing (MainWindowLive.cpp).
    void setUpLiveAssembling();
    void showLiveResult(const std::shared_ptr<const LiveResult>& result);
    void withdrawLiveResult();
    void applyLiveOptions();

    void showCriticalBox(const QString& title, const QString& text);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons);

    MainWindowUi m_ui;
    std::unique_ptr<UserDialogs> m_dialogs;
    std::unique_ptr<AssemblyDriver> m_driver;
    RecentFiles m_recentFiles;
    ValueDisplayPopup* m_zoomIndicator = nullptr;
    OptionsDialog* m_optionsDialog = nullptr;
    FindAndReplaceDialog* m_findDialog = nullptr;
    GotoLineDialog* m_gotoLineDialog = nullptr;
    QString m_highlighterFolder;
    QActionGroup* m_highlighterGroup = nullptr;
    std::unique_ptr<AssemblerHighlighter> m_highlighter;
    EditorOptions m_options;
    OptionsStorage m_storage;
    bool m_startedFromSimulator;
    bool m_lastAssemblingSuccess = false;
    bool m_lastMachineCodeEmpty = false;
    ExportChoice m_exportChoice;
    int m_assemblingState = kNoDefinition;
    QString m_lastProgramFolder;
    QString m_definitionFolder;
    QString m_definitionPath;
    QString m_processorName;
    std::unique_ptr<FileDocument> m_document;
    DefinitionSource m_definitionSource;  // the last definition loaded or tried
    DefinitionView* m_definitionView = nullptr;

    bool m_geometryRestored = false;
    bool m_shownOnce = false;

    LiveAssembler* m_live = nullptr;
    DiagnosticMarks* m_diagnosticMarks = nullptr;
    MachineCodePane* m_machineCodePane = nullptr;
    QAction* m_machineCodePaneAction = nullptr;
    QLabel* m_liveNote = nullptr;
};
