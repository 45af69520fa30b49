#include <QApplication>
#include <QDir>

#include "CommandLine.h"
#include "MainWindow.h"

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    const CommandLine commandLine =
        CommandLine::parse(QCoreApplication::arguments(), QDir::currentPath(),
                           QCoreApplication::applicationDirPath(), QDir::homePath());
    MainWindow window(commandLine.startFolder, commandLine.startedFromSimulator);
    window.show();
    if (!commandLine.warning.isEmpty()) {
        window.showWarningBox(commandLine.warning);
    } else if (!commandLine.fileArgument.isEmpty()) {
        window.openFileArgument(commandLine.fileArgument);
    }
    window.startEditing();
    return QApplication::exec();
}
