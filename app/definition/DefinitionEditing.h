#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

#include "definition/DefinitionSource.h"

class DefinitionView;
class EditorActions;
class QAction;
class QWidget;
class UserDialogs;

// The definition last loaded or tried, and the view that edits it: opened by Edit
// Definition or a definition link, saved edits loaded again, and unsaved edits saved before
// an assembling when the options say so.
class DefinitionEditing : public QObject {
    Q_OBJECT
public:
    // `viewActions` also work in the view (Ctrl+R assembles the program from there).
    DefinitionEditing(UserDialogs& dialogs, EditorActions& actions, QString veskHighlighterFile,
                      QList<QAction*> viewActions, QWidget* window);

    const DefinitionSource& source() const { return m_source; }
    // Known before a load, so that its messages link to the file they count lines in, and
    // kept after a failed one, so that it can be opened and fixed.
    void setSource(const QString& path, const QString& linesFile);
    // The view, once it was opened.
    DefinitionView* view() const { return m_view; }

    void edit();
    // Opens the view at the 1-based line of the file the definition's lines count in.
    void showLine(int line);
    void setEditorFont(const QFont& font);
    // False when the user cancels.
    bool maybeDiscardViewChanges();
    void hideView();
    // Edits of the definition in the view go with the program's when changes are saved on
    // assembling; false when saving failed.
    bool saveViewForAssembling(bool autoSave);

signals:
    // A file of the definition was saved in the view: load the definition again.
    void loadRequested(const QString& path);

private:
    DefinitionView* openedView();

    UserDialogs& m_dialogs;
    EditorActions& m_actions;
    QString m_veskHighlighterFile;
    QList<QAction*> m_viewActions;
    QWidget* m_window;
    QFont m_font;
    DefinitionSource m_source;
    DefinitionView* m_view = nullptr;
};
