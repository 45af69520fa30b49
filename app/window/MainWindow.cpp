/*
 * The assembler's main window. The constructor creates the helper objects and wires them to each
 * other and to this window with lambdas and signal connections. The program file's life cycle
 * (new, open, save, close and recovery) goes through FileDocument. Definitions are loaded through
 * AssemblyDriver, and the result sets m_assemblingState, which in turn enables the Assemble
 * actions. Assembling itself is delegated to AssemblingFlow through hooks that call back into this
 * window for saving, console preparation and the driver call. Construction order matters: several
 * lambdas use members assigned further down, and m_live must exist before any definition is
 * loaded.
 */
#include "window/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "console/CompileOutput.h"
#include "console/DefinitionLinks.h"
#include "definition/DefinitionChooser.h"
#include "definition/DefinitionEditing.h"
#include "definition/DefinitionView.h"
#include "dialogs/UserDialogs.h"
#include "document/FileDocument.h"
#include "document/ProgramFile.h"
#include "driver/AssemblyDriver.h"
#include "editor/CodeEditor.h"
#include "editor/EditorActions.h"
#include "editor/EditorTitleBar.h"
#include "editor/SelectionsHandler.h"
#include "editor/ValueDisplayPopup.h"
#include "highlight/AssemblerHighlighter.h"
#include "highlight/HighlighterMenu.h"
#include "live/LiveAssembler.h"
#include "live/LivePanel.h"
#include "options/OptionsBinding.h"
#include "options/OptionsDialog.h"
#include "search/FindAndReplaceDialog.h"
#include "search/FindAndReplaceForm.h"
#include "search/GotoLineDialog.h"
#include "style/AppIcons.h"
#include "style/Theme.h"
#include "window/AssemblingFlow.h"
#include "window/RecentFilesMenu.h"
#include "window/StatusBar.h"

namespace {

const QString kTitlePrefix = QStringLiteral("VALTORIS Assembler - ");
const QString kWarningTitle = QStringLiteral("Warning!");
const QString kFileErrorTitle = QStringLiteral("File error!");

// The folder of a file, with links resolved where the file exists.
QString canonicalFolderOf(const QString& path) {
    const QFileInfo info(path);
    // canonicalPath() is empty for a path that does not exist yet, such as a new Save As target.
    // In that case the plain absolute folder is returned.
    const QString canonical = info.canonicalPath();
    return canonical.isEmpty() ? info.absolutePath() : canonical;
}

// The executable's folder in the engine's path form.
std::filesystem::path applicationDir() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

bool isDefinitionPath(const QString& path) {
    // The test is case-sensitive. "cpu.vsk" is a definition file, but "cpu.VSK" is not.
    return path.endsWith(QLatin1String(".vsk")) || path.endsWith(QLatin1String(".assembler"));
}

}  // namespace

