#pragma once

// What the editor's timing benchmarks share: dialogs that answer at once, a freeze meter
// and an idle loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "dialogs/UserDialogs.h"

// Message boxes answered at once, so that nothing waits for a person.
class NoDialogs : public UserDialogs {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        std::printf("  (message box: %s)\n", qPrintable(text.left(80)));
        return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// The longest stretch in which a timer of `intervalMs` could not fire: the longest freeze.
class FreezeMeter : public QObject {
public:
    explicit FreezeMeter(int intervalMs = 5) {
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop() {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Runs the event loop for `ms` milliseconds.
inline void idle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}
