#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "window/RecentFiles.h"

class QAction;
class QMenu;
class QWidget;
class UserDialogs;

// The "Open Recent..." submenu over the recent-files list, with "Clear Recent Files" and the
// question about an entry whose file is gone.
class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    RecentFilesMenu(QMenu* menu, QAction* clearAction, UserDialogs& dialogs, QWidget* window);

    const QStringList& paths() const { return m_files.paths(); }
    void setPaths(const QStringList& paths);
    // A file was opened or saved: it moves to the front.
    void add(const QString& path);
    // Asks, then empties the list.
    void clear();

signals:
    // An entry whose file exists was chosen.
    void openRequested(const QString& path);

private:
    void choose(const QString& path);
    void rebuild();

    QMenu* m_menu;
    QAction* m_clearAction;
    UserDialogs& m_dialogs;
    QWidget* m_window;
    RecentFiles m_files;
};
