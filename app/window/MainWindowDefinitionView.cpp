// The main window's side of the definition view: opening it, following definition links,
// and loading the definition again when its file changed.
#include "definition/DefinitionView.h"
#include "editor/CodeEditor.h"
#include "window/MainWindow.h"

DefinitionView* MainWindow::openedDefinitionView() {
    if (m_definitionView == nullptr) {
        m_definitionView = new DefinitionView(
            *m_dialogs, m_highlighterFolder + QStringLiteral("/definitions/vesk.xml"), this);
        m_definitionView->setEditorFont(m_ui.editor->font());
        // The view's Ctrl+R assembles the program as well.
        m_definitionView->addAction(m_ui.actionAssemble);
        m_definitionView->addAction(m_ui.actionAssembleAndExit);
        connect(m_definitionView, &DefinitionView::saved, this, &MainWindow::definitionSaved);
    }
    return m_definitionView;
}

void MainWindow::on_actionEditDefinition_triggered() {
    if (!m_definitionSource.isEmpty()) {
        openedDefinitionView()->openDefinition(m_definitionSource);
    }
}

void MainWindow::showDefinitionLine(int line) {
    if (!m_definitionSource.isEmpty()) {
        openedDefinitionView()->showLine(m_definitionSource.linesFile(), line);
    }
}

void MainWindow::definitionSaved(const QString& path) {
    // Saving the file that another one only includes loads the including one, as chosen.
    loadDefinitionFile(m_definitionSource.contains(path) ? m_definitionSource.path() : path);
}

bool MainWindow::refreshDefinition() {
    // Edits in the definition view go with the program's when changes are saved on
    // assembling; the reload below then picks them up.
    if (m_definitionView != nullptr && m_definitionView->isModified() &&
        m_options.autoSaveOnAssembling &&
        m_definitionSource.contains(m_definitionView->filePath())) {
        const QSignalBlocker quiet(m_definitionView);
        if (!m_definitionView->save()) {
            return false;
        }
    }
    if (!m_definitionSource.changedOnDisk()) {
        return true;
    }
    return loadPreparedDefinition(m_definitionSource.path());
}
