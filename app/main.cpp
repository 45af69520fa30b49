#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <csignal>

#include "CommandLine.h"
#include "window/MainWindow.h"

namespace {

int signalSockets[2] = {-1, -1};

void onTerminationSignal(int) {
    // Only async-signal-safe work here; the event loop picks the byte up and quits.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[1], &byte, 1);
}

// SIGTERM and SIGINT leave the event loop normally, so that the window is destroyed and its
// lock file removed instead of being left beside the program.
void quitOnTerminationSignals(QCoreApplication& application) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    // Lets Wayland desktops pair the window with the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("valtoris-assembler"));
    quitOnTerminationSignals(application);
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
