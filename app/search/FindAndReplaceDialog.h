#pragma once

#include <QDialog>

class CodeEditor;
class FindAndReplaceForm;
class QTabBar;
class UserDialogs;

// The modeless search dialog with a "Find" and a "Replace" tab over one shared form; its
// window title is the name of the current tab. It is created once with the main window and
// only shown and hidden, so its settings last while the program runs.
class FindAndReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Tab { kFindTab = 0, kReplaceTab = 1 };

    FindAndReplaceDialog(CodeEditor* editor, UserDialogs& dialogs, QWidget* parent = nullptr);

    FindAndReplaceForm* form() const { return m_form; }
    int currentTab() const;

public slots:
    void openFindDialog();
    void openReplaceDialog();

private:
    void openOnTab(Tab tab);
    void tabChanged(int index);

    QTabBar* m_tabs;
    FindAndReplaceForm* m_form;
};
