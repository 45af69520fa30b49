/*
 * Checks that program files with unusual bytes are opened only as the user chooses and are written
 * back byte for byte. A file that is not plain UTF-8 text raises a question at opening, answered
 * by a queued button; openedAs bundles writing the file, queueing the answer and opening it.
 * typeAt sends real key events so that edits take the editor's typing path, and insertedAt builds
 * the bytes a save must then produce. Untitled recovery copies are counted in an app-data folder
 * that init empties before each test, and the reload tests also check where the cursor and view
 * end up.
 */
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "document/FileDocument.h"
#include "document/TextEncoding.h"
#include "editor/CodeEditor.h"
#include "window/MainWindow.h"

namespace {

// Types at the start of the 1-based line, as a user would, one key per character.
void typeAt(CodeEditor* editor, int line, const QString& text) {
    // Lines here are 1-based and blocks are 0-based.
    QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
    editor->setTextCursor(cursor);
    for (const QChar c : text) {
        // Key_unknown carrying the character as text makes the editor insert it as if it were
        // typed.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &key);
    }
}

// The bytes of `original` with `text` inserted at the start of the 1-based line.
QByteArray insertedAt(const QByteArray& original, int line, const QByteArray& text) {
    int position = 0;
    for (int i = 1; i < line; ++i) {
        position = original.indexOf('\n', position) + 1;
    }
    QByteArray result = original;
    return result.insert(position, text);
}

// prog.a holding `bytes` in `dir`, opened with `answer` to the question about its bytes.
Window openedAs(const QTemporaryDir& dir, const QByteArray& bytes,
                QMessageBox::StandardButton answer) {
    // If writing fails, nothing is opened and the caller's programPath check fails.
    Window w = makeWindow(dir.path());
    if (writeTextFile(dir.filePath("prog.a"), bytes)) {
        // Queued first, because the question is asked inside openProgram.
        w.dialogs->answers = {answer};
        w->openProgram(dir.filePath("prog.a"));
    }
    return w;
}

QString untitledCopies() {
    // The folder the tests look in for untitled recovery copies.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QStringList copiesIn(const QString& folder) {
    // Bare file names that match untitled-*.a.
    return QDir(folder).entryList({QStringLiteral("untitled-*.a")}, QDir::Files);
}

}  // namespace

// No byte of a program file is lost or changed behind the user's back: files the editor
// cannot keep as UTF-8 text, line ends and marks of other systems, untitled text at a crash,
// and where the user stands when the text is replaced under them.
class TestProgramBytes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void unusualFileIsOpenedOnlyAsChosen_data();
    void unusualFileIsOpenedOnlyAsChosen();
    void latin1KeepsEveryByteOfUntouchedLines();
    void latin1RefusesCharactersItCannotHold();
    void readOnlyIsNeverWritten();
    void textFilesKeepTheirFormThroughASave_data();
    void textFilesKeepTheirFormThroughASave();
    void untitledTextSurvivesAnEditorThatEnded_data();
    void untitledTextSurvivesAnEditorThatEnded();
    void runningEditorsCopyIsNotOffered();
    void reloadKeepsCursorAndView_data();
    void reloadKeepsCursorAndView();
    void restoredRecoveryKeepsTheCursor();
};

void TestProgramBytes::init() {
    // QtTest runs init before each test function, so every test starts with no untitled copies.
    QDir(untitledCopies()).removeRecursively();
}

void TestProgramBytes::unusualFileIsOpenedOnlyAsChosen_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A phrase the question must contain, naming what was found and on which line.
    QTest::addColumn<QString>("found");
    // The explicit length keeps the embedded NUL; without it, the constructor stops at the first
    // NUL.
    QTest::newRow("NUL byte") << QByteArray(" nop\n nop\0\n ld a, 1\n halt\n", 25)
                              << "a NUL byte on line 2";
    QTest::newRow("Latin-1 umlaut")
        << QByteArray("; Z\xe4hler\n nop\n") << "bytes that are not UTF-8 text on line 1";
    QTest::newRow("overlong UTF-8 on line 3")
        << QByteArray("a\nb\nc\xc0\xaf\n") << "bytes that are not UTF-8 text on line 3";
    // A carriage return with no newline after it, in a file whose lines otherwise end in a
    // newline.
    QTest::newRow("lone carriage return") << QByteArray("a\nb\rc\n")
                                          << "a line break that is not the file's own (a lone "
                                             "carriage return) on line 2";
}

