#pragma once

#include <QStringList>

// The recently opened or saved programs, newest first, without repeats.
class RecentFiles {
public:
    static constexpr int kMaximum = 10;

    void add(const QString& path);
    void remove(const QString& path);
    void clear() { m_paths.clear(); }
    void setPaths(const QStringList& paths);
    const QStringList& paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

private:
    QStringList m_paths;
};
