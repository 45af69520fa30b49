/*
 * Turns the program's arguments into a CommandLine: a start folder, an optional file to open, a
 * flag for a start from the simulator, and a warning when the arguments cannot be used.
 */
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

const QString CommandLine::kSimulatorSwitch = QStringLiteral("-started_from_simulator");
const QString CommandLine::kWrongArguments = QStringLiteral(
    "  Wrong arguments: only 0 or 1 argument is allowed\nArgument can be: mnemonic-file (*.a) "
    "or assembler-file (*.assembler))\n\nArguments are ignored!");

namespace {

QString canonicalOrClean(const QString& folder) {
    // canonicalFilePath is empty for a path that does not exist; the cleaned path is compared
    // then.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& currentFolder,
                               const QString& executableFolder, const QString& homeFolder) {
    CommandLine result;
    // Started by a double click, the current folder is the executable's own; options and
    // dialogs then belong in the user's home instead.
    result.startFolder = canonicalOrClean(currentFolder) == canonicalOrClean(executableFolder)
                             ? homeFolder
                             : currentFolder;
    // Accepted forms are the name alone, the name and a file, or the name, a file and the
    // simulator switch. Any other list, such as three arguments with a different third, sets the
    // warning and no file.
    if (arguments.size() == 2) {
        result.fileArgument = arguments.at(1);
    } else if (arguments.size() == 3 && arguments.at(2) == kSimulatorSwitch) {
        result.fileArgument = arguments.at(1);
        result.startedFromSimulator = true;
    } else if (arguments.size() != 1) {
        result.warning = kWrongArguments;
    }
    return result;
}
