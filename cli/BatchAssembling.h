#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "driver/MemoryImage.h"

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
};

// Assembles every job, up to `workers` at once. Each worker thread has a driver of its own
// and loads the job's definition afresh, so a program assembles exactly as in a call of its
// own. `done` runs on the calling thread for each job in the order given, as soon as that job
// and all before it are finished.
void assembleAll(const std::vector<ProgramJob>& jobs, int workers, bool wantImage,
                 const std::function<void(std::size_t, ProgramOutcome&)>& done);