void TestProgramBytes::unusualFileIsOpenedOnlyAsChosen() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, bytes));
    Window w = makeWindow(dir.path());

    // Cancelled: nothing is opened and the file stays as it is.
    QVERIFY(!w->openProgram(path));
    QCOMPARE(w.dialogs->shown.size(), 1);
    const auto question = w.dialogs->shown.at(0);
    QCOMPARE(question.title, QStringLiteral("Not a UTF-8 Text File"));
    QVERIFY2(question.text.contains(found), qPrintable(question.text));
    QVERIFY(question.text.contains(path));
    // There are exactly three ways out: read-only, Latin-1 or Cancel.
    QCOMPARE(question.buttons,
             FileDocument::kOpenReadOnly | FileDocument::kOpenAsLatin1 | QMessageBox::Cancel);
    QVERIFY(w->programPath().isEmpty());
    QVERIFY(!w->holdsLock());
    QVERIFY(w.editor()->toPlainText().isEmpty());

    // As Latin-1: every line is there, and the title says how the file is read.
    w.dialogs->answers = {FileDocument::kOpenAsLatin1};
    QVERIFY(w->openProgram(path));
    QCOMPARE(w->programPath(), path);
    // One block per newline plus one: "a\nb\rc\n" has two newlines and gives three blocks, so the
    // lone carriage return stays inside its line.
    QCOMPARE(w.editor()->blockCount(), bytes.count('\n') + 1);
    QVERIFY(w->windowTitle().contains(QStringLiteral("prog.a (Latin-1) [*]")));
    // Opening wrote nothing back.
    QCOMPARE(readTextFile(path), bytes);
}

void TestProgramBytes::latin1KeepsEveryByteOfUntouchedLines() {
    // Every byte value, NUL, lone CR, CR LF and NBSP among them, on lines of their own; not
    // TAB, which opening replaces by spaces, as it does in every program.
    QByteArray bytes("; every byte\n");
    // A newline after values 15, 31, ..., 255 gives 16 rows; the first row lacks newline and tab
    // and holds 14 bytes.
    for (int value = 0; value < 256; ++value) {
        if (value != '\n' && value != '\t') {
            bytes += static_cast<char>(value);
        }
        if (value % 16 == 15) {
            bytes += '\n';
        }
    }
    bytes += "\r\n; Z\xe4hler\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    Window w = openedAs(dir, bytes, FileDocument::kOpenAsLatin1);
    QCOMPARE(w->programPath(), path);
    const int lines = w.editor()->blockCount();
    QCOMPARE(lines, bytes.count('\n') + 1);

    typeAt(w.editor(), 1, QStringLiteral("; edited "));
    QVERIFY(w->isWindowModified());
    w.action("actionSave")->trigger();
    QVERIFY(!w->isWindowModified());
    QCOMPARE(readTextFile(path), insertedAt(bytes, 1, "; edited "));

    // The last line too, after the file was written once.
    typeAt(w.editor(), lines - 1, QStringLiteral("x"));
    w.action("actionSave")->trigger();
    // The insertions are applied in the order of the saves.
    QCOMPARE(readTextFile(path), insertedAt(insertedAt(bytes, 1, "; edited "), lines - 1, "x"));
    QVERIFY(w.dialogs->shown.size() == 1);  // the question at opening, nothing else
}

