/*
 * Checks that planJobs refuses, with a UsageError, any call whose image or listing would land on
 * one of its inputs or on another of its outputs. This holds even when the paths name one file
 * through a folder symlink, a hard link or a file symlink. The fixture builds a canonical
 * temporary folder with programs, a definition that includes another file, and those links.
 * refusal() turns each relative file argument into a path in that folder and returns the error
 * message, or "(planned)" when planning succeeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JobPlan.h"

namespace fs = std::filesystem;

namespace {

// A folder as a user has it: a program, its definition (which includes the real one), and
// other names for some of these files.
class JobPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "valtoris-XXXXXX").string();
        // canonical removes links in the temporary folder's own path, so the only links that at()
        // paths go through are the ones set up here.
        dir = fs::canonical(mkdtemp(pattern.data()));
        write("small.a", " NOP\n");
        write("prog.e", " NOP\n");
        write("other/cpu.vsk", "#include \"../real.assembler\"\n");
        write("real.assembler", "init {}\n");
        write("b.a", " NOP\n");
        // "here" links to the folder itself, and "hard.bin" is the same file as the included
        // "real.assembler". "b.e", the listing name of "b.a", links to the definition.
        fs::create_directory_symlink(".", dir / "here");
        fs::create_hard_link(dir / "real.assembler", dir / "hard.bin");
        fs::create_symlink("other/cpu.vsk", dir / "b.e");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }

    // The usage error of a call whose file arguments are named in the folder, or "(planned)".
    std::string refusal(std::vector<std::string> args) const {
        for (std::string& arg : args) {
            // Any argument with a dot that is not an option is taken as a file, including the
            // definition and "-o" targets. "-" has no dot and is left as it is.
            if (arg.find('.') != std::string::npos && arg[0] != '-') {
                arg = at(arg);
            }
        }
        try {
            planJobs(parseCommandLine(args));
        } catch (const UsageError& e) {
            return e.what();
        }
        return "(planned)";
    }

    fs::path dir;
};

TEST_F(JobPlanTest, NoOutputReplacesAnInputOrAnotherOutput) {
    const std::string definition = "--definition";
    // "prog.e" is refused because its listing name, last letter made 'e', is the program itself.
    // "small.a" and "here/small.a" are one program whose two listings would collide. Writing to
    // "-" or to a new file plans.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{definition, "other/cpu.vsk", "--format", "bin", "-o", "other/cpu.vsk", "small.a"},
         "the image of " + at("small.a") + " would overwrite the definition of " + at("small.a") +
             " (" + at("other/cpu.vsk") + ")"},
        // The same file by another name: through a link to the folder, a hard link.
        {{definition, "other/cpu.vsk", "--format", "bin", "-o", "here/small.a", "small.a"},
         "the image of " + at("small.a") + " would overwrite the program " + at("small.a") + " (" +
             at("small.a") + ")"},
        {{definition, "other/cpu.vsk", "--format", "bin", "-o", "hard.bin", "small.a"},
         "the image of " + at("small.a") + " would overwrite the file that the definition of " +
             at("small.a") + " includes (" + at("real.assembler") + ")"},
        // A listing that is a link to the definition.
        {{definition, "other/cpu.vsk", "b.a"},
         "the listing of " + at("b.a") + " would overwrite the definition of " + at("b.a") + " (" +
             at("other/cpu.vsk") + ")"},
        {{definition, "other/cpu.vsk", "prog.e"},
         "the listing of " + at("prog.e") +
             " would replace the program itself (a listing is named after its program with the "
             "last letter made 'e'); rename the program"},
        {{definition, "other/cpu.vsk", "small.a", "here/small.a"},
         "two outputs of this call would be the same file " + at("here/small.e") + " (program " +
             at("here/small.a") + ")"},
        {{definition, "other/cpu.vsk", "--format", "bin", "-o", "-", "small.a"}, "(planned)"},
        {{definition, "other/cpu.vsk", "--format", "bin", "-o", "new.bin", "small.a"}, "(planned)"},
    };
    for (const auto& [args, expected] : cases) {
        std::string joined;
        for (const std::string& arg : args) {
            joined += arg + " ";
        }
        EXPECT_EQ(refusal(args), expected) << joined;
    }
}

}  // namespace
