#include "window/RecentFiles.h"

void RecentFiles::add(const QString& path) {
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kMaximum) {
        m_paths.removeLast();
    }
}

void RecentFiles::remove(const QString& path) {
    m_paths.removeAll(path);
}

void RecentFiles::setPaths(const QStringList& paths) {
    m_paths.clear();
    // Added oldest first so that a hand-edited list with repeats or too many entries is
    // cleaned the same way as one built by the window.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        if (!it->isEmpty()) {
            add(*it);
        }
    }
}
