#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ConsoleSink.h"
#include "base/Diagnostics.h"
#include "base/RunLimits.h"
#include "driver/MemoryImage.h"

namespace valtoris {

class Assembler;
class DefinitionContext;
class TemporaryFiles;

// What an assembling of a program given as text gives back: nothing is read or written on
// disk.
struct AssemblyResult {
    // 0: machine code; 1: no line has machine code; -1: failed (as AssemblyDriver::assemble).
    int status = -1;
    // Every message, as data and as the console would have shown it.
    std::vector<Diagnostic> diagnostics;
    std::string consoleText;
    // The listing, empty when the assembling failed.
    std::string listing;
    MemoryImage image;
    // The run was stopped by RunLimits::cancel (status -1, nothing more to show).
    bool cancelled = false;
};

// The one entry into the engine: loads a processor definition and assembles programs with
// the definition last loaded. Every outcome becomes an int result; every message goes to
// the console sink given at construction. Each load and each assembling has diagnostics of
// its own, so drivers in different threads work side by side; one driver does one thing at a
// time.
class AssemblyDriver {
public:
    // `applicationDir` is the folder of the executable; "$" includes resolve under its
    // models/ folder (see dataFolder).
    explicit AssemblyDriver(ConsoleSink* console,
                            std::filesystem::path applicationDir = executableDir());
    ~AssemblyDriver();
    AssemblyDriver(const AssemblyDriver&) = delete;
    AssemblyDriver& operator=(const AssemblyDriver&) = delete;

    // 0 when the definition is loaded and checked, -1 otherwise. Paths are UTF-8.
    int loadDefinition(const std::string& path);
    // 0: listing written with machine code; 1: written without machine code; -1: failed.
    // With `image`, a written listing's machine code is also handed back as memory contents,
    // so that a front end exporting it need not assemble the program a second time.
    int assemble(const std::string& programPath, MemoryImage* image = nullptr);
    // Assembles `programText` with the loaded definition as if it were the file
    // `programPath` (named in messages and in the listing's header), without reading or
    // writing any file and without printing to the console sink.
    AssemblyResult assembleText(const std::string& programText,
                                const std::string& programPath = "program.a",
                                std::vector<Breakpoint> breakpoints = {});

    // The work the definition's code may do in every later assembling; tests lower the
    // limits, the editor's live checking adds its cancel request.
    void setRunLimits(const RunLimits& limits) { m_limits = limits; }
    const RunLimits& runLimits() const { return m_limits; }
    // Hears of the temporary files that listings are written to (null: nobody).
    void setTemporaryFiles(TemporaryFiles* temporaries) { m_temporaries = temporaries; }
    // Why the last assembling could not write its listing: the file and the system's reason
    // ("PATH: reason"); empty when it was written or never tried.
    const std::string& outputProblem() const { return m_outputProblem; }

    // The loaded definition's processor name, empty without a definition.
    std::string processorName() const;
    bool hasDefinition() const { return m_definition != nullptr; }
    const DefinitionContext* definition() const { return m_definition.get(); }

    // The first-line include rule: the path to load for `path`, or empty on a malformed
    // include line or a missing included file.
    std::filesystem::path resolveInclude(const std::filesystem::path& path) const;

    static std::filesystem::path executableDir();
    // The shipped data folder `name` (models, syntax-highlighters): beside the executable when
    // it is there, as in a build folder, else in ../share/valtoris-assembler/ as installed.
    // Neither present gives the folder beside the executable.
    static std::filesystem::path dataFolder(const std::filesystem::path& applicationDir,
                                            const std::string& name);

private:
    void dropDefinition();
    // As the public one; `included` tells whether the first line is an include line.
    std::filesystem::path resolveInclude(const std::filesystem::path& path, bool& included) const;
    // The files of an include cycle that loading `path` (which includes `resolved`) would
    // follow, the first file again at the end; empty when there is none.
    std::vector<std::filesystem::path> includeCycle(const std::filesystem::path& path,
                                                    const std::filesystem::path& resolved) const;
    // The loading phase, both macro passes and both assembly passes; false when one failed
    // (its message printed).
    bool runPhases(Assembler& assembler, Diagnostics& diagnostics);

    std::unique_ptr<DefinitionContext> m_definition;
    ConsoleSink* m_console;
    std::filesystem::path m_applicationDir;
    RunLimits m_limits;
    TemporaryFiles* m_temporaries = nullptr;
    std::string m_outputProblem;
};

}  // namespace valtoris
