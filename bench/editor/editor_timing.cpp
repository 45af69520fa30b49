// Measures how long the editor's window stops answering while it opens a large program,
// colours it, assembles it and takes an edit, and checks that a console link still leads to
// its line. It prints figures; it does not pass or fail on them.
//
// usage: valtoris_editor_timing PROGRAM.a
//   The program's folder must hold the definition (and its highlighter file, NAME.xml).
//   Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "console/CompileOutput.h"
#include "editor/CodeEditor.h"
#include "window/MainWindow.h"

namespace {

// A call made from inside the event loop, as a user action would be, timed as a whole.
qint64 timedCall(FreezeMeter& meter, const std::function<void()>& call, qint64& freeze) {
    QElapsedTimer clock;
    meter.start();
    QTimer::singleShot(0, [&] {
        clock.start();
        call();
    });
    QElapsedTimer wait;
    wait.start();
    while (!clock.isValid() && wait.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const qint64 took = clock.elapsed();
    idle(20);
    freeze = meter.stop();
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: valtoris_editor_timing PROGRAM.a\n");
        return 2;
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir startFolder;
    MainWindow window(startFolder.path(), false, std::make_unique<NoDialogs>());
    window.show();
    auto* editor = window.findChild<CodeEditor*>(QStringLiteral("GlavniEditor"));
    auto* console = window.findChild<CompileOutput*>(QStringLiteral("compileOutput"));
    FreezeMeter meter;
    qint64 freeze = 0;

    std::printf("program: %s\n", qPrintable(program));
    const qint64 open = timedCall(
        meter, [&] { window.openFileArgument(program); }, freeze);
    std::printf("open (read, definition load, first colouring): call %lld ms\n",
                static_cast<long long>(open));
    meter.start();
    idle(3000);
    std::printf("  longest freeze from opening to 3 s later:  %lld ms\n",
                static_cast<long long>(std::max(freeze, meter.stop())));
    // Whether the colouring reached the start, the middle and the end of the program.
    std::printf("  lines: %d; colour ranges on lines 10, half, last but 16:", editor->blockCount());
    for (const int line : {10, editor->blockCount() / 2, editor->blockCount() - 16}) {
        const QTextBlock block = editor->document()->findBlockByNumber(line - 1);
        std::printf(" %d", static_cast<int>(block.layout()->formats().size()));
    }
    std::printf("\n");

    // A line typed at the end once the colouring is done is coloured at once.
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\n    addi x1, x2, 3"));
    std::printf("  colour ranges on a line typed at the end: %d\n",
                static_cast<int>(editor->document()->lastBlock().layout()->formats().size()));
    editor->undo();

    QTextCursor cursor(editor->document()->findBlockByNumber(editor->blockCount() / 2));
    const qint64 edit = timedCall(
        meter, [&] { cursor.insertText(QStringLiteral(" ")); }, freeze);
    const qint64 undo = timedCall(
        meter, [&] { editor->undo(); }, freeze);
    std::printf("one edit in the middle: %lld ms, its undo: %lld ms\n",
                static_cast<long long>(edit), static_cast<long long>(undo));

    QAction* assemble = window.findChild<QAction*>(QStringLiteral("actionAssemble"));
    const qint64 assembling = timedCall(
        meter, [&] { assemble->trigger(); }, freeze);
    std::printf("assemble action (the assembling itself included): %lld ms\n",
                static_cast<long long>(assembling));
    meter.start();
    idle(2000);
    std::printf("  longest freeze in the 2 s after it: %lld ms\n",
                static_cast<long long>(meter.stop()));

    // The console's last link: clicking it must put the cursor on its line.
    if (console->links().isEmpty()) {
        std::printf("console link: none in the console (the program has no error line)\n");
    } else {
        const int block = console->links().lastKey();
        const CompileOutput::Link link = console->links().last();
        QTextCursor at(console->document()->findBlockByNumber(block));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        (link.firstColumn + link.lastColumn) / 2);
        const QPoint point = console->cursorRect(at).center() + QPoint(1, 0);
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(console->viewport(), &move);
        QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        idle(50);
        std::printf("console link \"%s\" leads to editor line %d\n",
                    qPrintable(console->document()->findBlockByNumber(block).text().trimmed()),
                    editor->textCursor().blockNumber() + 1);
    }
    return 0;
}
