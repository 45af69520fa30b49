// valtoris-asm: the headless front end over the assembly driver, for scripts, tests, graders
// and hardware tool chains. Standard output carries exactly the console text of each
// program; the tool's own words go to standard error.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "BatchAssembling.h"
#include "CommandLineOptions.h"
#include "ImageFormats.h"
#include "base/ConsoleSink.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoMachineCode = 3;

// Link pieces are written as plain text: the console's links only matter in the editor.
class StdoutConsole : public ConsoleSink {
public:
    void append(int, const std::string& text) override { print(text); }
    static void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
};

int usageError(const std::string& message) {
    std::cerr << "valtoris-asm: " << message << "\n\n" << kUsageText;
    return kExitUsage;
}

// Paths go to the driver as given, only made absolute, so that its own messages about missing
// files are what the user sees.
std::string absolutePath(const std::string& path) {
    return fs::absolute(fs::path(path)).string();
}

// The editor's automatic choice: exactly one definition file in the program's folder.
bool findDefinitionBeside(const std::string& program, std::string& definition,
                          std::string& problem) {
    const fs::path folder = fs::path(program).parent_path();
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        const std::string ext = candidate.extension().string();
        if ((ext == ".vsk" || ext == ".assembler") && !it->is_directory(ec)) {
            found.push_back(candidate);
        }
    }
    if (found.size() == 1) {
        definition = found.front().string();
        return true;
    }
    problem = (found.empty() ? "no *.vsk or *.assembler file in folder "
                             : "several *.vsk or *.assembler files in folder ") +
              folder.string() + "; name one with --definition";
    return false;
}

// The listing the engine writes: the program path with its last character made "e".
fs::path listingPathOf(const std::string& program) {
    return fs::path(program.substr(0, program.size() - 1) + "e");
}

struct Plan {
    std::vector<ProgramJob> jobs;
    std::vector<fs::path> images;  // one per job when an image is asked for
};

// Every program with its definition and image file, checked before anything is assembled:
// two programs writing one file would race each other, and an image must never overwrite a
// program or a listing.
Plan planJobs(const CommandLineOptions& options) {
    Plan plan;
    std::set<fs::path> written;
    auto claim = [&written](const fs::path& path, const std::string& program) {
        if (!written.insert(path.lexically_normal()).second) {
            throw UsageError("two outputs of this call would be the same file " + path.string() +
                             " (program " + program + ")");
        }
    };
    for (const std::string& given : options.programs) {
        ProgramJob job;
        job.programPath = absolutePath(given);
        if (options.definitionPath.empty()) {
            std::string problem;
            if (!findDefinitionBeside(job.programPath, job.definitionPath, problem)) {
                throw UsageError(problem);
            }
        } else {
            job.definitionPath = absolutePath(options.definitionPath);
        }
        claim(job.programPath, given);
        // A program named like its own listing has always been overwritten by it.
        if (listingPathOf(job.programPath) != fs::path(job.programPath)) {
            claim(listingPathOf(job.programPath), given);
        }
        if (options.image) {
            const fs::path image = options.outputPath.empty()
                                       ? defaultImagePath(job.programPath, options.image->format)
                                       : fs::path(absolutePath(options.outputPath));
            claim(image, given);
            plan.images.push_back(image);
        }
        plan.jobs.push_back(job);
    }
    return plan;
}

// Writes or removes one program's image; false when writing failed.
bool exportImage(const ProgramOutcome& outcome, const ImageOptions& options, const fs::path& target,
                 const std::string& program, bool quiet) {
    if (outcome.status != 0) {
        removeStaleImage(target);
        if (outcome.status == 1 && !quiet) {
            std::cerr << "valtoris-asm: " << program << " has no machine code; no image written\n";
        }
        return true;
    }
    std::string problem;
    try {
        problem =
            writeImageFile(target, renderImage(outcome.image, options, target.stem().string()));
    } catch (const ImageFormatError& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        removeStaleImage(target);
        std::cerr << "valtoris-asm: " << program << ": no " << imageFormatInfo(options.format).name
                  << " image written: " << problem << "\n";
        return false;
    }
    return true;
}

int checkDefinition(const std::string& path) {
    StdoutConsole console;
    AssemblyDriver driver(&console);
    const int loaded = driver.loadDefinition(absolutePath(path));
    std::fflush(stdout);
    return loaded == 0 ? kExitSuccess : kExitFailed;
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
    Plan plan;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        switch (options.mode) {
            case CommandLineOptions::Mode::Help:
                std::cout << kUsageText;
                return kExitSuccess;
            case CommandLineOptions::Mode::Version:
                std::cout << "valtoris-asm " << VALTORIS_VERSION << "\n";
                return kExitSuccess;
            case CommandLineOptions::Mode::Check:
                return checkDefinition(options.checkPath);
            case CommandLineOptions::Mode::Assemble:
                break;
        }
        plan = planJobs(options);
    } catch (const UsageError& e) {
        return usageError(e.what());
    }

    bool anyFailed = false;
    bool anyWithoutCode = false;
    assembleAll(plan.jobs, options.jobs, options.image.has_value(),
                [&](std::size_t i, ProgramOutcome& outcome) {
                    // Quiet leaves out a definition's ready line and every text of a program
                    // that assembled; a failure's text is its errors.
                    const bool failed = outcome.status < 0;
                    if (!options.quiet || (failed && !outcome.definitionLoaded)) {
                        StdoutConsole::print(outcome.loadText);
                    }
                    if (!options.quiet || failed) {
                        StdoutConsole::print(outcome.assemblyText);
                    }
                    std::fflush(stdout);
                    bool exported = true;
                    if (options.image) {
                        exported = exportImage(outcome, *options.image, plan.images[i],
                                               options.programs[i], options.quiet);
                    }
                    anyFailed = anyFailed || failed || !exported;
                    anyWithoutCode = anyWithoutCode || outcome.status == 1;
                });
    std::fflush(stdout);
    if (anyFailed) {
        return kExitFailed;
    }
    return anyWithoutCode ? kExitNoMachineCode : kExitSuccess;
}
