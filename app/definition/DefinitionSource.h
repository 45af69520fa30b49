#pragma once

#include <QByteArray>
#include <QString>

// The definition file the user chose and the file whose lines the engine read: the same
// file, or the one a first-line #include names. Remembers both as they were at the load, so
// that a change made since, by any editor, is noticed before the next assembling.
class DefinitionSource {
public:
    // `linesFile` empty: the include could not be resolved; the chosen file stands for it.
    void set(const QString& path, const QString& linesFile);

    const QString& path() const { return m_path; }
    // The file that the line numbers of definition messages count in.
    const QString& linesFile() const { return m_linesFile; }
    bool isInclude() const;
    bool isEmpty() const { return m_path.isEmpty(); }
    // True for either of the two files.
    bool contains(const QString& file) const;
    // Either file differs from what was loaded (a file removed since counts as changed).
    bool changedOnDisk() const;

private:
    QString m_path;
    QString m_linesFile;
    QByteArray m_pathFingerprint;
    QByteArray m_linesFingerprint;
};
