/*
 * Assembles the editor text off the GUI thread. Each real edit restarts a pause timer. When the
 * pause ends, start() copies the document into a string one slice of lines per event-loop turn,
 * then queues LiveWorker::run in the worker thread. The worker loads the definition if its serial
 * changed, assembles the text and turns the listing into per-line rows. The result comes back
 * through finished(), which shows it only if no edit or definition change happened meanwhile and
 * otherwise starts again. m_cancel is shared with the worker's driver to cut a stale run short,
 * and results are freed in the worker thread.
 */
#include "live/LiveAssembler.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "driver/AssemblyDriver.h"

using valtoris::AssemblyResult;

namespace {

// Splits on blanks, tabs and '!' and drops empty pieces; for example "0010 !3A  12" gives "0010",
// "3A" and "12".
std::vector<std::string> blankSeparated(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (;;) {
        at = text.find_first_not_of(" \t!", at);
        if (at == std::string::npos) {
            return pieces;
        }
        // For the last piece find_first_of returns npos, which min turns into the text's end.
        const std::size_t end = std::min(text.find_first_of(" \t!", at), text.size());
        pieces.push_back(text.substr(at, end - at));
        at = end;
    }
}

// Joins the pieces from index `first` on with single blanks; a `first` at or past the end gives an
// empty string.
std::string wordsOf(const std::vector<std::string>& pieces, std::size_t first) {
    std::string words;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        if (!words.empty()) {
            words += ' ';
        }
        words += pieces[i];
    }
    return words;
}

void appendWords(QString& to, const std::string& words) {
    // A blank goes in only between two non-empty parts, so appending nothing leaves `to`
    // unchanged.
    if (!to.isEmpty() && !words.empty()) {
        to += QLatin1Char(' ');
    }
    to += QString::fromStdString(words);
}

// Lines are copied from the document in slices of this many.
constexpr int kLinesPerSlice = 4000;

}  // namespace

// Each listing line of the form "<program,macro>\tADDRESS WORDS ;text" fills the row of its
// program line, lines starting with '|' add words to the row just filled, and a ".debug:" line
// ends the scan. For example "<3,0>\t0010 3A 12 ;x" gives row 3 the address "0010" and the words
// "3A 12".
std::vector<MachineCodeRow> LiveResult::rowsOfListing(const std::string& listing, int lineCount) {
    // A negative line count gives no rows, and every program line is then rejected as out of
    // range.
    std::vector<MachineCodeRow> rows(static_cast<std::size_t>(std::max(0, lineCount)));
    // The row that continuation lines add to and, for an expanded line, its entry so far.
    MachineCodeRow* last = nullptr;
    QString expansionAddress;
    QString expansionWords;
    QString expansionText;
    // Flushes the expanded line being collected into its row's expansion list; only expanded lines
    // set expansionAddress, so plain rows add nothing. Clearing `last` means a '|' line after any
    // other line is ignored.
    const auto endExpansionEntry = [&] {
        if (last != nullptr && !expansionAddress.isEmpty()) {
            last->expansion.append(expansionAddress + QStringLiteral("  ") + expansionWords +
                                   QStringLiteral("  ;") + expansionText);
        }
        last = nullptr;
        expansionAddress.clear();
    };
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) {
            end = listing.size();
        }
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        // Continuation words go to the row and also to the expansion entry, which uses them only
        // if an expanded line is pending.
        if (!line.empty() && line[0] == '|' && last != nullptr) {
            const std::string more = wordsOf(blankSeparated(line.substr(1)), 0);
            appendWords(last->words, more);
            appendWords(expansionWords, more);
            continue;
        }
        endExpansionEntry();
        if (line.rfind(".debug:", 0) == 0) {
            break;
        }
        const std::size_t comma = line.find(',');
        // The comma must come before ">\t", so that both numbers lie inside the angle brackets.
        const std::size_t close = line.find(">\t");
        if (line.empty() || line[0] != '<' || comma == std::string::npos ||
            close == std::string::npos || comma > close) {
            continue;
        }
        // atoi reads the digits after '<' and after the comma; a non-number gives 0, which the
        // range check rejects for the program line.
        const int programLine = std::atoi(line.c_str() + 1);
        const int macroLine = std::atoi(line.c_str() + comma + 1);
        if (programLine < 1 || programLine > lineCount) {
            continue;
        }
        const std::size_t codeStart = close + 2;
        const std::size_t semicolon = std::min(line.find(';', codeStart), line.size());
        const std::string code = line.substr(codeStart, semicolon - codeStart);
        if (code.rfind("MB", 0) == 0 || code.rfind("ME", 0) == 0) {
            continue;
        }
        const std::vector<std::string> pieces = blankSeparated(code);
        // An address with no words carries no code.
        if (pieces.size() < 2) {
            continue;
        }
        MachineCodeRow& row = rows[static_cast<std::size_t>(programLine - 1)];
        const QString address = QString::fromStdString(pieces[0]);
        const std::string words = wordsOf(pieces, 1);
        if (macroLine == 0) {
            row.address = address;
            row.words = QString::fromStdString(words);
        } else {
            // An expanded line: its code belongs to the call line, after what came before.
            if (row.words.isEmpty()) {
                row.address = address;
            }
            appendWords(row.words, words);
            expansionAddress = address;
            expansionWords = QString::fromStdString(words);
            expansionText = semicolon < line.size()
                                ? QString::fromStdString(line.substr(semicolon + 1))
                                : QString();
        }
        // Only a row that took code can receive continuation lines.
        last = &row;
    }
    // Flushes an expansion entry that the listing ended on.
    endExpansionEntry();
    return rows;
}

