/*
 * Checks how an open program reacts when its file changes on disk, and how unsaved edits are kept
 * in a recovery copy next to it. Each test opens a program from a temporary folder in a fresh
 * window whose message boxes are scripted: answers are queued beforehand, and every box shown is
 * recorded with its title, text and buttons. writeElsewhere stands for another program's write.
 * The recovery tests end a window by destruction alone and then reopen the file in a new one.
 */
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "document/FileDocument.h"
#include "document/ProgramFile.h"
#include "editor/CodeEditor.h"
#include "window/MainWindow.h"

namespace {

// Inserts through the document at position 0, bypassing the editor's key handling.
void typeAtStart(CodeEditor* editor, const QString& text) {
    QTextCursor cursor(editor->document());
    cursor.insertText(text);
}

QStringList titles(const ScriptedDialogs& dialogs) {
    QStringList result;
    for (const auto& box : dialogs.shown) {
        result << box.title;
    }
    return result;
}

// Another program writes the file; the time stamp moves on even within one clock tick.
bool writeElsewhere(const QString& path, const QByteArray& content, int secondsLater = 2) {
    // Writes, opens, then moves the modification time secondsLater ahead; a failing step stops the
    // chain and returns false.
    QFile file(path);
    return writeTextFile(path, content) && file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater),
                            QFileDevice::FileModificationTime);
}

}  // namespace

// The open program against the file on disk: changes made by other programs, and the
// recovery copy of unsaved edits.
class TestDiskChanges : public QObject {
    Q_OBJECT
private slots:
    void changeOnDiskIsOfferedForReload();
    void declinedReloadIsNotOverwrittenSilently();
    void ownSaveAsksNothing();
    void recoveryCopyFollowsUnsavedEdits();
    void editorEndedWithoutClosingOffersRecovery_data();
    void editorEndedWithoutClosingOffersRecovery();
    void staleRecoveryCopyIsDroppedWithoutAsking();
};

void TestDiskChanges::changeOnDiskIsOfferedForReload() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    w.editor()->gotoLine(1);
    w.editor()->toggleBreakpoint();
    typeAtStart(w.editor(), "; mine\n");
    // Queued before the change, because the question can come as soon as the change is noticed.
    w.dialogs->answers = {QMessageBox::Yes};

    // Noticed through the file system, without any call from here.
    QVERIFY(writeElsewhere(path, "HALT\nNOP\n"));
    // QTRY_COMPARE runs the event loop until the titles match or its wait runs out.
    QTRY_COMPARE(titles(*w.dialogs), QStringList{"File Changed on Disk"});
    QVERIFY(w.dialogs->shown.at(0).text.contains(path));
    QCOMPARE(w.dialogs->shown.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes replaced the text, the unsaved line included, and cleared the modified state.
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("HALT\nNOP\n"));
    QVERIFY(!w.editor()->document()->isModified());
    QVERIFY(!w->isWindowModified());
    // The editor's text before the reload is one Undo away.
    w.editor()->undo();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("; mine\nNOP\n"));
}

void TestDiskChanges::declinedReloadIsNotOverwrittenSilently() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    QVERIFY(writeElsewhere(path, "HALT\n"));
    w->document()->checkOnDisk();  // answered No
    QCOMPARE(titles(*w.dialogs), QStringList{"File Changed on Disk"});
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\n"));
    // Declining keeps the editor's text but marks it modified, since it no longer matches the
    // file.
    QVERIFY(w.editor()->document()->isModified());
    // The same change is not asked about twice.
    w->document()->checkOnDisk();
    QCOMPARE(w.dialogs->shown.size(), 1);

    w.action("actionSave")->trigger();  // the overwrite question, answered Cancel
    // Box 1 was the reload question and box 2 is this overwrite question.
    QCOMPARE(w.dialogs->shown.size(), 2);
    QCOMPARE(w.dialogs->shown.at(1).title, QStringLiteral("File Changed on Disk"));
    QCOMPARE(w.dialogs->shown.at(1).buttons, QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(readTextFile(path), QByteArray("HALT\n"));

    w.dialogs->answers = {QMessageBox::Save};
    // Asked again as box 3, now answered Save.
    w.action("actionSave")->trigger();
    QCOMPARE(readTextFile(path), QByteArray("NOP\n"));
    // Saved over knowingly: the next save asks nothing.
    typeAtStart(w.editor(), "; more\n");
    w.action("actionSave")->trigger();
    // Still three boxes, so no new question was asked.
    QCOMPARE(w.dialogs->shown.size(), 3);
    QCOMPARE(readTextFile(path), QByteArray("; more\nNOP\n"));
}

