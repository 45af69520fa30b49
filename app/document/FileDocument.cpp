/*
 * FileDocument ties one CodeEditor's text to one file on disk. open reads the bytes, asks through
 * UserDialogs when they cannot be kept as UTF-8, and decodes them with TextEncoding; save encodes
 * the text back in the same layout and writes it with ProgramFile::save. Beside the path it keeps
 * a lock file, a QFileSystemWatcher and a SHA-1 fingerprint of the bytes last read or written, and
 * watch() has to run after each change of m_path so these match the new path. Edits start a
 * single-shot timer through contentsChanged, writeRecoveryCopy puts the text beside the file or in
 * an untitled folder, and clearRecoveryCopy removes it on save, clear and close. Traits turns each
 * of these on or off.
 */
#include "document/FileDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextDocument>

#include "dialogs/UserDialogs.h"
#include "document/ProgramFile.h"
#include "editor/CodeEditor.h"

namespace {

const QString kFileErrorTitle = QStringLiteral("File error!");
const QString kDiskChangeTitle = QStringLiteral("File Changed on Disk");
const QString kRecoveryTitle = QStringLiteral("Recover Unsaved Changes");
// Untitled copies are named prefix + pid + milliseconds + suffix; offerUntitledRecovery finds them
// with the same prefix and suffix, so the two must stay in step.
const QString kUntitledPrefix = QStringLiteral("untitled-");
const QString kUntitledSuffix = QStringLiteral(".a");

}  // namespace

FileDocument::FileDocument(CodeEditor* editor, UserDialogs& dialogs, QWidget* window, Traits traits,
                           std::function<void(const QString&)> warn)
    : QObject(),
      m_editor(editor),
      m_dialogs(dialogs),
      m_window(window),
      m_traits(std::move(traits)),
      m_warn(std::move(warn)) {
    // Each edit calls start() on the running timer, which restarts it, so the copy is written
    // kRecoveryDelayMs after the last edit rather than after every edit.
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(kRecoveryDelayMs);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &FileDocument::writeRecoveryCopy);
    // Writers often replace a file in several steps; look once they are done.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this] { QTimer::singleShot(200, this, &FileDocument::checkOnDisk); });
    QTextDocument* text = editor->document();
    connect(text, &QTextDocument::contentsChanged, this, &FileDocument::contentsChanged);
    // Undoing back to the saved text changes the modified state without a content change.
    connect(text, &QTextDocument::modificationChanged, this, &FileDocument::contentsChanged);
}

FileDocument::~FileDocument() {
    // Ended without a close (a signal, the session going away): the unsaved edits stay in the
    // recovery copy for the next start.
    if (!m_closed) {
        // m_closed is set only by close(); writeRecoveryCopy itself returns at once when nothing
        // is modified, the file is read-only or the traits keep no copy.
        writeRecoveryCopy();
    }
    // Cuts the editor's document off from this object, so its contentsChanged and
    // modificationChanged no longer reach a FileDocument that is being destroyed.
    disconnect(m_editor->document(), nullptr, this, nullptr);
}

bool FileDocument::isModified() const {
    return m_editor->document()->isModified();
}

QString FileDocument::formNote() const {
    // Read-only wins: a read-only Latin-1 file shows only " (read-only)".
    if (m_readOnly) {
        return QStringLiteral(" (read-only)");
    }
    return m_layout.encoding == TextEncoding::Encoding::Latin1 ? QStringLiteral(" (Latin-1)")
                                                               : QString();
}

// Returns the held lock, or null after m_warn has told the user; the caller keeps the lock alive,
// and dropping it unlocks.
std::unique_ptr<QLockFile> FileDocument::lockFor(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A program stays open for hours: only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once and never waits for another owner.
    if (lock->tryLock(0)) {
        return lock;
    }
    // LockFailedError means another live process holds the lock; any other error (for example no
    // permission to create the lock file) gets the internal-error text.
    if (lock->error() == QLockFile::LockFailedError) {
        m_warn(
            QStringLiteral("\nCannot open the assembly program file.\n\nFile is already in "
                           "use by another application.\n"));
    } else {
        m_warn(
            QStringLiteral("\nCannot open the assembly program file.\n\nInternal error during "
                           "file lock operation.\n"));
    }
    return nullptr;
}

