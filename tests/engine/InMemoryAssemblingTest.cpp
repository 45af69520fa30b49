/*
 * Tests AssemblyDriver::assembleText, which assembles program text into an AssemblyResult holding
 * the status, console text, diagnostics, listing and memory image, without writing files or
 * printing to the driver's console. The fixture loads a toy definition with an unsigned byte
 * integer, an ORG directive that sets asmLC, and a two-word LD, then clears the console so that
 * only assembling output remains. The tests compare the result against file assembling, check
 * errors returned as Diagnostic entries, and run two drivers in threads to check that each result
 * equals the one from a single run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace {

namespace fs = std::filesystem;

// ORG sets the location counter from its byte operand, and LD takes a byte operand and produces
// two words.
const char* const kToy =
    "init {\n"
    "    setProcessorName(\"TOY\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8);\n"
    "    setCodeAlign(1);\n"
    "}\n"
    "integers {\n"
    "    free unsigned byte(8);\n"
    "}\n"
    "directives {\n"
    "    \"ORG `byte`\" = { asmLC = byte; }\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "    \"LD `byte`\" = byte # 00000001\n"
    "}\n";

// Reading in binary mode keeps line endings as written, so the listing is compared byte for byte.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InMemoryAssemblingTest : public ::testing::Test {
protected:
    InMemoryAssemblingTest() : driver(&console, dir.path()) {
        EXPECT_EQ(driver.loadDefinition(dir.write("toy.vsk", kToy).string()), 0);
        console.clear();
    }

    TempDir dir;
    RecordingConsole console;
    AssemblyDriver driver;
};

// The text assembling gives what the file assembling writes, and touches no file.
TEST_F(InMemoryAssemblingTest, GivesTheListingAndImageOfTheFileAssembling) {
    const std::string program = " NOP\n ORG 16\nHERE LD 7\n";
    const std::string path = dir.write("p.a", program).string();
    // The file exists only so the later assemble call can read it; assembleText takes the text
    // itself and uses the path only as a name.
    const AssemblyResult result = driver.assembleText(program, path);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.consoleText, "");
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "p.e"));
    EXPECT_TRUE(console.all.empty());

    ASSERT_EQ(driver.assemble(path), 0);
    // The file run's listing is compared with the listing assembleText returned earlier.
    EXPECT_EQ(result.listing, readFile(dir.path() / "p.e"));

    EXPECT_EQ(result.image.wordBits, 8);
    EXPECT_EQ(result.image.addressBits, 16);
    // The word a template writes first stands at the line's address.
    const std::map<std::uint64_t, std::string> words = {
        {0, "00000000"}, {16, "00000001"}, {17, "00000111"}};
    // NOP at address 0 gives 00000000, ORG 16 moves the counter to 16, and LD 7 fills 16 with
    // 00000001 and 17 with 7 in eight bits, 00000111.
    EXPECT_EQ(result.image.words, words);
    // The bit string 1000000001 is 513 = 0x0201, which bytesOf returns low byte first as 0x01,
    // 0x02.
    EXPECT_EQ(MemoryImage::bytesOf("1000000001"), (std::vector<std::uint8_t>{0x01, 0x02}));
}

TEST_F(InMemoryAssemblingTest, ErrorsComeBackAsDataWithTheirConsoleText) {
    const AssemblyResult result = driver.assembleText(" NOP\n FOO\n LD 300\n", "prog.a");
    EXPECT_EQ(result.status, -1);
    EXPECT_TRUE(result.listing.empty());
    EXPECT_TRUE(result.image.empty());
    ASSERT_EQ(result.diagnostics.size(), 3u);
    EXPECT_EQ(result.diagnostics[0].severity, Severity::Error);
    EXPECT_EQ(result.diagnostics[0].line, 2);
    EXPECT_EQ(result.diagnostics[0].macroLine, 0);
    EXPECT_EQ(result.diagnostics[0].text,
              "Error in line 2: Unrecognized assembly instruction (or assembler directive)!\n");
    EXPECT_EQ(result.diagnostics[1].line, 3);
    EXPECT_EQ(result.diagnostics[2].severity, Severity::Note);
    EXPECT_EQ(result.diagnostics[2].text,
              "\nAssembling failed: At least one error exists (1st assembly pass)!\n");
    std::string all;
    for (const Diagnostic& d : result.diagnostics) {
        all += d.text;
    }
    // The diagnostics' texts, joined in order, rebuild consoleText exactly, including the closing
    // note.
    EXPECT_EQ(all, result.consoleText);
    EXPECT_TRUE(console.all.empty());
}

// Two assemblings at once, each with its own driver: every result equals the one the same
// program gives alone.
TEST(InMemoryAssemblingThreads, TwoAssemblingsRunSideBySide) {
    const std::string model = VALTORIS_MODELS_DIR "/rv32i/rv32i.assembler";
    std::vector<std::string> programs;
    for (int p = 0; p < 2; ++p) {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            // Program 0 uses immediates 0..299 and program 1 uses -150..149, over registers
            // x1..x30.
            text += "L" + std::to_string(i) + "\n    addi x" + std::to_string(1 + p) + ", x" +
                    std::to_string(1 + (i % 30)) + ", " + std::to_string(i - 150 * p) + "\n";
            // Branch targets (i*7)%300 always name one of the labels L0..L299, some of them ahead
            // of the branch.
            text += "    beq x1, x2, L" + std::to_string((i * 7) % 300) + "\n";
        }
        // An error in the second program, so that diagnostics are kept apart too.
        if (p == 1) {
            text += "    addi x1, x2, 5000\n";
        }
        programs.push_back(text);
    }

    std::vector<AssemblyResult> alone;
    for (const std::string& text : programs) {
        // With no console, output can only come back through the AssemblyResult.
        AssemblyDriver driver(nullptr);
        ASSERT_EQ(driver.loadDefinition(model), 0);
        alone.push_back(driver.assembleText(text));
    }
    ASSERT_EQ(alone[0].status, 0);
    ASSERT_EQ(alone[1].status, -1);
    ASSERT_FALSE(alone[1].diagnostics.empty());

    std::vector<std::vector<AssemblyResult>> together(programs.size());
    std::vector<std::thread> threads;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        // p is captured by value, and each thread appends only to its own slot of together, which
        // was sized before the threads start.
        threads.emplace_back([&, p] {
            AssemblyDriver driver(nullptr);
            if (driver.loadDefinition(model) != 0) {
                // A failed load leaves together[p] empty, which the size check after the joins
                // reports.
                return;
            }
            // Five runs on one driver also check that a reused driver repeats its result.
            for (int run = 0; run < 5; ++run) {
                together[p].push_back(driver.assembleText(programs[p]));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        ASSERT_EQ(together[p].size(), 5u);
        for (const AssemblyResult& result : together[p]) {
            EXPECT_EQ(result.status, alone[p].status);
            EXPECT_EQ(result.consoleText, alone[p].consoleText);
            EXPECT_EQ(result.listing, alone[p].listing);
            EXPECT_EQ(result.image.words, alone[p].image.words);
        }
    }
}

}  // namespace
