/*
 * Runs a list of assembly jobs, either on the calling thread or on worker threads that each own a
 * driver and a buffered console, and hands each outcome to `done` in job order. Workers claim job
 * indexes from a shared atomic counter and park finished outcomes in per-job slots under a mutex.
 * The calling thread waits on a condition variable for slot i before delivering it, so the order
 * of delivery never depends on which job finishes first.
 */
#include "BatchAssembling.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "base/ConsoleSink.h"
#include "driver/AssemblyDriver.h"

using valtoris::AssemblyDriver;
using valtoris::ConsoleSink;

namespace {

// Collects what one driver call prints, so that programs assembled side by side never
// interleave their texts.
class BufferedConsole : public ConsoleSink {
public:
    void append(int, const std::string& text) override { m_text += text; }
    void report(const valtoris::Diagnostic& diagnostic) override {
        m_reports.push_back(diagnostic);
    }
    // std::exchange empties the buffer as it hands the text over, which is what lets assembleOne
    // keep the load's text apart from the assembly's.
    std::string takeText() { return std::exchange(m_text, std::string()); }
    std::vector<valtoris::Diagnostic> takeReports() {
        return std::exchange(m_reports, std::vector<valtoris::Diagnostic>());
    }

private:
    std::string m_text;
    std::vector<valtoris::Diagnostic> m_reports;
};

ProgramOutcome assembleOne(AssemblyDriver& driver, BufferedConsole& console, const ProgramJob& job,
                           bool wantImage) {
    ProgramOutcome outcome;
    // Only a return of 0 counts as loaded; otherwise status stays -1 and the program is not
    // assembled.
    outcome.definitionLoaded = driver.loadDefinition(job.definitionPath) == 0;
    outcome.loadText = console.takeText();
    outcome.loadReports = console.takeReports();
    if (outcome.definitionLoaded) {
        outcome.status = driver.assemble(job.programPath, wantImage ? &outcome.image : nullptr);
        outcome.assemblyText = console.takeText();
        outcome.assemblyReports = console.takeReports();
        outcome.outputProblem = driver.outputProblem();
    }
    return outcome;
}

}  // namespace

void assembleAll(const std::vector<ProgramJob>& jobs, int workers, bool wantImage,
                 valtoris::TemporaryFiles* temporaries,
                 const std::function<void(std::size_t, ProgramOutcome&)>& done) {
    // A `workers` value below 1 counts as 1, and there are never more threads than jobs; with no
    // jobs the count is 0 and the serial loop below runs zero times.
    const std::size_t threadCount =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), jobs.size());
    if (threadCount <= 1) {
        BufferedConsole console;
        AssemblyDriver driver(&console);
        driver.setTemporaryFiles(temporaries);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            ProgramOutcome outcome = assembleOne(driver, console, jobs[i], wantImage);
            done(i, outcome);
        }
        return;
    }

    std::vector<std::optional<ProgramOutcome>> outcomes(jobs.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> nextJob{0};

    auto work = [&]() {
        BufferedConsole console;
        AssemblyDriver driver(&console);
        driver.setTemporaryFiles(temporaries);
        // Each fetch-and-increment hands an index to exactly one worker, and a worker stops at its
        // first index past the end.
        for (std::size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            ProgramOutcome outcome = assembleOne(driver, console, jobs[i], wantImage);
            {
                std::lock_guard<std::mutex> lock(mutex);
                outcomes[i] = std::move(outcome);
            }
            // Only the calling thread waits on `finished`, so waking one waiter is enough.
            finished.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back(work);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ProgramOutcome outcome;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return outcomes[i].has_value(); });
            outcome = std::move(*outcomes[i]);
            outcomes[i].reset();
        }
        // The callback runs outside the lock, so workers keep storing outcomes while it prints.
        done(i, outcome);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}
