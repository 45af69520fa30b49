/*
 * Records the chosen definition file and the file its lines count in, together with a fingerprint
 * of each taken when set is called. changedOnDisk compares fresh fingerprints against those. Files
 * are compared through sameFile, and an empty path never matches anything.
 */
#include "definition/DefinitionSource.h"

#include <QFileInfo>

#include "document/ProgramFile.h"

namespace {

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    // A canonical path resolves links but is empty for a file that does not exist, so absolute
    // paths are compared instead.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return canonicalA.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                                : canonicalA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

void DefinitionSource::set(const QString& path, const QString& linesFile) {
    m_path = path;
    // With no lines file both names are the same path, so isInclude is false and contains matches
    // only the chosen file.
    m_linesFile = linesFile.isEmpty() ? path : linesFile;
    m_pathFingerprint = ProgramFile::fingerprint(m_path);
    m_linesFingerprint = ProgramFile::fingerprint(m_linesFile);
}

bool DefinitionSource::isInclude() const {
    return !m_path.isEmpty() && !sameFile(m_path, m_linesFile);
}

bool DefinitionSource::contains(const QString& file) const {
    return sameFile(file, m_path) || sameFile(file, m_linesFile);
}

bool DefinitionSource::changedOnDisk() const {
    if (m_path.isEmpty()) {
        return false;
    }
    return ProgramFile::fingerprint(m_path) != m_pathFingerprint ||
           ProgramFile::fingerprint(m_linesFile) != m_linesFingerprint;
}