void TestProgramBytes::latin1RefusesCharactersItCannotHold() {
    const QByteArray bytes("; Z\xe4hler\n nop\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    Window w = openedAs(dir, bytes, FileDocument::kOpenAsLatin1);
    QCOMPARE(w->programPath(), path);
    // Adds a character outside Latin-1.
    typeAt(w.editor(), 2, QStringLiteral("; 5 \u20ac"));
    w.action("actionSave")->trigger();
    // The second box is the refusal; the file keeps its bytes and the window stays modified, so
    // the edit remains in the editor.
    QCOMPARE(w.dialogs->shown.size(), 2);
    QCOMPARE(w.dialogs->shown.at(1).title, QStringLiteral("File error!"));
    QVERIFY(w.dialogs->shown.at(1).text.contains(
        QStringLiteral("Line 2 holds a character that a Latin-1 file cannot hold.")));
    QCOMPARE(readTextFile(path), bytes);
    QVERIFY(w->isWindowModified());
}

void TestProgramBytes::readOnlyIsNeverWritten() {
    // Bytes that raise the opening question; two newlines give three blocks.
    const QByteArray bytes("nop\n\xff\xfe binary\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    Window w = openedAs(dir, bytes, FileDocument::kOpenReadOnly);
    QCOMPARE(w->programPath(), path);
    QVERIFY(w.editor()->isReadOnly());
    QVERIFY(w->windowTitle().contains(QStringLiteral("prog.a (read-only) [*]")));
    QCOMPARE(w.editor()->blockCount(), 3);
    // Typing changes nothing and leaves the window unmodified.
    typeAt(w.editor(), 1, QStringLiteral("x"));
    QVERIFY(!w->isWindowModified());
    // An explicit save to the same path is refused as well.
    QVERIFY(!w->saveProgram(path));
    QCOMPARE(readTextFile(path), bytes);
    // Opening a plain file afterwards edits it as usual.
    const QString plain = dir.filePath("plain.a");
    QVERIFY(writeTextFile(plain, "nop\n"));
    // The read-only state goes with the file, not with the window.
    QVERIFY(w->openProgram(plain));
    QVERIFY(!w.editor()->isReadOnly());
    QVERIFY(w->windowTitle().contains(QStringLiteral("plain.a [*]")));
}

void TestProgramBytes::textFilesKeepTheirFormThroughASave_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");  // after "x" was typed at the start of line 2
    QTest::newRow("CR LF line ends")
        << QByteArray("nop\r\nhalt\r\nnop\r\n") << QByteArray("nop\r\nxhalt\r\nnop\r\n");
    QTest::newRow("no-break space and line separator")
        << QByteArray("; a\xc2\xa0z\nhalt ; \xe2\x80\xa8 end\n")
        << QByteArray("; a\xc2\xa0z\nxhalt ; \xe2\x80\xa8 end\n");
    // Ends with no newline, so the save must not add one.
    QTest::newRow("byte-order mark")
        << QByteArray("\xef\xbb\xbfnop\nhalt") << QByteArray("\xef\xbb\xbfnop\nxhalt");
    QTest::newRow("control-picture symbols stay themselves")
        << QByteArray("; \xe2\x90\x80 \xe2\x90\x8d\nhalt\n")
        << QByteArray("; \xe2\x90\x80 \xe2\x90\x8d\nxhalt\n");
}

void TestProgramBytes::textFilesKeepTheirFormThroughASave() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, bytes));
    Window w = makeWindow(dir.path());
    QVERIFY(w->openProgram(path));
    // None of these rows raises the opening question.
    QVERIFY(w.dialogs->shown.isEmpty());
    typeAt(w.editor(), 2, QStringLiteral("x"));
    w.action("actionSave")->trigger();
    QCOMPARE(readTextFile(path), saved);
}

void TestProgramBytes::untitledTextSurvivesAnEditorThatEnded_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void TestProgramBytes::untitledTextSurvivesAnEditorThatEnded() {
    QFETCH(bool, restore);
    QTemporaryDir dir;
    {
        // Destroyed at the end of the block while its copy is still only pending.
        Window ended = makeWindow(dir.path());
        ended->startEditing();
        QTextCursor(ended.editor()->document()).insertText(QStringLiteral("NOP\nHALT"));
        QVERIFY(ended->document()->recoveryCopyPending());
    }  // ended as by a signal: no close, no question
    // That destruction wrote exactly one untitled copy holding the typed text.
    QCOMPARE(copiesIn(untitledCopies()).size(), 1);
    QCOMPARE(readTextFile(untitledCopies() + QLatin1Char('/') + copiesIn(untitledCopies()).at(0)),
             QByteArray("NOP\nHALT"));

    Window w = makeWindow(dir.path());
    w.dialogs->answers = {restore ? QMessageBox::Yes : QMessageBox::No};
    // startEditing finds the copy the ended editor left and asks about it.
    w->startEditing();
    QCOMPARE(w.dialogs->shown.size(), 1);
    QCOMPARE(w.dialogs->shown.at(0).title, QStringLiteral("Recover Unsaved Changes"));
    // A restore stays untitled, so no file name comes with it.
    QVERIFY(w->programPath().isEmpty());
    if (restore) {
        QCOMPARE(w.editor()->toPlainText(), QStringLiteral("NOP\nHALT"));
        QVERIFY(w->isWindowModified());
        // Still safe: this editor keeps its own copy, and saving it or discarding it removes it.
        QCOMPARE(copiesIn(untitledCopies()).size(), 1);
        w.dialogs->answers = {QMessageBox::Discard};
        w->close();
        // Discarding at close removes the copy this window kept.
        QVERIFY(copiesIn(untitledCopies()).isEmpty());
    } else {
        QVERIFY(w.editor()->toPlainText().isEmpty());
        // Declining deletes the old copy.
        QVERIFY(copiesIn(untitledCopies()).isEmpty());
    }
}

