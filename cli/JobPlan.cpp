/*
 * Turns the command line into program jobs and checks, before anything is assembled, that no file
 * the call writes is one it reads or one it writes twice. planJobs first gives each program its
 * definition (the one named for all programs, or the single one found beside it) and records every
 * input by file identity. Then it claims each listing and image path, checking it against those
 * inputs and against earlier claims, and throws UsageError at the first clash.
 */
#include "JobPlan.h"

#include <map>
#include <string>
#include <utility>

#include "base/OutputFile.h"
#include "driver/AssemblyDriver.h"
#include "ImageFormats.h"

using valtoris::AssemblyDriver;
using valtoris::FileIdentity;

namespace fs = std::filesystem;

// fs::absolute only puts the current folder in front and resolves no links, which is why clashes
// are found by FileIdentity rather than by comparing paths.
std::string absolutePath(const std::string& path) {
    return fs::absolute(fs::path(path)).string();
}

namespace {

// The editor's automatic choice: exactly one definition file in the program's folder.
bool findDefinitionBeside(const std::string& program, std::string& definition,
                          std::string& problem) {
    const fs::path folder = fs::path(program).parent_path();
    std::vector<fs::path> found;
    std::error_code ec;
    // Passing ec makes an unreadable or missing folder end the loop without throwing, so it is
    // reported as a folder with no definition file.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        const std::string ext = candidate.extension().string();
        // Folders are skipped, and both extensions count together: one .vsk and one .assembler
        // file already make "several".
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
    // For example /work/loop.vsa gives /work/loop.vse, while a program whose name already ends in
    // 'e' gets its own path back.
    return fs::path(program.substr(0, program.size() - 1) + "e");
}

// A file of the call and what it is to the user, for the messages.
struct Role {
    fs::path path;
    std::string what;
};

}  // namespace

JobPlan planJobs(const CommandLineOptions& options) {
    JobPlan plan;
    // What the call reads: every program, its definition and the file that includes.
    std::multimap<FileIdentity, Role> inputs;
    // A driver without a console, used only to ask which file a definition includes.
    const AssemblyDriver includes(nullptr);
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
        inputs.emplace(FileIdentity::of(job.programPath),
                       Role{job.programPath, "the program " + given});
        inputs.emplace(FileIdentity::of(job.definitionPath),
                       Role{job.definitionPath, "the definition of " + given});
        const fs::path included = includes.resolveInclude(job.definitionPath);
        if (!included.empty() && included != fs::path(job.definitionPath)) {
            inputs.emplace(
                FileIdentity::of(included),
                Role{included, "the file that the definition of " + given + " includes"});
        }
        plan.jobs.push_back(job);
    }

    std::map<FileIdentity, Role> outputs;
    // Inputs are checked first, so a path that clashes with a file the call reads is reported that
    // way even if it is also written twice.
    auto claim = [&](const fs::path& path, const std::string& what, const std::string& given) {
        const FileIdentity file = FileIdentity::of(path);
        const auto input = inputs.find(file);
        if (input != inputs.end()) {
            throw UsageError(what + " would overwrite " + input->second.what + " (" +
                             input->second.path.string() + ")");
        }
        // With one --output path and two programs, the second image claims the same identity and
        // fails here.
        if (!outputs.emplace(file, Role{path, what}).second) {
            throw UsageError("two outputs of this call would be the same file " + path.string() +
                             " (program " + given + ")");
        }
    };
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        const std::string& given = options.programs[i];
        const std::string& program = plan.jobs[i].programPath;
        const fs::path listing = listingPathOf(program);
        // This is checked before claim so that the message can explain the naming rule, not just
        // report a generic overwrite.
        if (FileIdentity::of(listing) == FileIdentity::of(program)) {
            throw UsageError("the listing of " + given +
                             " would replace the program itself (a listing is named after its "
                             "program with the last letter made 'e'); rename the program");
        }
        claim(listing, "the listing of " + given, given);
        // An image on standard output has no path to claim, so plan.images stays empty. Otherwise
        // it gets one entry per job, in job order.
        if (options.image && !options.imageToStandardOutput()) {
            const fs::path image = options.outputPath.empty()
                                       ? defaultImagePath(program, options.image->format)
                                       : fs::path(absolutePath(options.outputPath));
            claim(image, "the image of " + given, given);
            plan.images.push_back(image);
        }
    }
    return plan;
}
