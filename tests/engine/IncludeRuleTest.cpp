#include <gtest/gtest.h>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

// The application folder is a temporary folder so that "$" names resolve under its models/.
class IncludeRuleTest : public ::testing::Test {
protected:
    IncludeRuleTest() : driver(&console, dir.path() / "app") {
        dir.write("defs/base.assembler", "init {}\n");
        dir.write("defs/with blank.assembler", "init {}\n");
        dir.write("app/models/ab", "init {}\n");
        dir.write("app/models/cpu/x.assembler", "init {}\n");
    }

    fs::path resolve(const std::string& firstLine) {
        const fs::path file = dir.write("defs/main.vsk", firstLine + "\ninit {}\n");
        return driver.resolveInclude(file);
    }

    TempDir dir;
    RecordingConsole console;
    AssemblyDriver driver;
};

TEST_F(IncludeRuleTest, LinesThatAreNoIncludeLoadTheFileItself) {
    for (const std::string line :
         {"init {", "", "#Include \"base.assembler\"", " #include \"b\""}) {
        EXPECT_EQ(resolve(line), dir.path() / "defs/main.vsk") << line;
    }
}

TEST_F(IncludeRuleTest, ResolvedNames) {
    const fs::path base = fs::canonical(dir.path() / "defs/base.assembler");
    const struct {
        std::string line;
        fs::path expected;
    } cases[] = {
        {"#include \"base.assembler\"", base},
        {"#include\t \t\"base.assembler\"  \t", base},
        {"#include \"base.assembler\"\r", base},
        {"#include \"with blank.assembler\"",
         fs::canonical(dir.path() / "defs/with blank.assembler")},
        {"#include \"" + base.string() + "\"", base},
        {"#include \"../defs/base.assembler\"", base},
        {"#include \"$/ab\"", fs::canonical(dir.path() / "app/models/ab")},
        {"#include \"$/cpu/x.assembler\"",
         fs::canonical(dir.path() / "app/models/cpu/x.assembler")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(c.line), c.expected) << c.line;
    }
}

TEST_F(IncludeRuleTest, MalformedOrMissingIncludesGiveNoPath) {
    for (const std::string line : {
             "#include\"base.assembler\"",      // no blank after the keyword
             "#include",                        // nothing after the keyword
             "#include   ",                     // no quote at all
             "#include \"\"",                   // empty name
             "#include \"",                     // a single quote is not a pair
             "#include base.assembler",         // no opening quote
             "#include \"base.assembler",       // no closing quote
             "#include \"base.assembler\" x",   // text after the closing quote
             "#include \" base.assembler\"",    // blanks inside quotes stay: no such file
             "#include \"missing.assembler\"",  // the file does not exist
             "#include \"$/a\"",                // "$" names need at least four characters
             "#include \"$/zz\"",               // not under models/
         }) {
        EXPECT_TRUE(resolve(line).empty()) << line;
    }
}

TEST_F(IncludeRuleTest, LoadingAMalformedIncludePrintsTheFormatError) {
    const fs::path file = dir.write("defs/bad.vsk", "#include \"\"\n");
    EXPECT_EQ(driver.loadDefinition(file.string()), -1);
    EXPECT_EQ(console.all, "VESK error, wrong format of #include directive in the first line\n\n");
}

TEST_F(IncludeRuleTest, AnIncludeCycleIsNamedWithItsFiles) {
    dir.write("defs/self.vsk", "#include \"self.vsk\"\n");
    dir.write("defs/a.vsk", "#include \"b.vsk\"\n");
    dir.write("defs/b.vsk", "#include \"a.vsk\"\ninit {}\n");
    const fs::path defs = fs::canonical(dir.path() / "defs");
    const std::pair<std::string, std::string> cases[] = {
        {"self.vsk", (defs / "self.vsk").string()},
        {"a.vsk", (defs / "b.vsk").string() + " -> " + (defs / "a.vsk").string()},
    };
    for (const auto& [file, chain] : cases) {
        const std::string path = (dir.path() / "defs" / file).string();
        console.clear();
        EXPECT_EQ(driver.loadDefinition(path), -1);
        EXPECT_EQ(console.all,
                  "VESK error, include cycle in the first line: " + path + " -> " + chain + "\n\n");
    }
}

TEST_F(IncludeRuleTest, MissingDefinitionFileIsReportedWithItsPath) {
    const std::string path = (dir.path() / "defs/none.vsk").string();
    EXPECT_EQ(driver.loadDefinition(path), -1);
    EXPECT_EQ(console.all, "Error: .vsk/.assembler file not found!\nFile path: \"" + path + "\"\n");
    EXPECT_FALSE(driver.hasDefinition());
}

// Installed, the executables sit in bin/ and the shipped data in share/valtoris-assembler/;
// in a build folder the data sits beside them. Each folder is looked for on its own.
TEST(DataFolderTest, BesideTheExecutableFirstThenTheInstalledShareFolder) {
    TempDir dir;
    const fs::path bin = dir.path() / "usr/bin";
    const fs::path share = dir.path() / "usr/share/valtoris-assembler";
    fs::create_directories(bin);
    fs::create_directories(share / "models");
    dir.write("usr/bin/syntax-highlighters", "a file, not a folder");

    EXPECT_EQ(AssemblyDriver::dataFolder(bin, "models"), share / "models");
    // Found nowhere: the folder beside the executable, whose absence the caller reports.
    EXPECT_EQ(AssemblyDriver::dataFolder(bin, "syntax-highlighters"), bin / "syntax-highlighters");

    fs::create_directories(bin / "models");
    fs::create_directories(share / "syntax-highlighters");
    EXPECT_EQ(AssemblyDriver::dataFolder(bin, "models"), bin / "models");
    EXPECT_EQ(AssemblyDriver::dataFolder(bin, "syntax-highlighters"),
              share / "syntax-highlighters");
}

TEST(DataFolderTest, DollarIncludesResolveInTheInstalledModels) {
    TempDir dir;
    const fs::path model =
        dir.write("usr/share/valtoris-assembler/models/cpu/x.assembler", "init {}\n");
    const fs::path definition = dir.write("work/main.vsk", "#include \"$/cpu/x.assembler\"\n");
    RecordingConsole console;
    const AssemblyDriver driver(&console, dir.path() / "usr/bin");
    EXPECT_EQ(driver.resolveInclude(definition), fs::canonical(model));

    fs::remove(model);
    EXPECT_TRUE(driver.resolveInclude(definition).empty());
}

}  // namespace