MainWindow::MainWindow(const QString& startFolder, bool startedFromSimulator,
                       std::unique_ptr<UserDialogs> dialogs, const QString& highlighterFolder,
                       QWidget* parent)
    : QMainWindow(parent),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<UserDialogs>()),
      m_startedFromSimulator(startedFromSimulator),
      m_lastProgramFolder(startFolder),
      m_definitionFolder(startFolder) {
    m_ui.setupUi(this);
    // The Export action is created here, placed just before Exit in the File menu, and followed by
    // a separator.
    auto* exportAction = new QAction(QStringLiteral("E&xport Machine Code\u2026"), this);
    exportAction->setObjectName(QStringLiteral("actionExportMachineCode"));
    m_ui.menuFile->insertAction(m_ui.actionExit, exportAction);
    m_ui.menuFile->insertSeparator(m_ui.actionExit);
    // m_assembling is only assigned further down. The lambda reads it at trigger time, after the
    // constructor has finished.
    connect(exportAction, &QAction::triggered, this, [this] { m_assembling->exportMachineCode(); });
    // QAction::changed fires whenever Assemble is enabled or disabled, so Export is always
    // available exactly when Assemble is. setAssemblingState(kNoDefinition) below brings both to
    // their first state.
    connect(m_ui.actionAssemble, &QAction::changed, exportAction,
            [this, exportAction] { exportAction->setEnabled(m_ui.actionAssemble->isEnabled()); });
    m_storage.open(startFolder);
    m_driver = std::make_unique<AssemblyDriver>(this, applicationDir());
    m_ui.statusField->showMessage(QStringLiteral("Ready"), StatusBar::Form::Plain, 0);
    auto* zoomIndicator = new ValueDisplayPopup(m_ui.editor);
    zoomIndicator->setObjectName(QStringLiteral("zoomIndicator"));
    m_optionsDialog = new OptionsDialog(m_options, this);
    m_findDialog = new FindAndReplaceDialog(m_ui.editor, *m_dialogs, this);
    m_gotoLineDialog = new GotoLineDialog(this);
    m_editorActions = new EditorActions(
        {m_ui.actionUndo, m_ui.actionRedo, m_ui.actionCut, m_ui.actionCopy, m_ui.actionPaste,
         m_ui.actionMove_line_up, m_ui.actionMove_line_down, m_ui.actionUppercase_code,
         m_ui.actionLowercase, m_ui.actionTogglecase, m_ui.actionFind, m_ui.actionReplace,
         m_ui.actionFindNext, m_ui.actionFindPrevious, m_ui.actionGotoLine, m_ui.actionIncreaseFont,
         m_ui.actionDecreaseFont, m_ui.actionResetSizeFont},
        [this] { return m_options.beepOnErrors; }, this);
    // The setter stores the size in m_options and applies it through m_optionsBinding. Both
    // lambdas only run after m_optionsBinding is assigned further down.
    m_editorActions->add(
        this, {m_ui.editor, m_findDialog, m_gotoLineDialog, zoomIndicator,
               [this] { return m_options.fontSize; },
               [this](int size) {
                   m_options.fontSize = size;
                   m_optionsBinding->applyFont();
               },
               [this](const QString& text, StatusBar::Form form, int timeout, bool beep) {
                   m_ui.statusField->showMessage(text, form, timeout, beep);
               }});
    m_definitionChooser = new DefinitionChooser(
        *m_dialogs, this, [this](const QString& text) { showWarningBox(text); },
        [this](const QString& path) { loadDefinitionFile(path); },
        [this] { return m_driver->hasDefinition(); });
    m_recentFiles =
        new RecentFilesMenu(m_ui.menuOpen_recent, m_ui.actionClear_Recent_Files, *m_dialogs, this);
    // An entry chosen from the recent-files menu goes through openAfterDiscarding(), so unsaved
    // edits are asked about first.
    connect(m_recentFiles, &RecentFilesMenu::openRequested, this, &MainWindow::openAfterDiscarding);
    m_optionsBinding = new OptionsBinding(m_ui, this, m_options, m_storage, *m_recentFiles);
    // m_definitions is only assigned further down, so this follower must not be called before
    // that.
    m_optionsBinding->setFontFollower(
        [this](const QFont& font) { m_definitions->setEditorFont(font); });
    // Hooks: ready holds only in kReady. assemble first refreshes the definition and returns -1
    // when that fails. Otherwise it runs the driver inside callDriver(), so an escaped exception
    // also becomes -1. The program path is passed to the driver as UTF-8.
    m_assembling = new AssemblingFlow(
        m_ui, m_options, *m_dialogs, *m_optionsBinding, this,
        {[this] { return m_assemblingState == kReady; }, [this] { return saveCurrent(); },
         [this] { prepareConsole(); },
         [this](valtoris::MemoryImage* image) {
             return refreshDefinition() ? callDriver([&] {
                 return m_driver->assemble(programPath().toUtf8().toStdString(), image);
             })
                                        : -1;
         },
         [this] { return programPath(); }});
    // When no highlighter folder is given, the default one is used. For a folder "/h", the XML
    // path becomes "/h/definitions/vesk.xml". The two Assemble actions are handed over together
    // with it.
    m_definitions = new DefinitionEditing(
        *m_dialogs, *m_editorActions,
        (highlighterFolder.isEmpty() ? HighlighterMenu::defaultFolder() : highlighterFolder) +
            QStringLiteral("/definitions/vesk.xml"),
        {m_ui.actionAssemble, m_ui.actionAssembleAndExit}, this);
    // The menu gets the address of m_options.highlighterIndex, so a choice made in the menu lands
    // directly in the options.
    m_highlighterMenu = new HighlighterMenu(
        m_ui.menuSyntax_highlighting, m_ui.editor->document(), highlighterFolder,
        &m_options.highlighterIndex, m_ui.statusField, [this] { return m_options.beepOnWarnings; },
        [this](const QString& text) { showWarningBox(text); }, this);
    // The console shares the editor's selections handler, so console links can act on the editor's
    // text.
    m_ui.compileOutput->setSelectionsHandler(m_ui.editor->selectionsHandler());
    FileDocument::Traits traits;
    traits.locks = true;
    traits.refusesReadOnlyFiles = true;
    traits.watchesDisk = true;
    traits.keepsRecoveryCopy = true;
    m_document =
        std::make_unique<FileDocument>(m_ui.editor, *m_dialogs, this, traits,
                                       [this](const QString& text) { showWarningBox(text); });
    // connectSignals() uses m_document, m_definitions, m_highlighterMenu and m_optionsDialog, so
    // all of them must already exist at this point.
    connectSignals();
    // The result tells showEvent() whether it still has to size the window itself.
    m_geometryRestored = m_optionsBinding->read();
    // loadPreparedDefinition() uses m_live, so no definition may be loaded before this line.
    m_live = new LivePanel(m_ui, m_options, m_storage, this);
    m_highlighterMenu->build();
    // The window starts with no definition: both Assemble actions are disabled, and the status bar
    // and tool tips say why.
    setAssemblingState(kNoDefinition);
    // When started from the simulator, the actions that could switch to another program are
    // hidden, and fileIsDropped() ignores drops.
    if (m_startedFromSimulator) {
        for (QAction* action :
             {m_ui.actionNew, m_ui.actionOpen, m_ui.actionClear_Recent_Files, m_ui.actionSave_As}) {
            action->setVisible(false);
        }
        m_ui.menuOpen_recent->menuAction()->setVisible(false);
    }
    updateTitle();
}

