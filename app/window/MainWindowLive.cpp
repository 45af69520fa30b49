// The main window's share of live assembling: the worker, the marks in the text, the
// machine-code pane beside the editor with its View menu entry, and the status-bar note.
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "editor/CodeEditor.h"
#include "live/DiagnosticMarks.h"
#include "live/LiveAssembler.h"
#include "live/MachineCodePane.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

namespace {

// The View menu, made here when no other part of the window has made it yet.
QMenu* viewMenu(MainWindowUi& ui) {
    // Looks the menu up by its object name, so a View menu that some other part of the window
    // already made is reused and no second one appears.
    if (auto* menu = ui.menuBar->findChild<QMenu*>(QStringLiteral("menuView"))) {
        return menu;
    }
    // Parented to the menu bar and inserted before the menu held in menuWindow, so View lands just
    // left of it rather than at the end of the bar.
    auto* menu = new QMenu(QStringLiteral("&View"), ui.menuBar);
    menu->setObjectName(QStringLiteral("menuView"));
    ui.menuBar->insertMenu(ui.menuWindow->menuAction(), menu);
    return menu;
}

}  // namespace

// Reads both live flags from storage into the options first, because the pane's visibility, the
// action's checked state and the worker's enabled state below are all set from them; it uses the
// editor, editor area, status field and menu bar, so setupUi must have built them already.
void MainWindow::setUpLiveAssembling() {
    CodeEditor* editor = m_ui.editor;
    m_options.liveAssembling = m_storage.liveAssembling();
    m_options.machineCodePane = m_storage.machineCodePane();

    // The pane stands right of the editor, in one row with it.
    auto* row = new QWidget(m_ui.editorArea);
    row->setObjectName(QStringLiteral("editorRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    // replaceWidget puts the row where the editor stood, under the title bar, and returns the
    // layout item that held the editor; deleting that item frees the item, not the editor, which
    // the row's layout then takes. Stretch 1 gives the editor all spare width.
    delete m_ui.editorArea->layout()->replaceWidget(editor, row);
    rowLayout->addWidget(editor, 1);
    m_machineCodePane = new MachineCodePane(editor, row);
    rowLayout->addWidget(m_machineCodePane);
    m_machineCodePane->setVisible(m_options.machineCodePane);

    m_machineCodePaneAction = new QAction(QStringLiteral("Machine Code Pane"), this);
    m_machineCodePaneAction->setObjectName(QStringLiteral("actionMachineCodePane"));
    m_machineCodePaneAction->setToolTip(
        QStringLiteral("Show or hide the address and machine code of each line beside the "
                       "editor"));
    m_machineCodePaneAction->setCheckable(true);
    m_machineCodePaneAction->setChecked(m_options.machineCodePane);
    viewMenu(m_ui)->addAction(m_machineCodePaneAction);
    // The option and the pane change together, so the saved option matches what is shown;
    // setChecked above runs before this connect and so does not call the lambda at start-up.
    connect(m_machineCodePaneAction, &QAction::toggled, this, [this](bool shown) {
        m_options.machineCodePane = shown;
        m_machineCodePane->setVisible(shown);
    });

    m_liveNote = new QLabel(m_ui.statusField);
    m_liveNote->setObjectName(QStringLiteral("liveDiagnosticsNote"));
    // The note joins the status layout only when that layout is a box layout; the stretch pushes
    // it to the right end.
    if (auto* statusLayout = qobject_cast<QBoxLayout*>(m_ui.statusField->layout())) {
        statusLayout->addStretch(1);
        statusLayout->addWidget(m_liveNote);
    }

    m_diagnosticMarks = new DiagnosticMarks(editor);
    // The worker follows the editor's document; its two signals drive showLiveResult and
    // withdrawLiveResult below.
    m_live = new LiveAssembler(editor->document(), this);
    m_live->setEnabled(m_options.liveAssembling);
    connect(m_live, &LiveAssembler::resultReady, this, &MainWindow::showLiveResult);
    connect(m_live, &LiveAssembler::withdrawn, this, &MainWindow::withdrawLiveResult);
}

// Only the worker's enabled state is applied again; the pane's visibility follows the View action
// instead.
void MainWindow::applyLiveOptions() {
    m_live->setEnabled(m_options.liveAssembling);
}

// The marks are updated first, because the summary and counts read below come from them. Errors
// outrank warnings: 2 errors and 1 warning give the error colour; 0 and 0 give Note, whose empty
// style sheet restores the default text colour.
void MainWindow::showLiveResult(const std::shared_ptr<const LiveResult>& result) {
    m_diagnosticMarks->show(result->diagnostics);
    m_machineCodePane->showResult(result);
    m_liveNote->setText(m_diagnosticMarks->summary());
    const Severity worst = m_diagnosticMarks->errorCount() > 0     ? Severity::Error
                           : m_diagnosticMarks->warningCount() > 0 ? Severity::Warning
                                                                   : Severity::Note;
    m_liveNote->setStyleSheet(worst == Severity::Note
                                  ? QString()
                                  : QStringLiteral("QLabel { color : %1; }")
                                        .arg(DiagnosticMarks::colourOf(worst).name()));
}

// Clears marks, pane and note together, so nothing from an earlier result stays on screen.
void MainWindow::withdrawLiveResult() {
    m_diagnosticMarks->clear();
    m_machineCodePane->clear();
    m_liveNote->clear();
}

// Returns the summary last shown, or an empty string after a withdrawal.
QString MainWindow::liveNote() const {
    return m_liveNote->text();
}