// The steps run in order: lock, open, read, check the encoding. The editor's text is replaced only
// after all of them pass, so a failed or cancelled open leaves the text on screen as it was.
FileDocument::OpenResult FileDocument::open(QString path) {
    // A copy written for the previous file belongs to it; the new one is only offered.
    m_recoveryTimer.stop();
    m_recoveryWritten = false;
    const QString previous = m_path;
    // Leaves the old text but makes the document untitled: no path, no lock, and watch() clears
    // the fingerprint and the watch.
    auto forget = [this] {
        m_path.clear();
        m_lock.reset();
        watch();
    };
    if (m_traits.locks) {
        // The lock of the current file goes first, so that it is not in the way when the same path
        // is opened again.
        m_lock.reset();
        m_lock = lockFor(path);
        if (!m_lock) {
            forget();
            return OpenResult::LockRefused;
        }
    }
    QFile file(path);
    // Opening for writing fails for a file that cannot be written, which is how
    // refusesReadOnlyFiles turns such files away; otherwise they open and are marked read-only at
    // the isWritable check below.
    const auto mode = m_traits.refusesReadOnlyFiles ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (!file.open(mode)) {
        m_errorText = file.errorString();
        // No lock without a path: the text on screen is not that file.
        forget();
        return OpenResult::CannotOpen;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so a read error shows only in file.error().
    if (file.error() != QFileDevice::NoError) {
        m_errorText = file.errorString();
        forget();
        return OpenResult::ReadFailed;
    }

    TextEncoding::Layout layout = TextEncoding::layoutOf(bytes);
    bool readOnly = !m_traits.refusesReadOnlyFiles && !QFileInfo(path).isWritable();
    const TextEncoding::Problem problem = TextEncoding::findProblem(bytes);
    // Open as Latin-1 decodes every byte as one character, so they are saved back unchanged. Open
    // Read-Only keeps the UTF-8 decoding and locks the editor. Cancel, or closing the box, goes
    // back to the previous file.
    if (problem.kind != TextEncoding::Problem::Kind::None) {
        const auto answer = m_dialogs.choose(
            m_window, QMessageBox::Warning, QStringLiteral("Not a UTF-8 Text File"),
            QStringLiteral("The file\n") + path + QStringLiteral("\nholds ") +
                TextEncoding::describe(problem) +
                QStringLiteral(".\n\nEdited as UTF-8 text, those bytes would be changed when it "
                               "is saved.\nOpen it read-only, or as Latin-1 (every byte is "
                               "kept and saved back as it was)?"),
            {{kOpenReadOnly, QStringLiteral("Open Read-Only")},
             {kOpenAsLatin1, QStringLiteral("Open as Latin-1")},
             {QMessageBox::Cancel, QStringLiteral("Cancel")}});
        if (answer == kOpenAsLatin1) {
            layout.encoding = TextEncoding::Encoding::Latin1;
        } else if (answer == kOpenReadOnly) {
            readOnly = true;
        } else {
            // The file that was open stays open, locked again.
            m_lock.reset();
            m_path.clear();
            // With locks off the previous path comes back directly; if its lock is now refused the
            // document stays untitled.
            if (!previous.isEmpty() && (!m_traits.locks || (m_lock = lockFor(previous)))) {
                m_path = previous;
            }
            watch();
            return OpenResult::Cancelled;
        }
    }

    // Emitted while the editor still holds the old text.
    emit aboutToReplaceText();
    m_editor->setPlainText(TextEncoding::decode(bytes, layout));
    m_editor->setReadOnly(readOnly);
    m_layout = layout;
    m_readOnly = readOnly;
    m_path = path;
    // Marks the loaded text as the saved state; contentsChanged then sees an unmodified text and,
    // with m_recoveryWritten reset above, stops the timer.
    m_editor->document()->setModified(false);
    // Only now that m_path is set does watch() take its fingerprint and watch.
    watch();
    return OpenResult::Opened;
}

bool FileDocument::encodeText(const QString& path, QByteArray& bytes) {
    int badLine = 0;
    // The raw text separates blocks with ParagraphSeparator; turning them into '\n' gives the
    // lines that encode splits on.
    if (TextEncoding::encode(
            m_editor->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
            m_layout, bytes, &badLine)) {
        return true;
    }
    // encode fails only for a Latin-1 layout, so this box is about Latin-1 alone; badLine is
    // 1-based.
    m_dialogs.message(m_window, QMessageBox::Critical, kFileErrorTitle,
                      QStringLiteral("File saving failed: ") + path + QStringLiteral("\n\nLine ") +
                          QString::number(badLine) +
                          QStringLiteral(" holds a character that a Latin-1 file cannot hold."),
                      QMessageBox::Ok);
    return false;
}

// Until the write succeeds, every failure returns with m_path, m_lock and the watch untouched. A
// lock taken in newLock for another path is then released when the function returns.
bool FileDocument::save(QString path) {
    if (m_readOnly) {
        m_dialogs.message(m_window, QMessageBox::Critical, kFileErrorTitle,
                          QStringLiteral("File saving failed: ") + path +
                              QStringLiteral("\n\nThe file was opened read-only."),
                          QMessageBox::Ok);
        return false;
    }
    const bool pathChanged = path != m_path;
    // The new file is locked before the old lock goes, so that a refused lock leaves the
    // current file locked as it was.
    std::unique_ptr<QLockFile> newLock;
    // Also takes a lock again for the current path when none is held.
    if (m_traits.locks && (pathChanged || !m_lock)) {
        newLock = lockFor(path);
        if (!newLock) {
            return false;
        }
    }
    // m_diskFingerprint belongs to m_path, so only a save to the same path is compared with the
    // disk.
    if (!pathChanged && !confirmOverwriteOfDiskChange(path)) {
        return false;
    }
    QByteArray bytes;
    if (!encodeText(path, bytes)) {
        return false;
    }
    QString errorText;
    switch (ProgramFile::save(path, bytes, errorText)) {
        case ProgramFile::SaveResult::CannotOpen:
            m_dialogs.message(
                m_window, QMessageBox::Critical, kFileErrorTitle,
                QStringLiteral("Cannot open file: ") + path + QStringLiteral("\n\n") + errorText,
                QMessageBox::Ok);
            return false;
        case ProgramFile::SaveResult::WriteFailed:
            m_dialogs.message(
                m_window, QMessageBox::Critical, kFileErrorTitle,
                QStringLiteral("File saving failed: ") + path + QStringLiteral("\n\n") + errorText,
                QMessageBox::Ok);
            return false;
        case ProgramFile::SaveResult::Ok:
            break;
    }
    if (newLock) {
        // The move assignment releases the old lock only now, after the new file was written.
        m_lock = std::move(newLock);
    }
    // Runs while m_path still names the old file, so a Save As removes the copy beside the old
    // file as well as any untitled copy.
    clearRecoveryCopy();
    m_path = path;
    m_editor->document()->setModified(false);
    watch();
    return true;
}

void FileDocument::clear() {
    // Removes the copy while m_path still names the file it belongs to.
    clearRecoveryCopy();
    emit aboutToReplaceText();
    m_editor->clear();
    m_editor->setReadOnly(false);
    m_readOnly = false;
    m_layout = TextEncoding::Layout();
    m_lock.reset();
    m_path.clear();
    m_editor->document()->setModified(false);
    watch();
}

void FileDocument::close() {
    clearRecoveryCopy();
    // Keeps the destructor from writing a new copy; the watch stays until destruction.
    m_closed = true;
    m_lock.reset();
}

void FileDocument::watch() {
    if (!m_watcher.files().isEmpty()) {
        m_watcher.removePaths(m_watcher.files());
    }
    // A declined change belongs to the old path or the old bytes, so it is forgotten here.
    m_declinedFingerprint.clear();
    if (m_path.isEmpty()) {
        m_diskFingerprint.clear();
        return;
    }
    // The fingerprint is taken even when watchesDisk is off, so changedOnDisk and the overwrite
    // check before a save still work.
    m_diskFingerprint = ProgramFile::fingerprint(m_path);
    if (m_traits.watchesDisk) {
        m_watcher.addPath(m_path);
    }
}

bool FileDocument::changedOnDisk() const {
    // An unreadable or deleted file gives an empty fingerprint, which counts as changed against a
    // stored non-empty one.
    return !m_path.isEmpty() && ProgramFile::fingerprint(m_path) != m_diskFingerprint;
}

void FileDocument::checkOnDisk() {
    // m_askingAboutDisk stops re-entry: the modal box runs an event loop in which later watcher
    // timers call this again.
    if (m_path.isEmpty() || m_askingAboutDisk || !m_traits.watchesDisk) {
        return;
    }
    // A file replaced by renaming loses its watch; watch the new one.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path)) {
        m_watcher.addPath(m_path);
    }
    const QByteArray now = ProgramFile::fingerprint(m_path);
    // An empty fingerprint means the file is missing or unreadable, perhaps halfway through a
    // replace; equal to the stored one means this document's own save or no real change; equal to
    // the declined one means the user already answered for these bytes.
    if (now.isEmpty() || now == m_diskFingerprint || now == m_declinedFingerprint) {
        return;
    }
    m_askingAboutDisk = true;
    const auto answer = m_dialogs.message(
        m_window, QMessageBox::Question, kDiskChangeTitle,
        QStringLiteral("The program\n") + m_path +
            QStringLiteral("\nwas changed on disk by another program.\n\nReload it from disk?") +
            (isModified() ? QStringLiteral("\nThe unsaved changes in the editor can be brought "
                                           "back with Undo.")
                          : QString()),
        QMessageBox::Yes | QMessageBox::No);
    m_askingAboutDisk = false;
    if (answer == QMessageBox::Yes) {
        reload();
        return;
    }
    // The editor's text is now the one that differs from the file: it has to be saved, and
    // saving asks before it overwrites the other program's change.
    m_declinedFingerprint = now;
    // Through modificationChanged this also starts the recovery timer; m_diskFingerprint keeps the
    // old bytes, which makes confirmOverwriteOfDiskChange ask.
    m_editor->document()->setModified(true);
}