// Lives in the worker thread: a driver of its own with its own load of the window's
// definition, since one driver does one thing at a time.
class LiveWorker : public QObject, public ConsoleSink {
    Q_OBJECT
public:
    // `cancel` points at the assembler's flag, which the driver checks through its run limits.
    LiveWorker(std::filesystem::path applicationDir, const std::atomic<bool>* cancel)
        : m_applicationDir(std::move(applicationDir)), m_cancel(cancel) {}

    // Loading messages belong to the window's console, which already showed them.
    void append(int /*line*/, const std::string& /*text*/) override {}

    // Runs in the worker thread, queued from copySlice. The driver is created on the first run,
    // inside this thread.
    void run(quint64 edit, const QString& definitionPath, quint64 definitionSerial,
             const std::string& text) {
        auto result = std::make_shared<LiveResult>();
        result->edit = edit;
        result->definition = definitionSerial;
        // Newlines plus one, so an empty text counts as one line; this matches how copySlice joins
        // n blocks with n-1 newlines.
        result->lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        try {
            if (!m_driver) {
                m_driver = std::make_unique<AssemblyDriver>(this, m_applicationDir);
                valtoris::RunLimits limits;
                limits.cancel = m_cancel;
                m_driver->setRunLimits(limits);
            }
            // The definition is loaded only when the serial changes. A failed load is remembered,
            // so later runs with the same serial return status -1 and no rows until a new
            // definition arrives.
            if (definitionSerial != m_loadedSerial) {
                m_loadedSerial = definitionSerial;
                m_loaded = m_driver->loadDefinition(definitionPath.toUtf8().toStdString()) == 0;
            }
            if (m_loaded) {
                AssemblyResult assembled = m_driver->assembleText(text);
                result->status = assembled.status;
                result->diagnostics = std::move(assembled.diagnostics);
                // A status of -1 leaves the rows empty; any other status builds rows from the
                // listing.
                if (assembled.status != -1) {
                    result->rows = LiveResult::rowsOfListing(assembled.listing, result->lineCount);
                    for (const MachineCodeRow& row : result->rows) {
                        if (!row.isEmpty()) {
                            // Address, two blanks and words: the same length as
                            // MachineCodeRow::text().
                            result->widestRow = std::max(
                                result->widestRow,
                                static_cast<int>(row.address.size() + 2 + row.words.size()));
                        }
                    }
                }
            }
        } catch (const std::exception&) {
            // The driver reports its own failures; anything escaping it leaves no code to show.
            result->status = -1;
            result->rows.clear();
        }
        // Emitted across threads, so LiveAssembler::finished runs queued in the GUI thread; this
        // works because the constructor registers the shared-pointer metatype.
        emit finished(result);
    }

signals:
    void finished(std::shared_ptr<const LiveResult> result);

private:
    std::filesystem::path m_applicationDir;
    const std::atomic<bool>* m_cancel;
    std::unique_ptr<AssemblyDriver> m_driver;
    quint64 m_loadedSerial = 0;
    bool m_loaded = false;
};

// The worker gets no parent, so it can move to the thread; it shares m_cancel by address.
LiveAssembler::LiveAssembler(QTextDocument* document, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_worker(new LiveWorker(
          QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), &m_cancel)) {
    qRegisterMetaType<std::shared_ptr<const LiveResult>>();
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &LiveAssembler::start);
    // A zero interval runs each further slice on the next event-loop turn, so the window answers
    // between slices.
    m_copy.setInterval(0);
    connect(&m_copy, &QTimer::timeout, this, &LiveAssembler::copySlice);
    connect(document, &QTextDocument::contentsChange, this, &LiveAssembler::textChanged);
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &LiveWorker::finished, this, &LiveAssembler::finished);
    m_thread.setObjectName(QStringLiteral("live assembling"));
    m_thread.start(QThread::LowPriority);
}

LiveAssembler::~LiveAssembler() {
    // A run under way is stopped; its result has nobody left to go to.
    m_cancel.store(true);
    m_thread.quit();
    // The worker is deleted only after the thread has stopped, so no run or queued release can
    // still use it.
    m_thread.wait();
    delete m_worker;
}