MainWindow::~MainWindow() {
    // Ended without a close (a signal, the session going away), the document keeps the
    // unsaved edits in a recovery copy; it goes while the editor is still whole.
    m_document.reset();
    // Members go before the document does; its last signals must not reach them.
    disconnect(m_ui.editor->document(), nullptr, this, nullptr);
    m_highlighterMenu->release();
}

void MainWindow::connectSignals() {
    // Each action in this table is connected to its slot by the loop below.
    const std::pair<QAction*, void (MainWindow::*)()> actions[] = {
        {m_ui.actionNew, &MainWindow::newProgram},
        {m_ui.actionOpen, &MainWindow::openWithDialog},
        {m_ui.actionSave, &MainWindow::save},
        {m_ui.actionSave_As, &MainWindow::saveAs},
        {m_ui.actionAssemble, &MainWindow::assemble},
        {m_ui.actionAssembleAndExit, &MainWindow::assembleAndExit},
        {m_ui.actionSelect_VESK, &MainWindow::selectDefinition},
        {m_ui.actionOptions, &MainWindow::openOptions},
        {m_ui.actionAbout, &MainWindow::showAbout},
        {m_ui.actionEditDefinition, &MainWindow::editDefinition},
    };
    for (const auto& [action, slot] : actions) {
        connect(action, &QAction::triggered, this, slot);
    }
    // Exit uses QWidget::close(), so it passes through closeEvent() and its save prompts like any
    // other close.
    connect(m_ui.actionExit, &QAction::triggered, this, &QWidget::close);
    connect(m_ui.consoleClearButton, &QPushButton::clicked, m_ui.compileOutput,
            &CompileOutput::clearConsole);
    // The view action is triggered rather than the console being hidden directly, so the action's
    // checked state stays the one record of visibility. Triggering it while checked turns it off.
    connect(m_ui.consoleHideButton, &QPushButton::clicked, this, [this] {
        if (m_ui.actionViewConsole->isChecked()) {
            m_ui.actionViewConsole->trigger();
        }
    });
    CodeEditor* editor = m_ui.editor;
    connect(editor->document(), &QTextDocument::contentsChanged, this,
            &MainWindow::documentWasModified);
    // Undoing back to the saved text changes the modified state without a content change.
    connect(editor->document(), &QTextDocument::modificationChanged, this,
            &MainWindow::documentWasModified);
    connect(editor, &CodeEditor::fileIsDropped, this, &MainWindow::fileIsDropped);
    connect(m_ui.editorTitleBar, &EditorTitleBar::lineRequested, editor, &CodeEditor::gotoLine);
    connect(m_ui.editorTitleBar, &EditorTitleBar::focusEditorRequested, editor,
            [editor] { editor->setFocus(); });
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_ui.editor->textCursor();
        m_ui.editorTitleBar->showCursorPosition(cursor.blockNumber() + 1,
                                                cursor.positionInBlock() + 1);
    });
    connect(m_ui.compileOutput, &CompileOutput::linkClicked, editor, &CodeEditor::gotoErrorLine);
    connect(m_ui.compileOutput, &CompileOutput::definitionLinkClicked, m_definitions,
            &DefinitionEditing::showLine);
    connect(m_definitions, &DefinitionEditing::loadRequested, this,
            &MainWindow::loadDefinitionFile);
    connect(m_ui.editorTitleBar, &EditorTitleBar::processorClicked, m_ui.actionEditDefinition,
            &QAction::trigger);
    // Edit Definition stays disabled until loadPreparedDefinition() has set a source.
    m_ui.actionEditDefinition->setEnabled(false);
    connect(m_optionsDialog, &QDialog::accepted, this, &MainWindow::optionsDialogIsAccepted);
    // The editor and console viewports are filtered for Ctrl+wheel zoom, and the menu bar below
    // for tool tips (see eventFilter()).
    m_ui.editor->viewport()->installEventFilter(this);
    m_ui.compileOutput->viewport()->installEventFilter(this);
    // The highlighter is told before FileDocument replaces the whole text, so it can prepare the
    // colouring of the new text.
    connect(m_document.get(), &FileDocument::aboutToReplaceText, m_highlighterMenu,
            &HighlighterMenu::colourInSlices);
    connect(m_document.get(), &FileDocument::reloaded, this, [this] {
        m_ui.statusField->showMessage(QStringLiteral("File is reloaded from disk."),
                                      StatusBar::Form::Note, 3000);
    });
    connect(m_document.get(), &FileDocument::recovered, this, [this] {
        m_ui.statusField->showMessage(QStringLiteral("Unsaved changes are restored."),
                                      StatusBar::Form::Note, 4000);
    });
    connect(m_document.get(), &FileDocument::recoveryCopyFailed, this,
            [this](const QString& errorText) {
                m_ui.statusField->showMessage(
                    QStringLiteral("The recovery copy cannot be written: ") + errorText,
                    StatusBar::Form::Warning, 4000, m_options.beepOnWarnings);
            });
    m_ui.menuBar->installEventFilter(this);
    connectBreakpointActions();
}