bool FileDocument::reload() {
    QFile file(m_path);
    // On any read failure nothing is changed, and the caller learns it from the return value.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        m_dialogs.message(m_window, QMessageBox::Critical, kFileErrorTitle,
                          QStringLiteral("File reading failed: ") + m_path +
                              QStringLiteral("\n\nOperation is aborted."),
                          QMessageBox::Ok);
        return false;
    }
    // The file keeps the form it was opened in; a UTF-8 file that now holds bytes the editor
    // cannot keep is shown as it is, read-only.
    if (m_layout.encoding == TextEncoding::Encoding::Utf8 &&
        TextEncoding::findProblem(bytes).kind != TextEncoding::Problem::Kind::None) {
        // Read-only is never cleared here, so a later reload of a clean file leaves the editor
        // read-only.
        m_readOnly = true;
        m_editor->setReadOnly(true);
    }
    const bool wasLatin1 = m_layout.encoding == TextEncoding::Encoding::Latin1;
    // bom and crlf are taken again from the new bytes; only a chosen Latin-1 decoding carries
    // over.
    m_layout = TextEncoding::layoutOf(bytes);
    if (wasLatin1) {
        m_layout.encoding = TextEncoding::Encoding::Latin1;
    }
    // One undoable edit, so that the text the editor held is not lost with the reload.
    m_editor->replaceAllText(
        CodeEditor::expandTabs(TextEncoding::decode(bytes, m_layout), m_editor->tabSize()));
    m_editor->document()->setModified(false);
    // A later change on disk is compared with these bytes, and a declined change is asked about
    // again.
    m_diskFingerprint = ProgramFile::fingerprint(m_path);
    m_declinedFingerprint.clear();
    emit reloaded();
    return true;
}

