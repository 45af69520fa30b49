/*
 * ProgramFile writes a program file in one atomic step, digests a file so callers can tell whether
 * another program changed it, names the recovery copy and the listing that sit beside a program,
 * and reads the breakpoint list from a listing's debug section. The functions share no state.
 */
#include "document/ProgramFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace ProgramFile {

SaveResult save(const QString& path, const QByteArray& bytes, QString& errorText) {
    // QSaveFile writes to a temporary file and replaces path only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = file.errorString();
        return SaveResult::CannotOpen;
    }
    if (file.write(bytes) != bytes.size()) {
        errorText = file.errorString();
        // Discards the temporary file, so the old file stays as it was.
        file.cancelWriting();
        return SaveResult::WriteFailed;
    }
    if (!file.commit()) {
        errorText = file.errorString();
        return SaveResult::WriteFailed;
    }
    return SaveResult::Ok;
}

QByteArray fingerprint(const QString& path) {
    QFile file(path);
    // An empty digest stands for "cannot read"; SHA-1 output is never empty, so callers can tell
    // the two apart.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

QString recoveryPathFor(const QString& programPath) {
    return programPath + QStringLiteral(".recovery");
}

QString outputPathFor(const QString& programPath) {
    // Example: "prog.a" gives "prog.e"; an empty program path gives an empty result, which
    // readDebugSection treats as no listing.
    return programPath.isEmpty() ? QString() : programPath.chopped(1) + QLatin1Char('e');
}

bool parseDebugEntry(const QString& entry, Breakpoint& result) {
    QString rest = entry;
    // The mark is the presence of '!' anywhere in the entry; all '<', '>' and '!' are then
    // dropped. Example: "<!-12,3>" becomes "-12,3", giving line -12, macroLine 3 and mark true.
    const bool mark = rest.contains(QLatin1Char('!'));
    rest.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('!'));
    const QStringList parts = rest.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return false;
    }
    bool lineOk = false;
    bool macroOk = false;
    const int line = parts.at(0).toInt(&lineOk);
    const int macroLine = parts.at(1).toInt(&macroOk);
    if (!lineOk || !macroOk || line == 0 || macroLine < 0) {
        return false;
    }
    result.line = line;
    result.macroLine = macroLine;
    result.mark = mark;
    return true;
}

std::vector<Breakpoint> readDebugSection(const QString& outputPath) {
    std::vector<Breakpoint> entries;
    QFile file(outputPath);
    if (outputPath.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return entries;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // Only the line after the first ".debug" line is read; the break ends the search there.
    while (!in.atEnd()) {
        if (!in.readLine().startsWith(QLatin1String(".debug"))) {
            continue;
        }
        const QString list = in.readLine();
        for (const QString& entry : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Breakpoint breakpoint;
            if (parseDebugEntry(entry, breakpoint)) {
                entries.push_back(breakpoint);
            }
        }
        break;
    }
    return entries;
}

}  // namespace ProgramFile
