#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"

class QTextDocument;
class LiveWorker;

// The machine code of one program line as the listing shows it: the address and the memory
// words in listing order. A macro call sums up its expansion: the address of the first
// expanded line with code, all the expansion's words, and one entry per expanded line.
struct MachineCodeRow {
    QString address;
    QString words;          // separated by single blanks
    QStringList expansion;  // "ADDRESS  WORDS  ; text" of each expanded line; empty otherwise

    bool isEmpty() const { return words.isEmpty(); }
    QString text() const { return address + QStringLiteral("  ") + words; }
};

// What one live run gives back, ready to show: the diagnostics and, by program line, the rows
// of the machine-code pane.
struct LiveResult {
    quint64 edit = 0;        // the edit count of the text that was assembled
    quint64 definition = 0;  // the definition it was assembled with
    int status = -1;         // as AssemblyDriver::assemble
    std::vector<Diagnostic> diagnostics;
    std::vector<MachineCodeRow> rows;  // index: program line - 1
    int lineCount = 0;
    int widestRow = 0;  // the characters of the longest row text

    // The rows of a listing, one per program line of a program of `lineCount` lines.
    static std::vector<MachineCodeRow> rowsOfListing(const std::string& listing, int lineCount);
};

// Assembles the editor's text in the background shortly after typing stops, with its own
// driver and the window's definition, so that the text can show its errors while the user
// types. It writes no file and never uses the window's driver or console: a live run must not
// change what Ctrl+R shows.
Q_DECLARE_METATYPE(std::shared_ptr<const LiveResult>)

class LiveAssembler : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 300;

    explicit LiveAssembler(QTextDocument* document, QObject* parent = nullptr);
    ~LiveAssembler() override;

    // Off: nothing runs and the shown results are withdrawn.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The definition the window has loaded; empty when it has none.
    void setDefinition(const QString& path);
    // Assembles the current text after the pause, as if it had just been typed.
    void schedule();

    // A run is under way, its text being copied, or waiting for the pause to end.
    bool isBusy() const { return m_running || m_copying || m_pause.isActive(); }
    bool isRunning() const { return m_running; }
    quint64 edits() const { return m_edits; }

signals:
    // The newest result, for exactly the text the editor holds now.
    void resultReady(std::shared_ptr<const LiveResult> result);
    // No result applies any more: live assembling was turned off or there is no definition.
    void withdrawn();

private:
    void textChanged(int position, int removed, int added);
    void start();
    void copySlice();
    void finished(std::shared_ptr<const LiveResult> result);
    // Lets go of a result in the worker thread: freeing the rows of a long program would
    // hold up typing.
    void release(std::shared_ptr<const LiveResult> result);

    QTextDocument* m_document;
    QThread m_thread;
    LiveWorker* m_worker;
    QTimer m_pause;
    // The text is copied in slices of lines between which the window answers; an edit during
    // the copy abandons it.
    QTimer m_copy;
    QTextBlock m_nextBlock;
    std::string m_snapshot;
    quint64 m_snapshotEdit = 0;
    bool m_copying = false;
    std::shared_ptr<const LiveResult> m_shown;
    QString m_definitionPath;
    quint64 m_definitionSerial = 0;
    quint64 m_edits = 0;
    bool m_enabled = true;
    bool m_running = false;
    // Asks the run under way to stop at its next step: a newer edit has made its result
    // useless. Cleared before each run starts.
    std::atomic<bool> m_cancel{false};
};
