/*
 * Creates the definition view on first use and keeps it, and turns the view's saves into
 * loadRequested for the owner. edit and showLine do nothing until setSource has named a
 * definition. The font is kept here as well as in the view, so that a view created later starts
 * with the latest font.
 */
#include "definition/DefinitionEditing.h"

#include <QSignalBlocker>

#include "definition/DefinitionView.h"

DefinitionEditing::DefinitionEditing(UserDialogs& dialogs, EditorActions& actions,
                                     QString veskHighlighterFile, QList<QAction*> viewActions,
                                     QWidget* window)
    : QObject(window),
      m_dialogs(dialogs),
      m_actions(actions),
      m_veskHighlighterFile(std::move(veskHighlighterFile)),
      m_viewActions(std::move(viewActions)),
      m_window(window),
      m_font(window->font()) {}

void DefinitionEditing::setSource(const QString& path, const QString& linesFile) {
    m_source.set(path, linesFile);
}

DefinitionView* DefinitionEditing::openedView() {
    if (m_view == nullptr) {
        // m_view is assigned only here, so the other methods read nullptr as "never opened".
        m_view = new DefinitionView(m_dialogs, m_actions, m_veskHighlighterFile, m_window);
        m_view->setEditorFont(m_font);
        m_view->addActions(m_viewActions);
        // Saving the file that another one only includes loads the including one, as chosen.
        connect(m_view, &DefinitionView::saved, this, [this](const QString& path) {
            // A saved file that is neither the chosen file nor its lines file is requested as a
            // definition of its own.
            emit loadRequested(m_source.contains(path) ? m_source.path() : path);
        });
    }
    return m_view;
}

void DefinitionEditing::edit() {
    if (!m_source.isEmpty()) {
        openedView()->openDefinition(m_source);
    }
}

void DefinitionEditing::showLine(int line) {
    if (!m_source.isEmpty()) {
        openedView()->showLine(m_source.linesFile(), line);
    }
}

void DefinitionEditing::setEditorFont(const QFont& font) {
    m_font = font;
    if (m_view != nullptr) {
        m_view->setEditorFont(font);
    }
}

bool DefinitionEditing::maybeDiscardViewChanges() {
    return m_view == nullptr || m_view->maybeDiscardChanges();
}

void DefinitionEditing::hideView() {
    if (m_view != nullptr) {
        m_view->hide();
    }
}

bool DefinitionEditing::saveViewForAssembling(bool autoSave) {
    // Nothing to save counts as success: no view, no edits, auto-save off, or the view shows a
    // file outside the loaded definition.
    if (m_view == nullptr || !m_view->isModified() || !autoSave ||
        !m_source.contains(m_view->filePath())) {
        return true;
    }
    // The caller loads the definition again itself, with the assembling's console.
    const QSignalBlocker quiet(m_view);
    return m_view->save();
}
