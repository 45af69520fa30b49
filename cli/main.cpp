// valtoris-asm: the headless front end over the assembly driver, for scripts, tests, graders
// and hardware tool chains. Standard output carries exactly the console text of each
// program; the tool's own words go to standard error.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "BatchAssembling.h"
#include "CommandLineOptions.h"
#include "GnuDiagnostics.h"
#include "ImageFormats.h"
#include "InterruptCleanup.h"
#include "JobPlan.h"
#include "base/ConsoleSink.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoMachineCode = 3;

// Where the console texts go, and the first failure to write standard output, which would
// otherwise lose them unnoticed (a full disk behind a redirection).
class Output {
public:
    explicit Output(FILE* console) : m_console(console) {}

    void console(const std::string& text) { put(m_console, text); }
    void image(const std::string& contents) { put(stdout, contents); }
    // Standard output up to here, before standard error says something about it.
    void flush() {
        if (std::fflush(stdout) != 0 && m_error == 0) {
            m_error = errno;
        }
    }
    // The tool's own remark, after the console text that it is about.
    void remark(const std::string& text) {
        flush();
        std::cerr << "valtoris-asm: " << text << "\n";
    }
    void gnuDiagnostics(const std::vector<Diagnostic>& reports, const std::string& program) {
        const std::string lines = gnuDiagnosticLines(reports, program);
        if (!lines.empty()) {
            flush();
            std::cerr << lines << std::flush;
        }
    }

    // The status to exit with: a failed standard output turns a success into a failure.
    int finish(int status) {
        flush();
        if (m_error == 0 && std::ferror(stdout)) {
            m_error = EIO;
        }
        if (m_error == 0) {
            return status;
        }
        std::cerr << "valtoris-asm: cannot write standard output: " << std::strerror(m_error)
                  << "\n";
        return status == kExitUsage ? status : kExitFailed;
    }

private:
    void put(FILE* stream, const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout &&
            m_error == 0) {
            m_error = errno;
        }
    }

    FILE* m_console;
    int m_error = 0;
};

// Link pieces are written as plain text: the console's links only matter in the editor.
class StreamConsole : public ConsoleSink {
public:
    explicit StreamConsole(Output& output) : m_output(output) {}
    void append(int, const std::string& text) override { m_output.console(text); }
    void report(const Diagnostic& diagnostic) override { reports.push_back(diagnostic); }

    std::vector<Diagnostic> reports;

private:
    Output& m_output;
};

int usageError(const std::string& message) {
    std::cerr << "valtoris-asm: " << message << "\n" << kTryHelpText << "\n";
    return kExitUsage;
}

// Writes or removes one program's image; false when writing failed.
bool exportImage(const ProgramOutcome& outcome, const CommandLineOptions& options,
                 const fs::path& target, const std::string& program, Output& output,
                 InterruptCleanup& cleanup) {
    const ImageOptions& image = *options.image;
    const bool toStandardOutput = options.imageToStandardOutput();
    if (outcome.status != 0) {
        if (!toStandardOutput) {
            removeStaleImage(target);
        }
        if (outcome.status == 1 && !options.quiet) {
            output.remark(program + " has no machine code; no image written");
        }
        return true;
    }
    // The C array is named after the file it is in; on standard output, after the program.
    const std::string name =
        toStandardOutput ? fs::path(program).stem().string() : target.stem().string();
    std::string problem;
    try {
        const std::string contents = renderImage(outcome.image, image, name);
        if (toStandardOutput) {
            output.image(contents);
            return true;
        }
        problem = writeImageFile(target, contents, &cleanup);
    } catch (const ImageFormatError& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        if (!toStandardOutput) {
            removeStaleImage(target);
        }
        output.remark(program + ": no " + imageFormatInfo(image.format).name +
                      " image written: " + problem);
        return false;
    }
    return true;
}

int checkDefinition(const CommandLineOptions& options) {
    Output output(stdout);
    StreamConsole console(output);
    AssemblyDriver driver(&console);
    const int loaded = driver.loadDefinition(absolutePath(options.checkPath));
    if (options.gnuDiagnostics) {
        output.gnuDiagnostics(console.reports, options.checkPath);
    }
    return output.finish(loaded == 0 ? kExitSuccess : kExitFailed);
}

int assemblePrograms(const CommandLineOptions& options, const JobPlan& plan) {
    // With the image on standard output, the console text must not mix into it.
    Output output(options.imageToStandardOutput() ? stderr : stdout);
    const std::size_t writers = std::min<std::size_t>(
        plan.jobs.size(), static_cast<std::size_t>(std::max(options.jobs, 1)));
    InterruptCleanup cleanup(writers + 1);
    const bool several = options.programs.size() > 1;

    bool anyFailed = false;
    bool anyWithoutCode = false;
    assembleAll(plan.jobs, options.jobs, options.image.has_value(), &cleanup,
                [&](std::size_t i, ProgramOutcome& outcome) {
                    const std::string& program = options.programs[i];
                    // Quiet leaves out a definition's ready line and every text of a program that
                    // assembled; a failure's text is its errors.
                    const bool failed = outcome.status < 0;
                    std::string text;
                    if (!options.quiet || (failed && !outcome.definitionLoaded)) {
                        text += outcome.loadText;
                    }
                    if (!options.quiet || failed) {
                        text += outcome.assemblyText;
                    }
                    // In a batch, a heading names the program that the text is about.
                    if (several && !text.empty()) {
                        output.console("==> " + program + " <==\n");
                    }
                    output.console(text);
                    output.flush();
                    if (!outcome.outputProblem.empty()) {
                        output.remark(outcome.outputProblem);
                    }
                    if (options.gnuDiagnostics) {
                        output.gnuDiagnostics(outcome.loadReports, program);
                        output.gnuDiagnostics(outcome.assemblyReports, program);
                    }
                    bool exported = true;
                    if (options.image) {
                        exported = exportImage(outcome, options,
                                               plan.images.empty() ? fs::path() : plan.images[i],
                                               program, output, cleanup);
                    }
                    anyFailed = anyFailed || failed || !exported;
                    anyWithoutCode = anyWithoutCode || outcome.status == 1;
                });
    if (anyFailed) {
        return output.finish(kExitFailed);
    }
    return output.finish(anyWithoutCode ? kExitNoMachineCode : kExitSuccess);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // An assembling allocates a few records per program line and keeps them to the end, so
    // the heap only grows: growing it 16 MiB at a time spares thousands of small steps and
    // page faults. Untouched room costs no memory.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    CommandLineOptions options;
    JobPlan plan;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        switch (options.mode) {
            case CommandLineOptions::Mode::Help: {
                Output output(stdout);
                output.console(kUsageText);
                return output.finish(kExitSuccess);
            }
            case CommandLineOptions::Mode::Version: {
                Output output(stdout);
                output.console(std::string("valtoris-asm ") + VALTORIS_VERSION + "\n");
                return output.finish(kExitSuccess);
            }
            case CommandLineOptions::Mode::Check:
                return checkDefinition(options);
            case CommandLineOptions::Mode::Assemble:
                break;
        }
        plan = planJobs(options);
    } catch (const UsageError& e) {
        return usageError(e.what());
    }
    return assemblePrograms(options, plan);
}
