// valtoris-asm: the headless front end over the assembly driver, for scripts, tests and
// graders. Standard output carries exactly the console text; the tool's own words go to
// standard error.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "driver/AssemblyDriver.h"
#include "base/ConsoleSink.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoMachineCode = 3;

const char* const kUsage =
    "Usage:\n"
    "  valtoris-asm --check DEFINITION\n"
    "      Load and check a processor definition (.vsk or .assembler).\n"
    "  valtoris-asm [--definition DEFINITION] PROGRAM.a\n"
    "      Assemble PROGRAM.a and write the listing beside it (PROGRAM.e). Without\n"
    "      --definition, the one *.vsk or *.assembler file in the program's folder is used.\n"
    "  valtoris-asm --help\n"
    "\n"
    "Exit status: 0 listing written with machine code, 3 listing written without machine\n"
    "code, 1 definition or assembling failed, 2 usage error.\n";

// Link pieces are written as plain text: the console's links only matter in the editor.
class StdoutConsole : public ConsoleSink {
public:
    void append(int, const std::string& text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
};

int usageError(const std::string& message) {
    std::cerr << "valtoris-asm: " << message << "\n\n" << kUsage;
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

}  // namespace

int main(int argc, char** argv) {
    std::string checkPath;
    std::string definitionPath;
    std::string programPath;
    bool check = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kExitSuccess;
        }
        if (arg == "--check" || arg == "--definition") {
            if (i + 1 >= argc) {
                return usageError(arg + " needs a file argument");
            }
            (arg == "--check" ? checkPath : definitionPath) = argv[++i];
            check = check || arg == "--check";
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else if (programPath.empty()) {
            programPath = arg;
        } else {
            return usageError("only one program file may be given");
        }
    }

    if (check && (!programPath.empty() || !definitionPath.empty())) {
        return usageError("--check takes only the definition file");
    }
    if (!check && programPath.empty()) {
        return usageError("missing program file argument");
    }

    StdoutConsole console;
    AssemblyDriver driver(&console);

    if (check) {
        const int loaded = driver.loadDefinition(absolutePath(checkPath));
        std::fflush(stdout);
        return loaded == 0 ? kExitSuccess : kExitFailed;
    }

    programPath = absolutePath(programPath);
    if (definitionPath.empty()) {
        std::string problem;
        if (!findDefinitionBeside(programPath, definitionPath, problem)) {
            return usageError(problem);
        }
    }
    if (driver.loadDefinition(absolutePath(definitionPath)) != 0) {
        std::fflush(stdout);
        return kExitFailed;
    }
    const int result = driver.assemble(programPath);
    std::fflush(stdout);
    switch (result) {
        case 0:
            return kExitSuccess;
        case 1:
            return kExitNoMachineCode;
        default:
            return kExitFailed;
    }
}