void TestDiskChanges::ownSaveAsksNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    for (int i = 0; i < 3; ++i) {
        typeAtStart(w.editor(), "; x\n");
        QVERIFY(w->saveProgram(path));
        // Gives the file-system notifications of this save time to arrive before the explicit
        // check.
        QTest::qWait(300);
        w->document()->checkOnDisk();
    }
    QVERIFY(w.dialogs->shown.isEmpty());
}

void TestDiskChanges::recoveryCopyFollowsUnsavedEdits() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    const QString recovery = ProgramFile::recoveryPathFor(path);
    QVERIFY(writeTextFile(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    typeAtStart(w.editor(), "HALT\n");
    // The copy is only scheduled, so nothing is on disk straight after the edit.
    QVERIFY(w->document()->recoveryCopyPending());
    QVERIFY(!QFileInfo::exists(recovery));
    // The copy is due after kRecoveryDelayMs, and the wait adds two seconds of slack.
    QTRY_COMPARE_WITH_TIMEOUT(readTextFile(recovery), QByteArray("HALT\nNOP\n"),
                              FileDocument::kRecoveryDelayMs + 2000);
    QCOMPARE(readTextFile(path), QByteArray("NOP\n"));

    // Undone back to the saved text: nothing to recover.
    w.editor()->undo();
    QVERIFY(!QFileInfo::exists(recovery));

    typeAtStart(w.editor(), "HALT\n");
    // Writes at once instead of after the delay.
    w->document()->writeRecoveryCopy();
    QVERIFY(QFileInfo::exists(recovery));
    // A save removes the copy.
    QVERIFY(w->saveProgram(path));
    QVERIFY(!QFileInfo::exists(recovery));

    typeAtStart(w.editor(), "; gone\n");
    w->document()->writeRecoveryCopy();
    w.dialogs->answers = {QMessageBox::Discard};
    w->close();
    QVERIFY(!QFileInfo::exists(recovery));
}

void TestDiskChanges::editorEndedWithoutClosingOffersRecovery_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void TestDiskChanges::editorEndedWithoutClosingOffersRecovery() {
    QFETCH(bool, restore);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    const QString recovery = ProgramFile::recoveryPathFor(path);
    QVERIFY(writeTextFile(path, "NOP\n"));
    {
        // Destroyed at the end of the block with the copy still only pending; the copy is read
        // right after with no wait, so the destruction wrote it.
        Window ended = makeWindow(dir.path());
        QVERIFY(ended->openProgram(path));
        typeAtStart(ended.editor(), "HALT\n");
    }  // ended as by a signal: no close, no question
    QCOMPARE(readTextFile(recovery), QByteArray("HALT\nNOP\n"));

    Window w = makeWindow(dir.path());
    w.dialogs->answers = {restore ? QMessageBox::Yes : QMessageBox::No};
    // The answer is queued first, since the recovery question comes while the file opens.
    QVERIFY(w->openProgram(path));
    QCOMPARE(titles(*w.dialogs), QStringList{"Recover Unsaved Changes"});
    QVERIFY(w.dialogs->shown.at(0).text.contains(path));
    // Either answer leaves the program file as saved; a restore only fills the editor.
    QCOMPARE(readTextFile(path), QByteArray("NOP\n"));
    if (restore) {
        QCOMPARE(w.editor()->toPlainText(), QStringLiteral("HALT\nNOP\n"));
        QVERIFY(w.editor()->document()->isModified());
        w.editor()->undo();
        QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\n"));
    } else {
        QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\n"));
        QVERIFY(!w.editor()->document()->isModified());
        // A declined copy is deleted, so it is not offered again.
        QVERIFY(!QFileInfo::exists(recovery));
    }
}

void TestDiskChanges::staleRecoveryCopyIsDroppedWithoutAsking() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    const QString recovery = ProgramFile::recoveryPathFor(path);
    // The copy gets an ordinary time stamp, and the program below is stamped two seconds later.
    QVERIFY(writeTextFile(recovery, "OLD\n"));
    // The program was saved after the copy was made.
    QVERIFY(writeElsewhere(path, "NOP\n"));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    // Such a copy is deleted with no question.
    QVERIFY(w.dialogs->shown.isEmpty());
    QVERIFY(!QFileInfo::exists(recovery));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\n"));
}

QTEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
