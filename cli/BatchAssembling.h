#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/Diagnostics.h"
#include "driver/MemoryImage.h"

namespace valtoris {
class TemporaryFiles;
}

// One program of a call and the definition it is assembled with.
struct ProgramJob {
    std::string programPath;
    std::string definitionPath;
};

// How one program went, with the console text it would have printed on its own.
struct ProgramOutcome {
    int status = -1;  // as AssemblyDriver::assemble; -1 also when the definition did not load
    bool definitionLoaded = false;
    std::string loadText;         // what loading the definition printed
    std::string assemblyText;     // what assembling printed
    valtoris::MemoryImage image;  // filled when asked for and the listing was written
    // The errors and warnings of the load and of the assembling, as data.
    std::vector<valtoris::Diagnostic> loadReports;
    std::vector<valtoris::Diagnostic> assemblyReports;
    // Why the listing could not be written ("PATH: reason"), else empty.
    std::string outputProblem;
};

// Assembles every job, up to `workers` at once. Each worker thread has a driver of its own
// and loads the job's definition afresh, so a program assembles exactly as in a call of its
// own. `done` runs on the calling thread for each job in the order given, as soon as that job
// and all before it are finished. `temporaries` (may be null) hears of the listings' temporary
// files.
void assembleAll(const std::vector<ProgramJob>& jobs, int workers, bool wantImage,
                 valtoris::TemporaryFiles* temporaries,
                 const std::function<void(std::size_t, ProgramOutcome&)>& done);
