#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "window/StatusBar.h"

class CodeEditor;
class FindAndReplaceDialog;
class GotoLineDialog;
class QAction;
class QWidget;
class ValueDisplayPopup;

// The editing, search, go-to and zoom actions, one set for every editor window: they act on
// the editor whose window was used last, and what they report reads the same in every
// window. Undo, Redo, Copy and Cut follow that editor's availability.
class EditorActions : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* undo;
        QAction* redo;
        QAction* cut;
        QAction* copy;
        QAction* paste;
        QAction* moveLineUp;
        QAction* moveLineDown;
        QAction* uppercase;
        QAction* lowercase;
        QAction* togglecase;
        QAction* find;
        QAction* replace;
        QAction* findNext;
        QAction* findPrevious;
        QAction* gotoLine;
        QAction* zoomIn;
        QAction* zoomOut;
        QAction* zoomReset;
    };

    // One editor window's side of the actions.
    struct Editor {
        CodeEditor* editor = nullptr;
        FindAndReplaceDialog* findDialog = nullptr;
        GotoLineDialog* gotoLineDialog = nullptr;
        ValueDisplayPopup* zoomIndicator = nullptr;
        std::function<int()> fontSize;
        std::function<void(int)> setFontSize;
        std::function<void(const QString&, StatusBar::Form, int timeoutMs, bool beep)> showStatus;
    };

    // `beepOnErrors` is asked each time a search is refused.
    EditorActions(const Actions& actions, std::function<bool()> beepOnErrors,
                  QObject* parent = nullptr);

    const Actions& actions() const { return m_actions; }
    // The edit and the search actions, in menu order (a null entry is a separator).
    QList<QAction*> editMenu() const;
    QList<QAction*> searchMenu() const;

    // Registers an editor; activating `window` or one of its search dialogs makes it the one
    // the actions work on. The first editor registered is current at start.
    void add(QWidget* window, const Editor& editor);
    void setCurrent(const CodeEditor* editor);
    CodeEditor* current() const;

    void zoomTo(int size);
    void zoomBy(int steps);
    // Tells the user what a Find Next or Find Previous found (the form's result code).
    void showSearchResult(int result);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Editor* currentEditor() const;
    void bindAvailability();
    void findAgain(bool forward);

    Actions m_actions;
    std::function<bool()> m_beepOnErrors;
    std::vector<Editor> m_editors;
    std::vector<std::pair<QPointer<QWidget>, int>> m_windows;  // window -> index in m_editors
    int m_current = -1;
    QList<QMetaObject::Connection> m_availability;
};
