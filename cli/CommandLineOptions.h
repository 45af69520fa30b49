#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageFormats.h"

// What one call of valtoris-asm asks for.
struct CommandLineOptions {
    enum class Mode { Assemble, Check, Help, Version };
    Mode mode = Mode::Assemble;
    std::string checkPath;
    std::string definitionPath;  // empty: each program's folder names its definition
    std::vector<std::string> programs;
    std::optional<ImageOptions> image;  // set by --format
    std::string outputPath;             // -o; "-" is standard output
    int jobs = 1;
    bool quiet = false;
    // --diagnostics-format=gnu: every error and warning also as FILE:LINE: error: MESSAGE on
    // standard error.
    bool gnuDiagnostics = false;

    bool imageToStandardOutput() const { return image && outputPath == "-"; }
};

// A command line that asks for nothing sensible; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
CommandLineOptions parseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsageText;
// The line that follows a usage error's reason.
extern const char* const kTryHelpText;