void MainWindow::connectBreakpointActions() {
    CodeEditor* editor = m_ui.editor;
    connect(m_ui.actionToggleBreakpoint, &QAction::triggered, editor,
            &CodeEditor::toggleBreakpoint);
    connect(m_ui.actionSwitchBreakpoint, &QAction::triggered, editor,
            &CodeEditor::switchBreakpoint);
    connect(editor, &CodeEditor::breakpointToggled, this, [this](int line, bool set) {
        m_ui.statusField->showMessage((set ? QStringLiteral("Breakpoint set on line ")
                                           : QStringLiteral("Breakpoint removed from line ")) +
                                          QString::number(line),
                                      StatusBar::Form::Note, 3000);
    });
    connect(editor, &CodeEditor::breakpointSwitched, this, [this](int line, bool off) {
        m_ui.statusField->showMessage(
            QStringLiteral("Breakpoint on line ") + QString::number(line) +
                (off ? QStringLiteral(" switched off") : QStringLiteral(" switched on")),
            StatusBar::Form::Note, 3000);
    });
}

void MainWindow::append(int line, const std::string& text) {
    // The explicit length lets the whole byte string be converted, even when it contains a zero
    // byte.
    const QString piece = QString::fromUtf8(text.data(), int(text.size()));
    if (line == 0) {
        DefinitionLinks::append(*m_ui.compileOutput, piece);
    } else {
        m_ui.compileOutput->appendText(line, piece);
    }
}

std::vector<Breakpoint> MainWindow::breakpoints() {
    return m_ui.editor->breakpointEntries();
}

// m_definitionFolder also names the folder m_storage currently uses. Nothing happens when that
// folder does not change.
void MainWindow::changeWorkingFolder(const QString& folder) {
    if (folder == m_definitionFolder) {
        return;
    }
    // The options are written to the old folder's storage before the storage is reopened on the
    // new one. Without this, changes made since the last write would be lost.
    m_optionsBinding->write();
    m_storage.open(folder);
    m_definitionFolder = folder;
}

