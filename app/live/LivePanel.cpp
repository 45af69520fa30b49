/*
 * Builds the live-assembly parts of the main window and wires them together. A row widget puts the
 * machine-code pane beside the editor, a checkable View action toggles the pane, and a status
 * label shows the diagnostic summary. The LiveAssembler's resultReady and withdrawn signals feed
 * the marks, the pane and the label. The two options are read from storage once and then kept in
 * the shared options struct.
 */
#include "live/LivePanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "editor/CodeEditor.h"
#include "live/DiagnosticMarks.h"
#include "live/LiveAssembler.h"
#include "live/MachineCodePane.h"
#include "options/OptionsStorage.h"
#include "window/MainWindowUi.h"
#include "window/StatusBar.h"

namespace {

// The View menu, made here when no other part of the window has made it yet.
QMenu* viewMenu(MainWindowUi& ui) {
    // The menu is looked up by object name, so whichever part of the window comes first makes it
    // and the rest add to the same menu.
    if (auto* menu = ui.menuBar->findChild<QMenu*>(QStringLiteral("menuView"))) {
        return menu;
    }
    auto* menu = new QMenu(QStringLiteral("&View"), ui.menuBar);
    menu->setObjectName(QStringLiteral("menuView"));
    // Placed just before the Window menu.
    ui.menuBar->insertMenu(ui.menuWindow->menuAction(), menu);
    return menu;
}

}  // namespace

LivePanel::LivePanel(MainWindowUi& ui, EditorOptions& options, const OptionsStorage& storage,
                     QObject* parent)
    : QObject(parent), m_options(options) {
    CodeEditor* editor = ui.editor;
    m_options.liveAssembling = storage.liveAssembling();
    m_options.machineCodePane = storage.machineCodePane();

    // The pane stands right of the editor, in one row with it.
    auto* row = new QWidget(ui.editorArea);
    row->setObjectName(QStringLiteral("editorRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    // replaceWidget hands back the layout item that held the editor, which is deleted here. The
    // editor then joins the row with stretch 1, so it takes all the width the fixed-width pane
    // leaves.
    delete ui.editorArea->layout()->replaceWidget(editor, row);
    rowLayout->addWidget(editor, 1);
    m_machineCodePane = new MachineCodePane(editor, row);
    rowLayout->addWidget(m_machineCodePane);
    m_machineCodePane->setVisible(m_options.machineCodePane);

    m_machineCodePaneAction = new QAction(QStringLiteral("Machine Code Pane"), ui.menuBar);
    m_machineCodePaneAction->setObjectName(QStringLiteral("actionMachineCodePane"));
    m_machineCodePaneAction->setToolTip(
        QStringLiteral("Show or hide the address and machine code of each line beside the "
                       "editor"));
    m_machineCodePaneAction->setCheckable(true);
    m_machineCodePaneAction->setChecked(m_options.machineCodePane);
    viewMenu(ui)->addAction(m_machineCodePaneAction);
    // The options struct follows the menu action, so the pane setting stays current without the
    // options dialog.
    connect(m_machineCodePaneAction, &QAction::toggled, this, [this](bool shown) {
        m_options.machineCodePane = shown;
        m_machineCodePane->setVisible(shown);
    });

    m_liveNote = new QLabel(ui.statusField);
    m_liveNote->setObjectName(QStringLiteral("liveDiagnosticsNote"));
    // The note joins the status layout only when that layout is a box layout; the stretch pushes
    // it to the right end.
    if (auto* statusLayout = qobject_cast<QBoxLayout*>(ui.statusField->layout())) {
        statusLayout->addStretch(1);
        statusLayout->addWidget(m_liveNote);
    }

    m_diagnosticMarks = new DiagnosticMarks(editor);
    m_live = new LiveAssembler(editor->document(), this);
    // When the option is on this returns at once, since enabled is the default. When it is off,
    // the withdrawn signal goes out before the connections below, so nothing receives it, which is
    // fine while nothing has been shown yet.
    m_live->setEnabled(m_options.liveAssembling);
    connect(m_live, &LiveAssembler::resultReady, this, &LivePanel::showResult);
    connect(m_live, &LiveAssembler::withdrawn, this, &LivePanel::withdrawResult);
}

void LivePanel::applyOptions() {
    // Only the live option is applied here; the pane's visibility follows its menu action.
    m_live->setEnabled(m_options.liveAssembling);
}

void LivePanel::showResult(const std::shared_ptr<const LiveResult>& result) {
    m_diagnosticMarks->show(result->diagnostics);
    m_machineCodePane->showResult(result);
    m_liveNote->setText(m_diagnosticMarks->summary());
    // The label takes the colour of the worst counted severity; Note stands for none and clears
    // the style sheet back to the default look.
    const Severity worst = m_diagnosticMarks->errorCount() > 0     ? Severity::Error
                           : m_diagnosticMarks->warningCount() > 0 ? Severity::Warning
                                                                   : Severity::Note;
    m_liveNote->setStyleSheet(worst == Severity::Note
                                  ? QString()
                                  : QStringLiteral("QLabel { color : %1; }")
                                        .arg(DiagnosticMarks::colourOf(worst).name()));
}

void LivePanel::withdrawResult() {
    m_diagnosticMarks->clear();
    m_machineCodePane->clear();
    m_liveNote->clear();
}

QString LivePanel::note() const {
    return m_liveNote->text();
}
