#pragma once

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>

#include "TestSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "window/MainWindow.h"
#include "window/StatusBar.h"

// A main window under test with its scripted dialogs and the widgets the tests look at.
struct Window {
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs* dialogs = nullptr;

    MainWindow* operator->() const { return window.get(); }
    QAction* action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    CodeEditor* editor() const { return window->findChild<CodeEditor*>("GlavniEditor"); }
    CompileOutput* console() const { return window->findChild<CompileOutput*>("compileOutput"); }
    StatusBar* status() const { return window->findChild<StatusBar*>("statusField"); }
    QWidget* consoleArea() const { return window->findChild<QWidget*>("consoleArea"); }
};

// A window with scripted dialogs, not shown yet.
inline Window makeWindow(const QString& folder, bool fromSimulator = false) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    Window result;
    result.dialogs = scripted.get();
    result.window = std::make_unique<MainWindow>(folder, fromSimulator, std::move(scripted));
    return result;
}

// A folder with a definition and the program prog.a, opened in a shown window as from the
// command line, from a start folder of its own.
struct ProgramProject {
    QTemporaryDir dir;
    QTemporaryDir start;
    QString program;
    Window w;

    ProgramProject(const QString& definitionName, const QByteArray& definition,
                   const QByteArray& text) {
        writeTextFile(dir.filePath(definitionName), definition);
        program = dir.filePath("prog.a");
        writeTextFile(program, text);
        auto scripted = std::make_unique<ScriptedDialogs>();
        w.dialogs = scripted.get();
        w.window = std::make_unique<MainWindow>(start.path(), false, std::move(scripted));
        w->show();
        w->openFileArgument(program);
    }
};
// The middle of the character at `column` of console line `block`, a pixel to the right.
inline QPoint pointOf(CompileOutput* console, int block, int column) {
    QTextCursor cursor(console->document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    return console->cursorRect(cursor).center() + QPoint(1, 0);
}

// Moves the mouse to the point, as a user would before clicking, then clicks.
inline void clickConsole(CompileOutput* console, const QPoint& point) {
    QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(console->viewport(), &move);
    QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}
