/*
 * Chooses a definition file for a program folder by counting the definition files there, then
 * loading one directly, asking first, or offering a file dialog. The window's callbacks do the
 * work: m_warn shows a warning, m_load loads a path, and m_hasDefinition tells whether one is
 * loaded already. atStart handles the start folder; forNewFolder handles a change of folder and
 * does nothing when the folder stays the same.
 */
#include "definition/DefinitionChooser.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "dialogs/UserDialogs.h"

namespace {

QString canonicalFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

struct DefinitionFiles {
    int count = 0;  // 0, 1, or 2 for "more than one"
    QString path;
};

DefinitionFiles countDefinitionFiles(const QString& folder) {
    // Both *.vsk and *.assembler files count, sorted by name.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral("*.vsk"), QStringLiteral("*.assembler")}, QDir::Files, QDir::Name);
    DefinitionFiles result;
    // The count is capped at 2, enough to tell none, one and several apart; only a single file's
    // path is kept.
    result.count = std::min(2, static_cast<int>(entries.size()));
    if (result.count == 1) {
        result.path = entries.constFirst().absoluteFilePath();
    }
    return result;
}

}  // namespace

DefinitionChooser::DefinitionChooser(UserDialogs& dialogs, QWidget* window,
                                     std::function<void(const QString&)> warn,
                                     std::function<void(const QString&)> load,
                                     std::function<bool()> hasDefinition)
    : QObject(window),
      m_dialogs(dialogs),
      m_window(window),
      m_warn(std::move(warn)),
      m_load(std::move(load)),
      m_hasDefinition(std::move(hasDefinition)) {}

void DefinitionChooser::atStart(const QString& folder) {
    // Several files: ask, then open a file dialog on OK. One file: load it without asking. None:
    // show a warning only.
    const DefinitionFiles found = countDefinitionFiles(folder);
    if (found.count == 2) {
        const auto answer = m_dialogs.message(
            m_window, QMessageBox::Warning, QStringLiteral("Warning!"),
            QStringLiteral("There are multiple *.assembler-files in "
                           "directory:\n") +
                folder + QStringLiteral("\n\nSelect one of *.assembler-files manually?"),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok) {
            withDialog(folder);
        }
    } else if (found.count == 1) {
        m_load(found.path);
    } else {
        m_warn(QStringLiteral("There are no *.assembler-files in folder:\n") + folder +
               QStringLiteral("\n\nSelect *.assembler-file manually."));
    }
}

void DefinitionChooser::forNewFolder(const QString& previousFolder, const QString& folder) {
    // Folders are compared in canonical form, so the same folder reached by another path does
    // nothing.
    if (canonicalFolder(folder) == canonicalFolder(previousFolder)) {
        return;
    }
    const DefinitionFiles found = countDefinitionFiles(folder);
    const QString intro = QStringLiteral("Your new folder with assembly program is:\n") + folder;
    if (found.count == 1) {
        // With no definition loaded yet, a single file is loaded without asking; otherwise the
        // user confirms first.
        if (!m_hasDefinition()) {
            m_load(found.path);
            return;
        }
        const auto answer = m_dialogs.message(
            m_window, QMessageBox::Question, QStringLiteral("Read *.assembler-file?"),
            intro + QStringLiteral("\nIt contains one *.assembler-file:\n") +
                QFileInfo(found.path).fileName() +
                QStringLiteral("\n\nRead *.assembler-file automatically?"),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok) {
            m_load(found.path);
        }
    } else if (found.count == 2) {
        const auto answer = m_dialogs.message(
            m_window, QMessageBox::Question, QStringLiteral("Select *.assembler-file!"),
            intro + QStringLiteral("\nIt contains several *.assembler-files.") +
                QStringLiteral("\n\nDo you want to select one of the *.assembler-files?"),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok) {
            withDialog(folder);
        }
    }
}
void DefinitionChooser::withDialog(const QString& folder) {
    const QString path =
        m_dialogs.openFileName(m_window, QStringLiteral("Select Assembler-definition file"), folder,
                               QStringLiteral("Assembler-definition files( *.assembler)"));
    // An empty path means the dialog was cancelled, and nothing is loaded.
    if (!path.isEmpty()) {
        m_load(path);
    }
}