// Only kReady enables the two Assemble actions. In the other states, the status text doubles as
// their tool tip. For example, kUntitled makes both tips say that a program without a name cannot
// be assembled.
void MainWindow::setAssemblingState(int state) {
    m_assemblingState = state;
    static const QString kAssembleTip = QStringLiteral("Assemble the current program");
    static const QString kAndExitTip =
        QStringLiteral("Assemble the current program and exit the application");
    QString assembleTip = kAssembleTip;
    QString andExitTip = kAndExitTip;
    QString status = QStringLiteral("Assembler is ready");
    if (state == kUntitled) {
        status =
            QStringLiteral("Assembling is not possible if the assembly program is without name");
    } else if (state == kNoDefinition) {
        status = QStringLiteral("Assembling is not possible without selected *.assembler file");
    }
    if (state != kReady) {
        assembleTip = status;
        andExitTip = status;
    }
    m_ui.actionAssemble->setEnabled(state == kReady);
    m_ui.actionAssembleAndExit->setEnabled(state == kReady);
    m_ui.actionAssemble->setToolTip(assembleTip);
    m_ui.actionAssembleAndExit->setToolTip(andExitTip);
    m_ui.statusField->showMessage(status, StatusBar::Form::Plain, 0);
}

void MainWindow::updateTitle() {
    const QString name =
        programPath().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(programPath()).fileName();
    // " [*]" is Qt's placeholder for the modified marker, shown only while windowModified is set.
    // For example, the title reads "VALTORIS Assembler - prog.a" plus the form note and the
    // marker.
    setWindowTitle(kTitlePrefix + name + m_document->formNote() + QStringLiteral(" [*]"));
    m_ui.editorTitleBar->setProcessorName(m_processorName);
    const bool named = !programPath().isEmpty();
    // Save is disabled for an untitled program, while Save As stays available. The tool tip gives
    // the reason.
    m_ui.actionSave->setEnabled(named);
    m_ui.actionSave->setToolTip(named ? QStringLiteral("Save")
                                      : QStringLiteral("Save is not possible since file name is "
                                                       "not given"));
}

void MainWindow::becomeUntitled() {
    // Without a definition, the state stays kNoDefinition, because the missing definition is the
    // reason given to the user.
    if (m_driver->hasDefinition()) {
        setAssemblingState(kUntitled);
    }
    updateTitle();
}

void MainWindow::showWarningBox(const QString& text) {
    if (m_options.beepOnWarnings) {
        QApplication::beep();
    }
    m_dialogs->message(this, QMessageBox::Warning, kWarningTitle, text, QMessageBox::Ok);
}

