#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace {

// Each instruction runs VESK code that never ends or grows without bound, in a small run
// budget, so that every case ends in a moment whether or not the limits work.
const char* const kDefinition =
    "init {\n"                                                     // 1
    "    setProcessorName(\"SPIN\");\n"                            // 2
    "    setAddressWidth(16);\n"                                   // 3
    "    setMemoryWordWidth(8);\n"                                 // 4
    "    setCodeAlign(1);\n"                                       // 5
    "}\n"                                                          // 6
    "functions {\n"                                                // 7
    "    void fork(n) {\n"                                         // 8
    "        if (n > 0) {\n"                                       // 9
    "            fork(n - 1);\n"                                   // 10
    "            fork(n - 1);\n"                                   // 11
    "        }\n"                                                  // 12
    "        return;\n"                                            // 13
    "    }\n"                                                      // 14
    "}\n"                                                          // 15
    "instructions {\n"                                             // 16
    "    \"LOOP\" = {\n"                                           // 17
    "        while (1 == 1) {\n"                                   // 18
    "        }\n"                                                  // 19
    "    }\n"                                                      // 20
    "    \"FORK\" = { fork(40); emitNumber(0, 8); }\n"             // 21
    "    \"SQUARE\" = {\n"                                         // 22
    "        int x = 3;\n"                                         // 23
    "        while (1 == 1) {\n"                                   // 24
    "            x = x * x;\n"                                     // 25
    "        }\n"                                                  // 26
    "    }\n"                                                      // 27
    "    \"SHIFT\" = { int x = 1; x = x << 60000; }\n"             // 28
    "    \"SETBIT\" = { int x; x = setBit(0, 100000); }\n"         // 29
    "    \"WIDE\" = {\n"                                           // 30
    "        int x = 1 << 3000;\n"                                 // 31
    "        int k = 40;\n"                                        // 32
    "        while (k > 0) {\n"                                    // 33
    "            x = x + 1;\n"                                     // 34
    "            k -= 1;\n"                                        // 35
    "        }\n"                                                  // 36
    "        emitNumber(0, 8);\n"                                  // 37
    "    }\n"                                                      // 38
    "    \"BUSY\" = {\n"                                           // 39
    "        int k = 300;\n"                                       // 40
    "        while (k > 0) {\n"                                    // 41
    "            k -= 1;\n"                                        // 42
    "        }\n"                                                  // 43
    "        emitNumber(0, 8);\n"                                  // 44
    "    }\n"                                                      // 45
    "    \"TICK\" = { while (1 == 1) { print(\"tick\\n\"); } }\n"  // 46
    "}\n";

// The same processor with a first-pass init block that never ends.
const char* const kEndlessInit =
    "init {\n"
    "    setProcessorName(\"SPIN\");\n"
    "    setAddressWidth(16);\n"
    "    setMemoryWordWidth(8);\n"
    "    setCodeAlign(1);\n"
    "}\n"
    "init_1st_pass {\n"
    "    int k = 0;\n"
    "    while (k == 0) {\n"
    "        k = 0;\n"
    "    }\n"
    "}\n"
    "instructions {\n"
    "    \"NOP\" = 00000000\n"
    "}\n";

class RunLimitsTest : public ::testing::Test {
protected:
    RunLimitsTest() : driver(&console, dir.path()) {
        limits.stepsPerLine = 1000;
        limits.maxNumberBits = 4096;
        driver.setRunLimits(limits);
    }

    // The console text of assembling `program` with `definition`.
    std::string assemble(const std::string& program, const char* definition = kDefinition) {
        EXPECT_EQ(driver.loadDefinition(dir.write("spin.vsk", definition).string()), 0);
        console.clear();
        driver.assemble(dir.write("p.a", program).string());
        return console.all;
    }

    static std::string fatal(int line, const std::string& message,
                             const char* phase = "1st assembly pass") {
        return "\nFatal error in VESK-line " + std::to_string(line) + ": " + message +
               "\n(during " + phase + ")\n\n";
    }

    TempDir dir;
    RecordingConsole console;
    AssemblyDriver driver;
    RunLimits limits;
};

const std::string kTooLong =
    "VESK code ran more than 1000 steps for one program line or block: endless loop?";
const std::string kTooWide = "A number would be longer than 4096 bits!";

TEST_F(RunLimitsTest, CodeThatWouldRunForEverEndsWithAnErrorOfItsLine) {
    const std::pair<const char*, std::string> cases[] = {
        {" LOOP\n", fatal(18, kTooLong)},
        // Calls that fan out: 2^40 of them, but never deeper than 40.
        {" FORK\n", fatal(11, kTooLong)},
        // Work on wide numbers costs steps by their length: 40 loop rounds alone would pass.
        {" WIDE\n", fatal(34, kTooLong)},
        {" SQUARE\n", fatal(25, kTooWide)},
        {" SHIFT\n", fatal(28, kTooWide)},
        {" SETBIT\n", fatal(29, kTooWide)},
    };
    for (const auto& [program, expected] : cases) {
        EXPECT_EQ(assemble(program), expected) << program;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.e")) << program;
    }
    EXPECT_EQ(assemble(" NOP\n", kEndlessInit), fatal(9, kTooLong));
}

TEST_F(RunLimitsTest, EveryLineHasAnAllowanceOfItsOwn) {
    // Each line takes some 300 of the 1000 steps (its loop rounds); together they take more.
    EXPECT_EQ(assemble(" BUSY\n BUSY\n BUSY\n BUSY\n"), "Output file successfully generated!\n");
}

// Stops as soon as the definition's code has printed, as the editor stops a live run when a
// newer edit arrives.
class CancellingConsole : public RecordingConsole {
public:
    void append(int line, const std::string& text) override {
        RecordingConsole::append(line, text);
        if (text == "tick\n") {
            ++ticks;
            cancel.store(true);
        }
    }
    std::atomic<bool> cancel{false};
    int ticks = 0;
};

TEST(RunCancellingTest, ACancelledRunStopsWithinAFewThousandSteps) {
    TempDir dir;
    CancellingConsole console;
    AssemblyDriver driver(&console, dir.path());
    // Far more steps than it takes to see the request, so that the loop ends within the
    // allowance only when the request is seen.
    RunLimits limits;
    limits.stepsPerLine = 1'000'000;
    limits.cancel = &console.cancel;
    driver.setRunLimits(limits);
    ASSERT_EQ(driver.loadDefinition(dir.write("spin.vsk", kDefinition).string()), 0);
    EXPECT_EQ(driver.assemble(dir.write("p.a", " TICK\n").string()), -1);
    EXPECT_GE(console.ticks, 1);
    EXPECT_LE(console.ticks, 5000);
    EXPECT_EQ(console.all.find("Fatal error"), std::string::npos) << console.all;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.e"));

    // A request made before the run ends it before any of the definition's code runs.
    const AssemblyResult result = driver.assembleText(" TICK\n");
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.consoleText, "");

    console.cancel.store(false);
    const AssemblyResult again = driver.assembleText(" BUSY\n");
    EXPECT_FALSE(again.cancelled);
    EXPECT_EQ(again.status, 0);
}

}  // namespace
