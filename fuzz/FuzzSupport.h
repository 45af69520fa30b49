#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ConsoleSink.h"
#include "base/RunLimits.h"

// The engine reads files by path, so every input goes through one scratch folder per process.
class ScratchDir {
public:
    ScratchDir() {
        m_path = std::filesystem::temp_directory_path() /
                 ("valtoris-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    std::filesystem::path write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::filesystem::path file = m_path / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Diagnostics are the expected outcome of most inputs; printing them would only slow the run.
class SilentConsole : public valtoris::ConsoleSink {
public:
    void append(int, const std::string&) override {}
};

// The work a definition's code may do per line while fuzzing: far below the tool's own
// limits, so that an input that is merely slow within them still ends well inside libFuzzer's
// time-out, and an input that is slow anyway is a finding.
inline valtoris::RunLimits fuzzRunLimits() {
    valtoris::RunLimits limits;
    limits.stepsPerLine = 200'000;
    limits.maxNumberBits = std::size_t{1} << 16;
    return limits;
}