void MainWindow::showCriticalBox(const QString& title, const QString& text) {
    m_dialogs->message(this, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton MainWindow::ask(QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons) {
    return m_dialogs->message(this, icon, title, text, buttons);
}

void MainWindow::openFileArgument(const QString& argument) {
    const QString path = QFileInfo(argument).absoluteFilePath();
    // A definition argument changes the working folder to the definition's folder, and the next
    // program dialog opens there too.
    if (isDefinitionPath(path)) {
        loadDefinitionFile(path);
        m_lastProgramFolder = m_definitionFolder;
    } else if (path.endsWith(QLatin1String(".a"))) {
        // The program's folder becomes the working folder only when the file opened. The
        // definition chooser is then told to start in that folder.
        if (openProgram(path)) {
            const QString folder = canonicalFolderOf(path);
            m_lastProgramFolder = folder;
            changeWorkingFolder(folder);
            m_definitionChooser->atStart(folder);
        }
    } else {
        showWarningBox(
            QStringLiteral("   Unknown file type as argument!\n\nArgument has to be a file with "
                           "extension *.vsk/*.assembler or *.a"));
    }
}

void MainWindow::startEditing() {
    // Unsaved edits kept from an untitled session are offered back here.
    m_document->offerUntitledRecovery();
    updateTitle();
    m_ui.editor->setFocus();
}

bool MainWindow::openProgram(const QString& path) {
    switch (m_document->open(path)) {
        case FileDocument::OpenResult::Opened:
            break;
        // A cancelled open keeps the current program and state, and only refreshes the title.
        case FileDocument::OpenResult::Cancelled:
            updateTitle();
            return false;
        case FileDocument::OpenResult::LockRefused:
            becomeUntitled();
            return false;
        case FileDocument::OpenResult::CannotOpen:
            becomeUntitled();
            showCriticalBox(kFileErrorTitle,
                            QStringLiteral("Cannot open file:\n") + path +
                                QStringLiteral("\n\nAccess is denied or file is read-only or "
                                               "file is locked."));
            return false;
        case FileDocument::OpenResult::ReadFailed:
            // After a failed read, the editor and its breakpoints are cleared before the window
            // becomes untitled, so no earlier text stays under the new name.
            m_ui.editor->clear();
            m_ui.editor->setBreakpointEntries({});
            becomeUntitled();
            showCriticalBox(kFileErrorTitle, QStringLiteral("File reading failed: ") + path +
                                                 QStringLiteral("\n\nOperation is aborted."));
            return false;
    }

    CodeEditor* editor = m_ui.editor;
    // Links and anchors of an earlier assembling would point into the replaced text.
    m_ui.compileOutput->dropLinks();
    editor->selectionsHandler()->clearAnchors();
    editor->selectionsHandler()->clearMark();
    // Breakpoints are read from the debug section of the output file that belongs to this program
    // path.
    editor->setBreakpointEntries(ProgramFile::readDebugSection(ProgramFile::outputPathFor(path)));
    // Turning undo off clears QTextDocument's undo stack. The tab replacement therefore cannot be
    // undone, and the edits made before it cannot be undone either.
    editor->document()->setUndoRedoEnabled(false);
    const bool tabsReplaced = editor->replaceTabs();
    editor->document()->setUndoRedoEnabled(true);
    if (tabsReplaced) {
        m_ui.statusField->showMessage(
            QStringLiteral("File is loaded. All tabs are replaced with spaces."),
            StatusBar::Form::Warning, 4000, m_options.beepOnWarnings);
    } else {
        m_ui.statusField->showMessage(QStringLiteral("File is loaded."), StatusBar::Form::Plain,
                                      3000);
    }
    m_recentFiles->add(path);
    // The text with replaced tabs counts as the saved state, so the program is not shown as
    // modified right after opening.
    editor->document()->setModified(false);
    setWindowModified(false);
    // This call refreshes the window marker and the Save icons from the now unmodified document.
    documentWasModified();
    m_lastProgramFolder = canonicalFolderOf(path);
    if (m_driver->hasDefinition()) {
        setAssemblingState(kReady);
    }
    updateTitle();
    // Recovery is offered only after the document has been marked unmodified. A restored copy then
    // changes the state again by itself.
    m_document->offerRecovery();
    return true;
}

bool MainWindow::saveProgram(const QString& path) {
    // Both values are taken before saving, because a successful save under a new path changes
    // programPath().
    const bool pathChanged = path != programPath();
    const QString previousFolder = currentProgramFolder();
    if (!m_document->save(path)) {
        return false;
    }
    m_ui.statusField->showMessage(QStringLiteral("File saved"), StatusBar::Form::Plain, 3000);
    m_recentFiles->add(path);
    setWindowModified(false);
    documentWasModified();
    if (m_driver->hasDefinition()) {
        setAssemblingState(kReady);
    }
    updateTitle();
    // The chooser hears about a folder change only when the program was saved under a new path. A
    // plain Save leaves it alone.
    if (pathChanged) {
        m_lastProgramFolder = canonicalFolderOf(path);
        m_definitionChooser->forNewFolder(previousFolder, m_lastProgramFolder);
    }
    return true;
}

bool MainWindow::saveWithDialog() {
    const QString folder =
        programPath().isEmpty() ? m_lastProgramFolder : canonicalFolderOf(programPath());
    QString path = m_dialogs->saveFileName(this, QStringLiteral("Save As"), folder,
                                           QStringLiteral("Assembly programs (*.a)"));
    // An empty name means the dialog was cancelled, and false is returned as for a failed save.
    if (path.isEmpty()) {
        return false;
    }
    // The extension is added when missing. For example, "prog" becomes "prog.a", while "prog.a" is
    // kept as it is.
    if (!path.endsWith(QLatin1String(".a"))) {
        path += QStringLiteral(".a");
    }
    return saveProgram(path);
}

bool MainWindow::saveCurrent() {
    return programPath().isEmpty() ? saveWithDialog() : saveProgram(programPath());
}

bool MainWindow::maybeDiscardChanges() {
    if (!m_ui.editor->document()->isModified()) {
        return true;
    }
    const auto answer = ask(
        QMessageBox::Warning, kWarningTitle,
        QStringLiteral("The document that will be closed has been changed.\nIf you discard the "
                       "changes, they will be lost (undo is not possible)!\nDo you want to save "
                       "your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // With Save, a failed or cancelled save returns false, so the caller keeps the current
    // document.
    if (answer == QMessageBox::Save) {
        return saveCurrent();
    }
    if (answer == QMessageBox::Discard) {
        // With Discard, the recovery copy is removed so the discarded edits are not offered again
        // later.
        m_document->clearRecoveryCopy();
        return true;
    }
    return false;
}

QString MainWindow::currentProgramFolder() const {
    return programPath().isEmpty() ? m_lastProgramFolder : canonicalFolderOf(programPath());
}

void MainWindow::openAfterDiscarding(const QString& path) {
    if (!maybeDiscardChanges()) {
        return;
    }
    // The previous folder is taken after maybeDiscardChanges(), because a Save As there can
    // already have moved the program.
    const QString previousFolder = currentProgramFolder();
    if (openProgram(path)) {
        m_definitionChooser->forNewFolder(previousFolder, canonicalFolderOf(path));
    }
}

void MainWindow::newProgram() {
    if (!maybeDiscardChanges()) {
        return;
    }
    // A new program also drops breakpoints, console links and anchors, since they pointed into the
    // old text.
    m_document->clear();
    m_ui.editor->setBreakpointEntries({});
    m_ui.compileOutput->dropLinks();
    m_ui.editor->selectionsHandler()->clearAnchors();
    setWindowModified(false);
    documentWasModified();
    becomeUntitled();
}

void MainWindow::openWithDialog() {
    if (!maybeDiscardChanges()) {
        return;
    }
    const QString path =
        m_dialogs->openFileName(this, QStringLiteral("Open File"), m_lastProgramFolder,
                                QStringLiteral("Assembly program files(*.a)"));
    if (path.isEmpty()) {
        return;
    }
    const QString previousFolder = currentProgramFolder();
    if (openProgram(path)) {
        m_definitionChooser->forNewFolder(previousFolder, canonicalFolderOf(path));
    }
}

// Drops are ignored when started from the simulator, matching the hidden Open actions.
void MainWindow::fileIsDropped(const QString& path) {
    if (m_startedFromSimulator) {
        return;
    }
    openAfterDiscarding(path);
}

void MainWindow::save() {
    saveCurrent();
}

void MainWindow::saveAs() {
    saveWithDialog();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The definition view is asked first, then the program. A refusal from either ignores the
    // close, so Exit and the window's close button both keep the window open.
    if (!m_definitions->maybeDiscardViewChanges() || !maybeDiscardChanges()) {
        event->ignore();
        return;
    }
    // The options are written only for a close that goes ahead.
    m_optionsBinding->write();
    m_document->close();
    m_definitions->hideView();
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Sizing happens only on the first show, so showing the window again later keeps its size and
    // place.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (!m_geometryRestored) {
            sizeToScreen();
        }
    }
}

void MainWindow::sizeToScreen() {
    // Without a remembered layout the window takes most of the screen it opens on; later
    // starts restore whatever the user made of it.
    const QScreen* screen =
        windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The window takes 70% of the available area. For example, 1920×1040 gives 1344×728, then
    // grows to at least minimumSize(). The next line centres it on the available area.
    const QSize size = (QSizeF(available.size()) * 0.7).toSize().expandedTo(minimumSize());
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Coming back to the window is when a change made elsewhere is noticed at the latest.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // This check runs only when the window becomes active, not when it loses activation.
        m_document->checkOnDisk();
    }
}

// Only std::exception is caught. Any other thrown type passes through to the caller.
int MainWindow::callDriver(const std::function<int()>& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        // The driver reports its own failures; this only keeps an escaped one from ending
        // the program with unsaved work.
        append(0, std::string(error.what()) + "\n");
        // -1 is the same failure value the assemble hook uses when refreshDefinition() fails.
        return -1;
    }
}