void LiveAssembler::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        schedule();
    } else {
        // Cancelling stops a run under way; when its result arrives, finished() releases it
        // because m_enabled is now false.
        m_cancel.store(true);
        m_pause.stop();
        emit withdrawn();
        // Moving into release leaves m_shown empty and frees the result in the worker thread.
        release(std::move(m_shown));
    }
}

void LiveAssembler::setDefinition(const QString& path) {
    m_definitionPath = path;
    // The serial makes the worker reload the definition and lets finished() drop old results even
    // when the path is unchanged.
    ++m_definitionSerial;
    // A run with the old definition has nothing left to show.
    m_cancel.store(true);
    if (path.isEmpty()) {
        m_pause.stop();
        emit withdrawn();
        release(std::move(m_shown));
    } else {
        schedule();
    }
}

void LiveAssembler::schedule() {
    if (m_enabled && !m_definitionPath.isEmpty()) {
        // Restarting the single-shot timer on each call pushes the run back, so it starts kPauseMs
        // after the last change.
        m_pause.start();
    }
}

void LiveAssembler::textChanged(int /*position*/, int removed, int added) {
    // Layout and colouring report changes of nothing; only real edits count.
    if (removed == 0 && added == 0) {
        return;
    }
    // Snapshots and results are compared against this count to tell whether they are stale.
    ++m_edits;
    // The run under way assembles an older text: it stops at its next step instead of
    // finishing for nothing.
    if (m_running) {
        m_cancel.store(true);
    }
    schedule();
}

void LiveAssembler::start() {
    // One run at a time: a newer text waits for the run under way, whose result is then
    // dropped, so that edits never queue up runs.
    if (m_running || !m_enabled || m_definitionPath.isEmpty()) {
        return;
    }
    // From here until the run is queued, copySlice does its work and isBusy reports the copy; the
    // edit count taken here is checked at every slice.
    m_copying = true;
    m_snapshot.clear();
    m_snapshot.reserve(static_cast<std::size_t>(m_document->characterCount()));
    m_snapshotEdit = m_edits;
    m_nextBlock = m_document->begin();
    copySlice();
}

void LiveAssembler::copySlice() {
    if (!m_copying) {
        return;
    }
    if (m_snapshotEdit != m_edits || !m_enabled || m_definitionPath.isEmpty()) {
        // The blocks may be gone; the pause after the edit starts a new copy.
        m_copying = false;
        m_copy.stop();
        return;
    }
    for (int lines = 0; lines < kLinesPerSlice && m_nextBlock.isValid(); ++lines) {
        // As the document's plain text gives it, which is what gets saved.
        QString text = m_nextBlock.text();
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        m_snapshot += text.toStdString();
        m_nextBlock = m_nextBlock.next();
        // Newlines go only between blocks, so the last line gets no trailing newline.
        if (m_nextBlock.isValid()) {
            m_snapshot += '\n';
        }
    }
    if (m_nextBlock.isValid()) {
        // Lines remain, so the zero timer brings the next slice.
        m_copy.start();
        return;
    }
    m_copy.stop();
    m_copying = false;
    m_running = true;
    // Cleared just before the run is queued. No run is under way at this point, so a cancel set
    // for an older run cannot stop this one.
    m_cancel.store(false);
    LiveWorker* worker = m_worker;
    const quint64 edit = m_snapshotEdit;
    const QString path = m_definitionPath;
    const quint64 serial = m_definitionSerial;
    QMetaObject::invokeMethod(
        worker,
        [worker, edit, path, serial, text = std::move(m_snapshot)] {
            worker->run(edit, path, serial, text);
        },
        Qt::QueuedConnection);
    m_snapshot = std::string();
}

void LiveAssembler::finished(std::shared_ptr<const LiveResult> result) {
    m_running = false;
    // When live assembling is off or there is no definition, the result is dropped and nothing is
    // emitted.
    if (!m_enabled || m_definitionPath.isEmpty()) {
        release(std::move(result));
        return;
    }
    if (result->edit == m_edits && result->definition == m_definitionSerial) {
        // The previously shown result is released only after the signal, once the receivers have
        // the new one.
        std::shared_ptr<const LiveResult> previous = std::exchange(m_shown, result);
        emit resultReady(std::move(result));
        release(std::move(previous));
        return;
    }
    release(std::move(result));
    // A stale result means the text or definition changed during the run. If the pause has already
    // ended, its start() was refused while the run was going, so the new run starts here.
    if (!m_pause.isActive()) {
        start();
    }
}

void LiveAssembler::release(std::shared_ptr<const LiveResult> result) {
    // The lambda holds this reference, so the LiveResult is destroyed in the worker thread unless
    // a receiver still holds another.
    if (result) {
        QMetaObject::invokeMethod(
            m_worker, [result = std::move(result)]() mutable { result.reset(); },
            Qt::QueuedConnection);
    }
}

#include "LiveAssembler.moc"
