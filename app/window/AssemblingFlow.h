#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "dialogs/ExportDialog.h"

class OptionsBinding;
class QMainWindow;
class UserDialogs;
struct EditorOptions;
struct MainWindowUi;

namespace valtoris {
class MemoryImage;
}

// The Assemble and Assemble-and-Exit flows and the machine-code export built on them: the
// program saved first, the assembling run, its result in the status bar and the console
// shown as the options say.
class AssemblingFlow : public QObject {
    Q_OBJECT
public:
    // What the flows need of the window.
    struct Hooks {
        std::function<bool()> ready;  // a definition is loaded and the program has a name
        std::function<bool()> saveCurrent;
        std::function<void()> prepareConsole;
        // The assembling itself: the driver's result; `image` receives the machine code.
        std::function<int(valtoris::MemoryImage* image)> assemble;
        std::function<QString()> programPath;
    };

    AssemblingFlow(MainWindowUi& ui, const EditorOptions& options, UserDialogs& dialogs,
                   OptionsBinding& optionsBinding, QMainWindow* window, Hooks hooks);

    // The driver's result, or -2 when the assembling did not start; `image` receives the
    // machine code of a written listing.
    int run(bool andExit, valtoris::MemoryImage* image = nullptr);
    // Assembles as the Assemble action does and writes the machine code of a successful
    // assembling; a failed one leaves no image behind, not even an old one.
    void exportMachineCode();

    bool lastSucceeded() const { return m_lastSuccess; }
    bool lastMachineCodeEmpty() const { return m_lastEmpty; }

private:
    void showExportProblem(const QString& text);

    MainWindowUi& m_ui;
    const EditorOptions& m_options;
    UserDialogs& m_dialogs;
    OptionsBinding& m_optionsBinding;
    QMainWindow* m_window;
    Hooks m_hooks;
    bool m_lastSuccess = false;
    bool m_lastEmpty = false;
    ExportChoice m_exportChoice;
};
