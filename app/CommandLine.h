#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: the start folder, an optional file to open, whether the
// simulator started us, and the warning for a command line we cannot use.
struct CommandLine {
    QString startFolder;
    QString fileArgument;
    bool startedFromSimulator = false;
    QString warning;  // empty when the arguments are valid

    static const QString kSimulatorSwitch;
    static const QString kWrongArguments;

    // `arguments` includes the program's own name first, as QCoreApplication gives it.
    static CommandLine parse(const QStringList& arguments, const QString& currentFolder,
                             const QString& executableFolder, const QString& homeFolder);
};
