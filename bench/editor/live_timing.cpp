// Measures live assembling in the editor's window: how soon after the typing pause the marks
// of a new error appear, how long each keystroke takes while live runs go on in the
// background, and the longest stretch the window did not answer while typing. It prints
// figures; it does not pass or fail on them.
//
// usage: valtoris_live_timing PROGRAM.a
//   The program's folder must hold the definition. Run with QT_QPA_PLATFORM=offscreen where
//   there is no display. bench/editor/live_timing.sh makes RV32I programs and runs this.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "editor/CodeEditor.h"
#include "live/DiagnosticMarks.h"
#include "live/LiveAssembler.h"
#include "window/MainWindow.h"

namespace {

// Waits until no live run is under way or due; false after `limitMs`.
bool settle(const LiveAssembler& live, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (live.isBusy() && clock.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return !live.isBusy();
}

double median(std::vector<qint64> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: valtoris_live_timing PROGRAM.a\n");
        return 2;
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir startFolder;
    MainWindow window(startFolder.path(), false, std::make_unique<NoDialogs>());
    window.show();
    window.openFileArgument(program);
    auto* editor = window.findChild<CodeEditor*>(QStringLiteral("GlavniEditor"));
    LiveAssembler& live = *window.liveAssembler();
    DiagnosticMarks& marks = *window.diagnosticMarks();
    std::printf("program: %s (%d lines)\n", qPrintable(program), editor->blockCount());

    // The first run, of the opened program, as a cold start.
    QElapsedTimer clock;
    clock.start();
    if (!settle(live, 120000)) {
        std::printf("the first live run did not end within 120 s\n");
        return 1;
    }
    std::printf("first live run after opening: %lld ms (pause included), %s\n",
                static_cast<long long>(clock.elapsed()), qPrintable(window.liveNote()));

    // Marks after the pause: break a line, time until its mark shows, less the pause; then
    // mend it again.
    const int line = editor->blockCount() / 2;
    const QTextBlock block = editor->document()->findBlockByNumber(line - 1);
    const QString original = block.text();
    std::vector<qint64> delays;
    for (int round = 0; round < 7; ++round) {
        QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("    bogus x1"));
        clock.restart();
        while (!marks.markedLines().contains(line) && clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        delays.push_back(clock.elapsed() - LiveAssembler::kPauseMs);
        cursor = QTextCursor(editor->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(original);
        settle(live, 60000);
    }
    std::printf("mark of a new error after the %d ms pause: median %.0f ms, longest %lld ms\n",
                LiveAssembler::kPauseMs, median(delays),
                static_cast<long long>(*std::max_element(delays.begin(), delays.end())));

    // Typing in bursts: five keys 60 ms apart, then a pause that lets a live run start, so
    // that keys keep arriving while runs are under way.
    editor->setFocus();
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(line - 1)));
    FreezeMeter meter(2);
    std::vector<qint64> keys;
    meter.start();
    for (int burst = 0; burst < 8; ++burst) {
        for (int key = 0; key < 5; ++key) {
            QElapsedTimer keyClock;
            keyClock.start();
            QTest::keyClick(editor, key == 4 ? Qt::Key_Space : Qt::Key_A);
            keys.push_back(keyClock.elapsed());
            idle(60);
        }
        idle(LiveAssembler::kPauseMs + 40 * (burst % 3));
    }
    const qint64 freeze = meter.stop();
    std::printf(
        "typing %zu keys in bursts while live runs go on: keystroke median %.0f ms, "
        "longest %lld ms; longest freeze %lld ms\n",
        keys.size(), median(keys),
        static_cast<long long>(*std::max_element(keys.begin(), keys.end())),
        static_cast<long long>(freeze));

    // The same typing with live assembling off, for comparison.
    live.setEnabled(false);
    keys.clear();
    meter.start();
    for (int key = 0; key < 20; ++key) {
        QElapsedTimer keyClock;
        keyClock.start();
        QTest::keyClick(editor, Qt::Key_A);
        keys.push_back(keyClock.elapsed());
        idle(60);
    }
    std::printf(
        "typing with live assembling off: keystroke longest %lld ms; longest freeze "
        "%lld ms\n",
        static_cast<long long>(*std::max_element(keys.begin(), keys.end())),
        static_cast<long long>(meter.stop()));
    editor->document()->setModified(false);
    return 0;
}
