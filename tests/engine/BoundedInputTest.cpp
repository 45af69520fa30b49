/*
 * Tests that input is read only within limits on the number of lines and the bytes per line. It
 * covers readBounded and readFirstLine directly, and AssemblyDriver when it loads programs and
 * definitions. EndlessInput stands in for a source that never ends; its byte cap turns a reader
 * that ignores the limits into a failed check instead of a hung run. The driver tests link files
 * to /dev/zero and compare the console's exact messages. They also check that a refused definition
 * leaves none loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "base/BoundedInput.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

// An input that never ends by itself, as /dev/zero or a FIFO that keeps sending: `pattern`
// over and over. It gives up after `limit` bytes, so that a reader that would read it for ever
// fails the test instead of hanging it.
class EndlessInput : public std::streambuf {
public:
    // The cap is checked only before each refill, so `delivered` can pass `limit` by up to one
    // buffer.
    EndlessInput(std::string pattern, std::size_t limit)
        : m_pattern(std::move(pattern)), m_limit(limit) {}
    // Counts every byte handed out, public so a test can show how early the reader stopped; with
    // pattern "x\n" each refill adds 4096.
    std::size_t delivered = 0;

protected:
    // Builds a buffer of whole copies of the pattern, at least 4096 bytes, and returns its first
    // byte without consuming it, as underflow must.
    int_type underflow() override {
        if (delivered >= m_limit) {
            return traits_type::eof();
        }
        m_buffer.clear();
        while (m_buffer.size() < 4096) {
            m_buffer += m_pattern;
        }
        delivered += m_buffer.size();
        // The get area points into m_buffer, which is rebuilt only by the next underflow, after
        // every byte of it has been taken.
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + m_buffer.size());
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    std::string m_pattern;
    std::size_t m_limit;
    std::string m_buffer;
};

TEST(BoundedInputTest, ReadingStopsAtTheFirstByteBeyondTheLimits) {
    // The cases show a limit of 2 lines and 5 bytes per line, the line feed not counted: "12345\n"
    // fits, "123456\n" does not.
    const InputLimits limits{2, 5};
    struct Case {
        const char* input;
        BoundedRead::Stop stop;
        std::size_t line;
        const char* kept;
    };
    using Stop = BoundedRead::Stop;
    for (const Case& c : {
             Case{"ab\ncd", Stop::End, 2, "ab\ncd"},
             Case{"ab\ncd\n", Stop::End, 3, "ab\ncd\n"},  // a final line feed starts no line
             Case{"ab\ncd\ne", Stop::TooManyLines, 3, "ab\ncd\n"},
             Case{"ab\ncd\n\n", Stop::TooManyLines, 3, "ab\ncd\n"},
             Case{"12345\n", Stop::End, 2, "12345\n"},
             Case{"123456\n", Stop::LineTooLong, 1, ""},
             Case{"ab\n123456", Stop::LineTooLong, 2, "ab\n"},
             Case{"", Stop::End, 1, ""},
         }) {
        std::istringstream in(c.input);
        std::string text;
        const BoundedRead read = readBounded(in, text, limits);
        EXPECT_EQ(read.stop, c.stop) << c.input;
        EXPECT_EQ(read.line, c.line) << c.input;
        // The reported line feeds must match those actually kept, so a caller need not rescan the
        // text.
        EXPECT_EQ(read.lineFeeds,
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
            << c.input;
        EXPECT_EQ(text, c.kept) << c.input;
    }
}

TEST(BoundedInputTest, EndlessInputsAreNotReadForEver) {
    const InputLimits limits{100, 1000};
    // One endless line; endless short lines.
    for (const std::string& pattern : {std::string(1, '\0'), std::string("x\n")}) {
        // A cap of 1 << 24 bytes, while the check below demands fewer than 1 << 20 delivered: the
        // reader must stop long before the cap.
        EndlessInput endless(pattern, std::size_t{1} << 24);
        std::istream in(&endless);
        std::string text;
        const BoundedRead read = readBounded(in, text, limits);
        EXPECT_NE(read.stop, BoundedRead::Stop::End);
        EXPECT_LT(endless.delivered, std::size_t{1} << 20);
    }
}

TEST(BoundedInputTest, FirstLineWithinItsLimit) {
    struct Case {
        const char* input;
        std::size_t maxBytes;
        bool whole;
        const char* line;
    };
    // A carriage return that ends the line is no part of it, also right at the limit.
    for (const Case& c : {Case{"#include \"a\"\r\nrest", 12, true, "#include \"a\""},
                          Case{"12345\n6", 5, true, "12345"}, Case{"123456\n", 5, false, "12345"},
                          Case{"", 5, true, ""}}) {
        std::istringstream in(c.input);
        std::string read;
        // readFirstLine tells whether the whole first line fit in maxBytes and keeps at most
        // maxBytes of it, without the line feed; "#include \"a\"" is exactly 12 bytes.
        EXPECT_EQ(readFirstLine(in, read, c.maxBytes), c.whole) << c.input;
        EXPECT_EQ(read, c.line) << c.input;
    }
    EndlessInput endless(std::string(1, '\0'), std::size_t{1} << 24);
    std::istream in(&endless);
    std::string read;
    // Endless NUL bytes hold no line feed, so the line is cut at exactly 1000 bytes and reported
    // as not whole.
    EXPECT_FALSE(readFirstLine(in, read, 1000));
    EXPECT_EQ(read.size(), 1000u);
}

// The inputs of an assembling that never end: a program, a definition and an included
// definition that are /dev/zero, refused with the messages of the line limit.
class EndlessFilesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and console exist before driver receives
    // them.
    EndlessFilesTest() : driver(&console, dir.path()) {}

    TempDir dir;
    RecordingConsole console;
    AssemblyDriver driver;
};

TEST_F(EndlessFilesTest, AProgramThatNeverEndsIsRefused) {
    // The toy definition is loaded first, so that the refusal comes from the program alone.
    ASSERT_EQ(driver.loadDefinition(VALTORIS_MODELS_DIR "/toy/toy.vsk"), 0);
    fs::create_symlink("/dev/zero", dir.path() / "z.a");
    // Clearing drops the messages of loading, leaving only those of assembling.
    console.clear();
    const std::string program = (dir.path() / "z.a").string();
    EXPECT_EQ(driver.assemble(program), -1);
    EXPECT_EQ(console.all,
              "Error!  Line 1 of the mnemonic file is longer than 16777216 bytes, which is more "
              "than can be assembled:\n    \"" +
                  program +
                  "\"\n\nAssembling failed: At least one error exists (loading phase)!\n");
}

TEST_F(EndlessFilesTest, DefinitionsThatNeverEndAreRefused) {
    fs::create_symlink("/dev/zero", dir.path() / "zero.vsk");
    dir.write("includes-zero.vsk", "#include \"/dev/zero\"\n");
    std::string lines;
    // 65536 lines is one more than the 65535 the message allows, so the error is reported in the
    // last line.
    for (int line = 0; line < 65536; ++line) {
        lines += "// line\n";
    }
    dir.write("long.vsk", lines);
    const std::pair<const char*, const char*> cases[] = {
        {"zero.vsk", "VESK-Lexical error, line 1: the line is longer than 16777216 bytes!\n"},
        {"includes-zero.vsk",
         "VESK-Lexical error, line 1: the line is longer than 16777216 bytes!\n"},
        {"long.vsk",
         "VESK-Lexical error, line 65536: the definition file has more than 65535 lines!\n"},
    };
    for (const auto& [file, message] : cases) {
        console.clear();
        EXPECT_EQ(driver.loadDefinition((dir.path() / file).string()), -1) << file;
        EXPECT_EQ(console.all, message) << file;
        // After each refusal no definition may remain loaded.
        EXPECT_FALSE(driver.hasDefinition());
    }
}

}  // namespace