void TestProgramBytes::runningEditorsCopyIsNotOffered() {
    QTemporaryDir dir;
    Window running = makeWindow(dir.path());
    typeAt(running.editor(), 1, QStringLiteral("NOP"));
    // Written at once, without waiting for the delay.
    running->document()->writeRecoveryCopy();
    QCOMPARE(copiesIn(untitledCopies()).size(), 1);
    Window second = makeWindow(dir.path());
    // The copy belongs to a window that is still running, so the second window asks nothing.
    second->startEditing();
    QVERIFY(second.dialogs->shown.isEmpty());

    // Saved under a name, the untitled copy goes.
    QVERIFY(running->saveProgram(dir.filePath("named.a")));
    QVERIFY(copiesIn(untitledCopies()).isEmpty());
}

void TestProgramBytes::reloadKeepsCursorAndView_data() {
    QTest::addColumn<int>("newLines");
    QTest::addColumn<int>("cursorLine");  // 0-based, expected after the reload
    QTest::addColumn<int>("cursorColumn");
    QTest::newRow("same length") << 300 << 150 << 3;
    QTest::newRow("shorter than the cursor's line") << 100 << 99 << 3;
}

void TestProgramBytes::reloadKeepsCursorAndView() {
    QFETCH(int, newLines);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorColumn);
    // Builds N lines of word plus index with the last newline cut, so N lines give N blocks:
    // program(2, " nop ") is " nop 0\n nop 1".
    const auto program = [](int lines, const char* word) {
        QByteArray text;
        for (int i = 0; i < lines; ++i) {
            text += QByteArray(word) + QByteArray::number(i) + '\n';
        }
        return text.left(text.size() - 1);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, program(300, " nop ")));
    Window w = makeWindow(dir.path());
    w->resize(800, 500);
    w->show();
    // Scrolling and centring need a window that is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QVERIFY(w->openProgram(path));
    CodeEditor* editor = w.editor();
    QTextCursor cursor(editor->document()->findBlockByNumber(150));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    editor->setTextCursor(cursor);
    // Centring a middle line scrolls away from the top, which the check below relies on.
    editor->centerCursor();
    const int scroll = editor->verticalScrollBar()->value();
    QVERIFY(scroll > 0);

    w.dialogs->answers = {QMessageBox::Yes};
    // A plain write followed by an explicit checkOnDisk, so nothing waits for the file watch.
    QVERIFY(writeTextFile(path, program(newLines, " halt ")));
    w->document()->checkOnDisk();
    QCOMPARE(w.dialogs->shown.size(), 1);
    QVERIFY(editor->toPlainText().startsWith(QStringLiteral(" halt 0")));
    QCOMPARE(editor->textCursor().blockNumber(), cursorLine);
    QCOMPARE(editor->textCursor().positionInBlock(), cursorColumn);
    // Only the same-length text is held to the old scroll value.
    if (newLines == 300) {
        QCOMPARE(editor->verticalScrollBar()->value(), scroll);
    }
    // The next key lands where the user was.
    QTest::keyClicks(editor, QStringLiteral("X"));
    QCOMPARE(editor->document()->findBlockByNumber(cursorLine).text().at(cursorColumn),
             QLatin1Char('X'));
}

void TestProgramBytes::restoredRecoveryKeepsTheCursor() {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.a");
    QVERIFY(writeTextFile(path, "NOP\nNOP\n"));
    // A copy at path + ".recovery", stamped five seconds ahead so that it is newer than the
    // program and is offered.
    QVERIFY(writeTextFile(path + ".recovery", "HALT\nNOP\nNOP\n"));
    QFile copy(path + ".recovery");
    QVERIFY(copy.open(QIODevice::ReadWrite));
    QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(5),
                             QFileDevice::FileModificationTime));
    Window w = makeWindow(dir.path());
    w.dialogs->answers = {QMessageBox::Yes};
    QVERIFY(w->openProgram(path));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("HALT\nNOP\nNOP\n"));
    // The restore puts the cursor at the very start.
    QCOMPARE(w.editor()->textCursor().position(), 0);
}

QTEST_MAIN(TestProgramBytes)
#include "tst_programbytes.moc"