bool MainWindow::loadDefinitionFile(const QString& path) {
    // Loading a definition moves the working folder, and so the options storage, to the
    // definition's folder.
    changeWorkingFolder(canonicalFolderOf(path));
    prepareConsole();
    return loadPreparedDefinition(path);
}

bool MainWindow::loadPreparedDefinition(const QString& path) {
    // Known before the load, so that its messages link to the file they count lines in, and
    // kept after a failed one, so that it can be opened and fixed.
    const std::filesystem::path resolved =
        m_driver->resolveInclude(std::filesystem::path(QFile::encodeName(path).toStdString()));
    m_definitions->setSource(path, QFile::decodeName(resolved.string().c_str()));
    m_ui.actionEditDefinition->setEnabled(true);
    const int result =
        callDriver([&] { return m_driver->loadDefinition(path.toUtf8().toStdString()); });
    // After a failed load, the live assembler and the processor name are cleared. Edit Definition
    // stays enabled, so the file can be fixed.
    if (result != 0) {
        setAssemblingState(kNoDefinition);
        m_live->liveAssembler()->setDefinition(QString());
        m_definitionPath.clear();
        m_processorName.clear();
        updateTitle();
        return false;
    }
    // After a successful load, an untitled program still cannot be assembled, so the state becomes
    // kUntitled and not kReady.
    setAssemblingState(programPath().isEmpty() ? kUntitled : kReady);
    m_definitionPath = path;
    m_live->liveAssembler()->setDefinition(path);
    m_processorName = QString::fromLocal8Bit(m_driver->processorName().c_str());
    updateTitle();
    // The highlighter gets both the definition path and its source, so it can try a highlighter
    // tied to that definition.
    m_highlighterMenu->tryDefinitionHighlighter(path, m_definitions->source());
    return true;
}

