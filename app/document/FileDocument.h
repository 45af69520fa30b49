#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "document/TextEncoding.h"

class CodeEditor;
class QLockFile;
class QWidget;
class UserDialogs;

// The file an editor shows: its path, the form its bytes had on disk (encoding, line ends),
// the lock beside it, the watch for changes made by other programs, the recovery copy of
// unsaved edits, atomic saving and reloading. Both the program window and the definition
// view edit through one of these; what each of them wants is set by its Traits.
class FileDocument : public QObject {
    Q_OBJECT
public:
    struct Traits {
        bool locks = false;                 // path + ".lock" while the file is open here
        bool refusesReadOnlyFiles = false;  // a file that cannot be written is not opened
        bool watchesDisk = false;           // asks to reload when another program changes it
        bool keepsRecoveryCopy = false;     // unsaved edits are copied aside shortly after typing
        // Where recovery copies of untitled text go; empty: the user's data folder.
        QString untitledRecoveryFolder;
    };

    enum class OpenResult { Opened, LockRefused, Cancelled, CannotOpen, ReadFailed };

    // Answers for the question about a file the editor cannot keep as UTF-8 text.
    static constexpr QMessageBox::StandardButton kOpenReadOnly = QMessageBox::Open;
    static constexpr QMessageBox::StandardButton kOpenAsLatin1 = QMessageBox::Apply;

    // `warn` shows a warning box (the window's, which may beep).
    FileDocument(CodeEditor* editor, UserDialogs& dialogs, QWidget* window, Traits traits,
                 std::function<void(const QString&)> warn);
    ~FileDocument() override;

    const QString& path() const { return m_path; }
    bool isUntitled() const { return m_path.isEmpty(); }
    bool isModified() const;
    bool isReadOnly() const { return m_readOnly; }
    const TextEncoding::Layout& layout() const { return m_layout; }
    // " (Latin-1)" or " (read-only)" for a file that is not plain UTF-8 text; else empty.
    QString formNote() const;
    bool holdsLock() const { return m_lock != nullptr; }
    // The error text of the last open that could not read the file.
    const QString& errorText() const { return m_errorText; }

    // Reads `path` into the editor. A file with bytes the editor cannot keep is opened only
    // after the user chose read-only or Latin-1. Any result but Opened leaves no path.
    OpenResult open(QString path);
    // Writes the text to `path` through a temporary file, moving the lock and the watch
    // along; false (after telling the user why) when nothing was written.
    bool save(QString path);
    // An empty untitled text.
    void clear();
    // The window closes after the user agreed: no recovery copy, no lock.
    void close();

    // The file's bytes differ from what this document last read or wrote.
    bool changedOnDisk() const;
    // Reads the file again as one undoable edit, keeping the cursor and the scroll position.
    bool reload();

    static constexpr int kRecoveryDelayMs = 1500;
    bool recoveryCopyPending() const { return m_recoveryTimer.isActive(); }
    QString recoveryPath() const;
    // The unsaved edits were discarded or saved: their copy goes.
    void clearRecoveryCopy();
    // After opening: offers a recovery copy newer than the file.
    void offerRecovery();
    // At start with an empty untitled text: offers the newest copy of untitled text that an
    // editor which ended without saving left behind.
    void offerUntitledRecovery();

public slots:
    // Asks to reload when another program changed the file.
    void checkOnDisk();
    // Writes the recovery copy now (the timer does it shortly after the last edit).
    void writeRecoveryCopy();

signals:
    // The whole text is about to be replaced by a file's text.
    void aboutToReplaceText();
    void reloaded();
    void recovered();
    // The recovery copy could not be written; the editor goes on.
    void recoveryCopyFailed(const QString& errorText);

private:
    bool lock(const QString& path);
    std::unique_ptr<QLockFile> lockFor(const QString& path);
    // The bytes of the editor's text; false after telling the user why it cannot be written.
    bool encodeText(const QString& path, QByteArray& bytes);
    bool confirmOverwriteOfDiskChange(const QString& path);
    void watch();
    void contentsChanged();
    QString untitledRecoveryFolder() const;

    CodeEditor* m_editor;
    UserDialogs& m_dialogs;
    QWidget* m_window;
    Traits m_traits;
    std::function<void(const QString&)> m_warn;

    QString m_path;
    TextEncoding::Layout m_layout;
    bool m_readOnly = false;
    QString m_errorText;
    std::unique_ptr<QLockFile> m_lock;

    QFileSystemWatcher m_watcher;
    QByteArray m_diskFingerprint;      // the file as this document last read or wrote it
    QByteArray m_declinedFingerprint;  // a change on disk the user chose not to reload
    bool m_askingAboutDisk = false;

    QTimer m_recoveryTimer;
    bool m_recoveryWritten = false;  // a copy of the current edits exists
    bool m_closed = false;
    // The copy of untitled text made by this editor, and the lock that says it is alive.
    QString m_untitledCopy;
    std::unique_ptr<QLockFile> m_untitledCopyLock;
};