bool FileDocument::confirmOverwriteOfDiskChange(const QString& path) {
    const QByteArray now = ProgramFile::fingerprint(path);
    // A file that is gone or unreadable, or a document that never read a file, gives nothing to
    // compare, so the save goes ahead. Example: another program wrote the file after it was
    // opened, so the digests differ; Cancel returns false and save stops before encoding.
    if (now.isEmpty() || m_diskFingerprint.isEmpty() || now == m_diskFingerprint) {
        return true;
    }
    const auto answer = m_dialogs.message(
        m_window, QMessageBox::Warning, kDiskChangeTitle,
        QStringLiteral("The program\n") + path +
            QStringLiteral("\nwas changed on disk by another program since it was "
                           "loaded.\n\nOverwrite that change with the text in the editor?"),
        QMessageBox::Save | QMessageBox::Cancel);
    return answer == QMessageBox::Save;
}

void FileDocument::contentsChanged() {
    if (!m_traits.keepsRecoveryCopy) {
        return;
    }
    // Modified restarts the timer; unmodified after a written copy removes the copy; unmodified
    // with no copy only stops a pending write.
    if (isModified()) {
        m_recoveryTimer.start();
    } else if (m_recoveryWritten) {
        // Undone back to the saved text: nothing left to recover.
        clearRecoveryCopy();
    } else {
        m_recoveryTimer.stop();
    }
}