void MainWindow::editDefinition() {
    m_definitions->edit();
}

bool MainWindow::refreshDefinition() {
    // A false return from saving the definition view stops the assembling, and the assemble hook
    // then returns -1.
    if (!m_definitions->saveViewForAssembling(m_options.autoSaveOnAssembling)) {
        return false;
    }
    const DefinitionSource& source = m_definitions->source();
    // The definition is reloaded only when its file changed on disk. Otherwise the loaded one is
    // kept and true is returned.
    return !source.changedOnDisk() || loadPreparedDefinition(source.path());
}

void MainWindow::selectDefinition() {
    m_definitionChooser->withDialog(m_definitionFolder);
}

void MainWindow::prepareConsole() {
    m_ui.compileOutput->prepare(m_options.autoClearConsole);
    m_ui.editor->selectionsHandler()->clearMark();
}

void MainWindow::assemble() {
    m_assembling->run(false);
}

void MainWindow::assembleAndExit() {
    m_assembling->run(true);
}

void MainWindow::optionsDialogIsAccepted() {
    m_optionsBinding->applyAccepted();
    m_live->applyOptions();
}

void MainWindow::openOptions() {
    // loadValues() runs before every open, so the dialog always starts from the current options
    // rather than an earlier cancelled edit.
    m_optionsDialog->loadValues();
    m_optionsDialog->open();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A disabled menu cannot be opened, so its tool tip is the only place to say why.
    if (watched == m_ui.menuBar && event->type() == QEvent::ToolTip) {
        // The tool tip comes from the action's statusTip. A disabled action without one gets no
        // tip here and falls through to the default handling.
        auto* help = static_cast<QHelpEvent*>(event);
        const QAction* action = m_ui.menuBar->actionAt(help->pos());
        if (action != nullptr && !action->isEnabled() && !action->statusTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), action->statusTip(), m_ui.menuBar);
            return true;
        }
    }
    // Ctrl with the wheel over editor or console zooms both together; the widgets' own
    // zoom would size only one of them.
    if (event->type() == QEvent::Wheel &&
        (watched == m_ui.editor->viewport() || watched == m_ui.compileOutput->viewport())) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // angleDelta() comes in eighths of a degree, with 120 per ordinary wheel notch. For
            // example, 240 gives 2 steps. A touchpad delta under 120 gives 0, and the event is
            // swallowed without zooming.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) {
                // The editor is made the current target first, so zooming from the console also
                // goes through the editor's actions.
                m_editorActions->setCurrent(m_ui.editor);
                m_editorActions->zoomBy(steps);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::documentWasModified() {
    const bool modified = m_ui.editor->document()->isModified();
    setWindowModified(modified);
    // The icons are redrawn on every call, red while the document is modified and blue once saved
    // or undone back to the saved text.
    m_ui.actionSave->setIcon(AppIcons::save(modified));
    m_ui.actionSave_As->setIcon(AppIcons::saveAs(modified));
}

void MainWindow::showAbout() {
    m_dialogs->message(
        this, QMessageBox::Information, QStringLiteral("About"),
        QStringLiteral("VALTORIS Assembler ") + QStringLiteral(VALTORIS_ASSEMBLER_VERSION) +
            QStringLiteral("\n\nThe retargetable assembler of the VALTORIS suite, with its own "
                           "program editor.\nA processor is described in a definition file "
                           "written in VESK; programs are assembled into ZEVAN v3.0 listings "
                           "that the suite's simulator reads."),
        QMessageBox::Ok);
}
