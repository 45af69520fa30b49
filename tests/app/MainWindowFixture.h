#pragma once

#include <QAction>
#include <memory>

#include "CodeEditor.h"
#include "CompileOutput.h"
#include "MainWindow.h"
#include "StatusBar.h"
#include "TestSupport.h"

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
