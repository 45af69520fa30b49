#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "base/OutputFile.h"

// The temporary files of the outputs being written, kept where a signal handler can reach
// them: an interrupted call (Ctrl-C, SIGTERM, a closed pipe) removes them before it ends,
// while every output already in place stays.
class InterruptCleanup : public valtoris::TemporaryFiles {
public:
    // Room for `writers` temporary files at once (one per thread that writes). Installs the
    // handlers of SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGPIPE; only one may exist at a time.
    explicit InterruptCleanup(std::size_t writers);
    ~InterruptCleanup() override;
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    void created(const std::string& path) override;
    void gone(const std::string& path) override;

    // What the handler does before the signal ends the process as it would have anyway.
    void removeAll();

private:
    struct Slot {
        // 0 free, 1 being filled or emptied, 2 holding a path.
        std::atomic<int> state{0};
        char path[4096];
    };
    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_count;
};
