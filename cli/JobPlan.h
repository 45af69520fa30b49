#pragma once

#include <filesystem>
#include <vector>

#include "BatchAssembling.h"
#include "CommandLineOptions.h"

// The programs of a call, each with its definition and image file.
struct JobPlan {
    std::vector<ProgramJob> jobs;
    std::vector<std::filesystem::path> images;  // one per job when an image file is asked for
};

// Plans every program before anything is assembled, and throws UsageError when a file that
// the call writes would replace one that it reads (a program, a definition or the file it
// includes) or another file that it writes. Files are compared as files, not as names: a
// link, or a folder reached another way, names the same file.
JobPlan planJobs(const CommandLineOptions& options);

// Paths go to the driver as given, only made absolute, so that its own messages about
// missing files are what the user sees.
std::string absolutePath(const std::string& path);