QString FileDocument::untitledRecoveryFolder() const {
    // A non-empty Traits folder overrides the application data location.
    if (!m_traits.untitledRecoveryFolder.isEmpty()) {
        return m_traits.untitledRecoveryFolder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QString FileDocument::recoveryPath() const {
    // For untitled text this stays empty until the first writeRecoveryCopy names the copy.
    return m_path.isEmpty() ? m_untitledCopy : ProgramFile::recoveryPathFor(m_path);
}

void FileDocument::writeRecoveryCopy() {
    if (!m_traits.keepsRecoveryCopy || !isModified() || m_readOnly) {
        return;
    }
    // The name is made once and kept until clearRecoveryCopy clears it, so repeated writes go to
    // the same file.
    if (m_path.isEmpty() && m_untitledCopy.isEmpty()) {
        // Named by this process and the moment, and locked while this editor lives, so that
        // another editor never offers the copy of one that still runs.
        const QString folder = untitledRecoveryFolder();
        QDir().mkpath(folder);
        m_untitledCopy = folder + QLatin1Char('/') + kUntitledPrefix +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + kUntitledSuffix;
        m_untitledCopyLock = std::make_unique<QLockFile>(m_untitledCopy + QStringLiteral(".lock"));
        m_untitledCopyLock->setStaleLockTime(0);
        m_untitledCopyLock->tryLock(0);
    }
    QByteArray bytes;
    int badLine = 0;
    QString errorText;
    // Set even when the save below fails, so an Undo back to the saved text still goes through
    // clearRecoveryCopy.
    m_recoveryWritten = true;
    // A Latin-1 text that cannot be written as Latin-1 is kept as UTF-8 rather than lost.
    TextEncoding::Layout layout = m_layout;
    const QString text =
        m_editor->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Example: a Latin-1 file in which a character above 0xFF was typed cannot be encoded as
    // Latin-1, so the copy is written as UTF-8, which always encodes.
    if (!TextEncoding::encode(text, layout, bytes, &badLine)) {
        layout.encoding = TextEncoding::Encoding::Utf8;
        TextEncoding::encode(text, layout, bytes);
    }
    if (ProgramFile::save(recoveryPath(), bytes, errorText) != ProgramFile::SaveResult::Ok) {
        // The failure is only signalled; the text and the timer are left as they are.
        emit recoveryCopyFailed(errorText);
    }
}

void FileDocument::clearRecoveryCopy() {
    m_recoveryTimer.stop();
    m_recoveryWritten = false;
    if (!m_path.isEmpty()) {
        QFile::remove(ProgramFile::recoveryPathFor(m_path));
    }
    if (!m_untitledCopy.isEmpty()) {
        // The file goes before its lock, so no other editor finds it unlocked and offers it.
        QFile::remove(m_untitledCopy);
        m_untitledCopyLock.reset();
        m_untitledCopy.clear();
    }
}

void FileDocument::offerRecovery() {
    if (!m_traits.keepsRecoveryCopy || m_path.isEmpty()) {
        return;
    }
    const QString copyPath = ProgramFile::recoveryPathFor(m_path);
    const QFileInfo copy(copyPath);
    if (!copy.exists()) {
        return;
    }
    QFile file(copyPath);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The copy is decoded with the layout of the file just opened.
    const QString text = TextEncoding::decode(bytes, m_layout);
    // A copy older than the program was overtaken by a later save elsewhere.
    if (copy.lastModified() < QFileInfo(m_path).lastModified() || !file.isOpen() ||
        text == m_editor->toPlainText()) {
        QFile::remove(copyPath);
        return;
    }
    const auto answer =
        m_dialogs.message(m_window, QMessageBox::Question, kRecoveryTitle,
                          QStringLiteral("The editor ended without saving the changes to\n") +
                              m_path + QStringLiteral("\nA recovery copy from ") +
                              QLocale().toString(copy.lastModified(), QLocale::ShortFormat) +
                              QStringLiteral(" was kept.\n\nRestore the unsaved changes?"),
                          QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        // A declined copy is deleted, so it is offered only once.
        QFile::remove(copyPath);
        return;
    }
    // An edit of the loaded text: the program file stays as it is until the user saves, and
    // Undo shows the file's version.
    m_editor->replaceAllText(text);
    emit recovered();
}

void FileDocument::offerUntitledRecovery() {
    // Offered only into an empty start: untitled and unmodified.
    if (!m_traits.keepsRecoveryCopy || !m_path.isEmpty() || isModified()) {
        return;
    }
    const QDir folder(untitledRecoveryFolder());
    const QFileInfoList copies = folder.entryInfoList(
        {kUntitledPrefix + QLatin1Char('*') + kUntitledSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        // A copy whose editor still runs holds its lock; a dead owner's lock is taken over.
        QLockFile owner(copy.absoluteFilePath() + QStringLiteral(".lock"));
        owner.setStaleLockTime(0);
        // With stale time 0 the lock is refused while its owning process lives, so copies of
        // running editors are skipped.
        if (!owner.tryLock(0)) {
            continue;
        }
        QFile file(copy.absoluteFilePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        const auto answer = m_dialogs.message(
            m_window, QMessageBox::Question, kRecoveryTitle,
            QStringLiteral("The editor ended without saving an untitled program.\nA recovery "
                           "copy from ") +
                QLocale().toString(copy.lastModified(), QLocale::ShortFormat) +
                QStringLiteral(" was kept.\n\nRestore the unsaved program?"),
            QMessageBox::Yes | QMessageBox::No);
        // The copy is removed whatever the answer; owner unlocks when it goes out of scope at
        // return.
        QFile::remove(copy.absoluteFilePath());
        if (answer == QMessageBox::Yes) {
            // Decoded with the layout its own bytes show; m_layout is not changed.
            m_editor->setPlainText(TextEncoding::decode(bytes, TextEncoding::layoutOf(bytes)));
            // Unsaved again, and copied aside again by this editor.
            m_editor->document()->setModified(true);
            // Writes a new copy under a new name, locked by this process, so the text survives
            // another abrupt end.
            writeRecoveryCopy();
            emit recovered();
        }
        // At most one copy is offered per call, whatever the answer.
        return;
    }
}
