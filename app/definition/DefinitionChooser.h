#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class UserDialogs;

// Which definition file goes with a program's folder: the one file there is loaded, several
// are offered in the definition dialog, and the user is asked before a loaded definition is
// replaced by one of another folder.
class DefinitionChooser : public QObject {
    Q_OBJECT
public:
    // `load` loads a definition file; `hasDefinition` tells whether one is loaded.
    DefinitionChooser(UserDialogs& dialogs, QWidget* window,
                      std::function<void(const QString&)> warn,
                      std::function<void(const QString&)> load,
                      std::function<bool()> hasDefinition);

    // The program named on the command line was opened from `folder`.
    void atStart(const QString& folder);
    // A program was opened or saved in `folder`; nothing happens when it is the previous one.
    void forNewFolder(const QString& previousFolder, const QString& folder);
    // The definition dialog, starting in `folder`; a chosen file is loaded.
    void withDialog(const QString& folder);

private:
    UserDialogs& m_dialogs;
    QWidget* m_window;
    std::function<void(const QString&)> m_warn;
    std::function<void(const QString&)> m_load;
    std::function<bool()> m_hasDefinition;
};
