#pragma once

#include <QString>
#include <vector>

#include "EngineTypes.h"

// Writing files whole, the names of the files beside a program, and reading back the debug
// section of a listing.
namespace ProgramFile {

enum class SaveResult { Ok, CannotOpen, WriteFailed };

// Writes through a temporary file in the same folder that replaces the program only when it
// was written completely, so a failed save leaves the previous file as it was.
SaveResult save(const QString& path, const QByteArray& bytes, QString& errorText);

// A digest of the file's bytes, to tell whether another program changed it; empty when the
// file cannot be read.
QByteArray fingerprint(const QString& path);

// The copy of unsaved edits kept beside a program until it is saved or closed.
QString recoveryPathFor(const QString& programPath);

// The listing beside a program: its path with the last character replaced by "e".
QString outputPathFor(const QString& programPath);

// The breakpoint entries of a listing's debug section (the line after the first line that
// starts with ".debug"); malformed entries are skipped, a missing file gives none.
std::vector<Breakpoint> readDebugSection(const QString& outputPath);

// One entry such as "<!-12,3>".
bool parseDebugEntry(const QString& entry, Breakpoint& result);

}  // namespace ProgramFile
