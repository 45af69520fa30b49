#include "InterruptCleanup.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

const int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

// The one cleanup a handler reaches; a signal handler has no other way to its object.
std::atomic<InterruptCleanup*> activeCleanup{nullptr};

extern "C" void removeAndResignal(int signal) {
    if (InterruptCleanup* cleanup = activeCleanup.load()) {
        cleanup->removeAll();
    }
    // The default action ends the process as the signal always did (exit status 128 + N in
    // a shell).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

InterruptCleanup::InterruptCleanup(std::size_t writers)
    : m_slots(new Slot[writers + 1]), m_count(writers + 1) {
    activeCleanup.store(this);
    struct sigaction action {};
    action.sa_handler = removeAndResignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : kSignals) {
        struct sigaction previous {};
        // A signal the caller ignores (nohup, a shell's background job) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal, &action, nullptr);
    }
}

InterruptCleanup::~InterruptCleanup() {
    activeCleanup.store(nullptr);
}

void InterruptCleanup::created(const std::string& path) {
    if (path.size() >= sizeof(Slot::path)) {
        return;
    }
    for (std::size_t i = 0; i < m_count; ++i) {
        int expected = 0;
        if (m_slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(m_slots[i].path, path.c_str(), path.size() + 1);
            m_slots[i].state.store(2);
            return;
        }
    }
}

void InterruptCleanup::gone(const std::string& path) {
    for (std::size_t i = 0; i < m_count; ++i) {
        int expected = 2;
        if (m_slots[i].state.load() == 2 && path == m_slots[i].path &&
            m_slots[i].state.compare_exchange_strong(expected, 1)) {
            m_slots[i].state.store(0);
            return;
        }
    }
}

void InterruptCleanup::removeAll() {
    // Only what a handler may do: atomics and unlink.
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_slots[i].state.load() == 2) {
            ::unlink(m_slots[i].path);
        }
    }
}
