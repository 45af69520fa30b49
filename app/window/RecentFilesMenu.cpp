/*
 * Keeps a RecentFiles list and mirrors it into a QMenu. Each change to the list (setPaths, add,
 * clear, dropping a missing file) is followed by rebuild, which replaces every menu entry and
 * enables the submenu and the clear action only while the list has entries. Choosing an entry
 * emits openRequested for a file that exists, or else asks through UserDialogs whether to drop the
 * path.
 */
#include "window/RecentFilesMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "dialogs/UserDialogs.h"

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* clearAction, UserDialogs& dialogs,
                                 QWidget* window)
    : QObject(window),
      m_menu(menu),
      m_clearAction(clearAction),
      m_dialogs(dialogs),
      m_window(window) {
    connect(clearAction, &QAction::triggered, this, &RecentFilesMenu::clear);
    // Building the still empty menu here disables the submenu and the clear action until a path
    // arrives.
    rebuild();
}

void RecentFilesMenu::setPaths(const QStringList& paths) {
    m_files.setPaths(paths);
    rebuild();
}

void RecentFilesMenu::add(const QString& path) {
    m_files.add(path);
    rebuild();
}

void RecentFilesMenu::clear() {
    const auto answer = m_dialogs.message(
        m_window, QMessageBox::Warning, QStringLiteral("Warning!"),
        QStringLiteral("The list of recently used files will be deleted!\n\nAre you sure?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        m_files.clear();
        rebuild();
    }
}

void RecentFilesMenu::choose(const QString& path) {
    if (QFileInfo::exists(path)) {
        emit openRequested(path);
        return;
    }
    // A missing file is never opened; if the user keeps it, the list and the menu stay as they
    // were.
    const auto answer = m_dialogs.message(
        m_window, QMessageBox::Warning, QStringLiteral("File open failed!"),
        QStringLiteral("The file selected from recent list does not exist!\nMaybe it was "
                       "deleted, or USB-disk is not connected to computer.\n\nDo you want to "
                       "remove the file from the recent list?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        m_files.remove(path);
        rebuild();
    }
}

void RecentFilesMenu::rebuild() {
    // Deferred deletion: the menu is rebuilt from inside the triggered signal of one of its
    // own entries.
    for (QAction* old : m_menu->actions()) {
        m_menu->removeAction(old);
        old->deleteLater();
    }
    for (const QString& path : m_files.paths()) {
        QAction* action = m_menu->addAction(path);
        action->setData(path);
        // The path is captured by value, so each entry stays bound to its own path after m_files
        // changes.
        connect(action, &QAction::triggered, this, [this, path] { choose(path); });
    }
    const bool any = !m_files.isEmpty();
    m_menu->setEnabled(any);
    m_clearAction->setEnabled(any);
}
