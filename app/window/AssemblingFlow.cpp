/*
 * Runs the assembling for the window. run() stops when the ready hook says no. It then gets a
 * modified program saved, either automatically or after asking, and has the console prepared.
 * Finally it calls the assemble hook and maps the result to a status message, the last-result
 * flags and whether the console is shown. Result 0 is success, 1 is empty machine code, and
 * anything else is failure. exportMachineCode() first asks for a target and refuses one that would
 * overwrite the program or its listing. It then calls run() with an image and writes that image.
 * The references given to the constructor must outlive this object.
 */
#include "window/AssemblingFlow.h"

#include <QFileInfo>
#include <QMainWindow>

#include "dialogs/UserDialogs.h"
#include "editor/CodeEditor.h"
#include "editor/SelectionsHandler.h"
#include "options/OptionsBinding.h"
#include "options/OptionsStorage.h"
#include "window/MainWindowUi.h"
#include "window/StatusBar.h"

AssemblingFlow::AssemblingFlow(MainWindowUi& ui, const EditorOptions& options, UserDialogs& dialogs,
                               OptionsBinding& optionsBinding, QMainWindow* window, Hooks hooks)
    : QObject(window),
      m_ui(ui),
      m_options(options),
      m_dialogs(dialogs),
      m_optionsBinding(optionsBinding),
      m_window(window),
      m_hooks(std::move(hooks)) {}

void AssemblingFlow::showExportProblem(const QString& text) {
    m_dialogs.message(m_window, QMessageBox::Critical, QStringLiteral("Export Machine Code"), text,
                      QMessageBox::Ok);
}

int AssemblingFlow::run(bool andExit, valtoris::MemoryImage* image) {
    // When the ready hook refuses, nothing is shown and -2 is returned. The disabled Assemble
    // actions already carry the reason in their tool tips.
    if (!m_hooks.ready()) {
        return -2;
    }
    // The mark is cleared before any save dialog appears, whether or not the assembling goes
    // ahead.
    m_ui.editor->selectionsHandler()->clearMark();
    if (m_ui.editor->document()->isModified()) {
        bool saved = false;
        if (m_options.autoSaveOnAssembling) {
            saved = m_hooks.saveCurrent();
        } else {
            const auto answer = m_dialogs.message(
                m_window, QMessageBox::Warning, QStringLiteral("Warning!"),
                QStringLiteral("The assembly program has been changed.\nIt must be saved to "
                               "proceed with assembling.\n\nDo you want to save your changes?"),
                QMessageBox::Save | QMessageBox::Cancel);
            // Both Cancel and a failed save leave saved false, so the assembling does not start.
            saved = answer == QMessageBox::Save && m_hooks.saveCurrent();
        }
        if (!saved) {
            m_ui.statusField->showMessage(andExit
                                              ? QStringLiteral("Assembling and Exit are cancelled")
                                              : QStringLiteral("Assembling is cancelled"),
                                          StatusBar::Form::Note, 4000);
            return -2;
        }
    }
    m_hooks.prepareConsole();
    const int result = m_hooks.assemble(image);
    // Only result 0 shows the console and closes the window. Results 1 and anything else keep the
    // window open, even for Assemble and Exit.
    if (result == 0) {
        m_ui.statusField->showMessage(QStringLiteral("Assembling was successful"),
                                      StatusBar::Form::Note, 4000);
        m_lastSuccess = true;
        m_lastEmpty = false;
        m_optionsBinding.showConsoleAfterAssembling(true);
        if (andExit) {
            // close() goes through the window's close event, which can still refuse, for example
            // when a definition view holds unsaved changes.
            m_window->close();
        }
    } else if (result == 1) {
        m_ui.statusField->showMessage(
            andExit ? QStringLiteral("Assembling completed, but machine code is empty - Exit is "
                                     "canceled")
                    : QStringLiteral("Assembling was successful, but machine code is empty"),
            StatusBar::Form::Warning, 4000, m_options.beepOnWarnings);
        m_lastSuccess = true;
        m_lastEmpty = true;
        m_optionsBinding.showConsoleAfterAssembling(false);
    } else {
        m_ui.statusField->showMessage(andExit
                                          ? QStringLiteral("Assembling failed, Exit is canceled")
                                          : QStringLiteral("Assembling failed"),
                                      StatusBar::Form::Error, 4000, m_options.beepOnErrors);
        m_lastSuccess = false;
        m_lastEmpty = false;
        m_optionsBinding.showConsoleAfterAssembling(false);
    }
    return result;
}

void AssemblingFlow::exportMachineCode() {
    // m_exportChoice is a member, so the values chosen in one export are handed to the dialog
    // again on the next. A false return means the dialog was cancelled.
    if (!m_dialogs.exportChoice(m_window, m_hooks.programPath(), m_exportChoice)) {
        return;
    }
    const QString program = m_hooks.programPath();
    const QString target = QFileInfo(m_exportChoice.path).absoluteFilePath();
    // The listing path replaces the program path's last character with 'e'. For example,
    // "/p/prog.a" becomes "/p/prog.e".
    const QString listing = program.left(program.size() - 1) + QLatin1Char('e');
    // The paths are compared after making them absolute, so a relative choice that names the
    // program file is refused as well. The check happens before assembling, so a refused target
    // never triggers a save.
    if (target == QFileInfo(program).absoluteFilePath() ||
        target == QFileInfo(listing).absoluteFilePath()) {
        showExportProblem(QStringLiteral("The machine code cannot replace the program or its "
                                         "listing:\n") +
                          target);
        return;
    }
    valtoris::MemoryImage image;
    const int result = run(false, &image);
    // -2 means run() stopped before assembling. Any message has already been shown by run().
    if (result == -2) {
        return;
    }
    // Result 1 (empty machine code) and failures both reach this branch. The target is handed to
    // removeStaleImage() and nothing is written.
    if (result != 0) {
        removeStaleImage(target.toStdString());
        return;
    }
    // An empty string means the write succeeded. Any other value is the reason it failed, which is
    // shown to the user.
    const QString problem = writeMachineCodeFile(image, m_exportChoice);
    if (!problem.isEmpty()) {
        showExportProblem(QStringLiteral("The machine code was not exported:\n") + problem);
        return;
    }
    m_ui.statusField->showMessage(QStringLiteral("Machine code exported to ") + target,
                                  StatusBar::Form::Note, 4000);
}
