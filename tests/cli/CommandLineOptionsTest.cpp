/*
 * Exercises parseCommandLine on argument vectors. Rejected input must throw UsageError with an
 * exact message, and accepted input must fill CommandLineOptions: mode, paths, jobs, quiet,
 * diagnostics style and the optional image settings. usageErrorOf turns either outcome into a
 * string, so a whole table of bad inputs is checked in one loop. The other tests cover value
 * spellings, the rules for repeated options, the defaults and the order in which programs are
 * kept.
 */
#include <gtest/gtest.h>

#include "CommandLineOptions.h"

namespace {

// Returns the what() text of a UsageError, or "(accepted)" when parsing succeeds, so a row that
// wrongly parses shows up as a readable mismatch; any other exception type propagates and fails
// the test.
std::string usageErrorOf(const std::vector<std::string>& args) {
    try {
        parseCommandLine(args);
    } catch (const UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(CommandLineOptionsTest, UsageErrorsSayWhatIsWrong) {
    // Rows pin down which error wins when several apply. A lone "--definition" reports its missing
    // value before any missing program. "-o" and "--fill" are refused without "--format". "--fill"
    // accepts a 0x prefix, but "0x100" and a bare "0x" are still rejected, and the message quotes
    // the value exactly as given.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "missing program file argument"},
        {{"--definition", "x.vsk"}, "missing program file argument"},
        {{"--definition"}, "--definition needs a file argument"},
        {{"--check", "d.vsk", "p.a"}, "--check takes only the definition file"},
        {{"--check", "d.vsk", "--format", "bin"}, "--check takes only the definition file"},
        {{"--frobnicate", "p.a"}, "unknown option --frobnicate"},
        {{"--format", "hex", "p.a"}, "unknown format 'hex' (bin, ihex, memh, logisim or c)"},
        {{"-o", "out.bin", "p.a"}, "-o needs --format"},
        {{"--fill", "ff", "p.a"}, "--fill needs --format"},
        {{"--format", "bin", "-o", "x.bin", "a.a", "b.a"},
         "-o names one image file; it cannot be used with several programs"},
        {{"--format", "bin", "--fill", "100", "p.a"},
         "--fill needs a byte in hexadecimal (00 to FF), not '100'"},
        {{"--format", "bin", "--fill", "g1", "p.a"},
         "--fill needs a byte in hexadecimal (00 to FF), not 'g1'"},
        {{"--format", "bin", "--word-order", "middle", "p.a"},
         "--word-order is little or big, not 'middle'"},
        {{"--format", "memh", "--memh-width", "nibble", "p.a"},
         "--memh-width is byte or word, not 'nibble'"},
        {{"-j", "0", "p.a"}, "--jobs needs a whole number from 1 to 9999, not '0'"},
        {{"-j", "two", "p.a"}, "--jobs needs a whole number from 1 to 9999, not 'two'"},
        {{"-j"}, "-j needs a number argument"},
        // An empty value is no value; a file or format given twice is a contradiction.
        {{"--fill=", "--format", "bin", "p.a"}, "--fill needs a byte, not an empty value"},
        {{"--format=", "p.a"}, "--format needs a format, not an empty value"},
        {{"--format", "bin", "-o", "", "p.a"}, "-o needs a file, not an empty value"},
        {{"--definition", "", "p.a"}, "--definition needs a file, not an empty value"},
        {{"--format", "bin", "--format", "ihex", "p.a"}, "--format is given more than once"},
        {{"--format=bin", "--output=a", "-ob", "p.a"}, "-o is given more than once"},
        {{"--format", "bin", "--fill", "0x100", "p.a"},
         "--fill needs a byte in hexadecimal (00 to FF), not '0x100'"},
        {{"--format", "bin", "--fill", "0x", "p.a"},
         "--fill needs a byte in hexadecimal (00 to FF), not '0x'"},
        {{"--diagnostics-format=msvc", "p.a"},
         "--diagnostics-format is gnu or console, not 'msvc'"},
        {{"--check", "d.vsk", "--fill", "ff"}, "--check takes only the definition file"},
    };
    // The joined arguments are streamed into any failure message, so a failing row names its
    // input; the trailing space is only cosmetic.
    for (const auto& [args, message] : cases) {
        std::string joined;
        for (const std::string& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(usageErrorOf(args), message) << joined;
    }
}

// The three vectors spell the same settings with separate values, with "=value", with attached
// short values ("-j3", "-oout.mem") and with "p.a" after "--". All of them must yield the same
// options, and "Ff" against "ff" shows that the fill byte's hex is case-insensitive.
TEST(CommandLineOptionsTest, ValuesInEveryConventionalSpelling) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--format", "memh", "-j", "3", "-o", "out.mem", "--fill", "Ff",
                                   "--word-order", "big", "--memh-width", "word", "p.a"},
          std::vector<std::string>{"--format=memh", "-j3", "-oout.mem", "--fill=Ff",
                                   "--word-order=big", "--memh-width=word", "p.a"},
          std::vector<std::string>{"--jobs=3", "--output=out.mem", "--format", "memh", "--fill",
                                   "ff", "--word-order", "big", "--memh-width", "word", "--",
                                   "p.a"}}) {
        const CommandLineOptions options = parseCommandLine(args);
        EXPECT_EQ(options.jobs, 3);
        EXPECT_EQ(options.outputPath, "out.mem");
        EXPECT_EQ(options.programs, std::vector<std::string>{"p.a"});
        // The image settings exist only because "--format" was given; ASSERT stops this iteration
        // before the fields below are dereferenced.
        ASSERT_TRUE(options.image);
        EXPECT_EQ(options.image->format, ImageFormat::Memh);
        EXPECT_EQ(options.image->fill, 0xFF);
        EXPECT_TRUE(options.image->bigEndianWords);
        EXPECT_TRUE(options.image->memhWholeWords);
    }
}

TEST(CommandLineOptionsTest, ValuesThatToolsAlikeAccept) {
    // objcopy's --gap-fill takes the byte with its 0x.
    for (const std::string fill : {"ff", "0xff", "0XFF", "Ff"}) {
        // "ff", "0xff", "0XFF" and "Ff" must all parse to 0xFF, so both the prefix and the letters
        // are accepted in either case.
        const CommandLineOptions options =
            parseCommandLine({"--format", "bin", "--fill", fill, "p.a"});
        ASSERT_TRUE(options.image);
        EXPECT_EQ(options.image->fill, 0xFF) << fill;
    }
    EXPECT_TRUE(parseCommandLine({"--diagnostics-format=gnu", "p.a"}).gnuDiagnostics);
    EXPECT_FALSE(parseCommandLine({"--diagnostics-format", "console", "p.a"}).gnuDiagnostics);
    // The diagnostics style is honoured in check mode as well as when assembling.
    EXPECT_TRUE(parseCommandLine({"--diagnostics-format=gnu", "--check", "d.vsk"}).gnuDiagnostics);
    // A tuning option appended by a script takes its last value; an option that picks a
    // file or a format may be repeated only with the same value.
    const CommandLineOptions appended = parseCommandLine(
        {"-j", "2", "--format", "bin", "--fill", "00", "-j4", "--fill=ff", "--format=bin", "p.a"});
    // "-j 2" then "-j4" leaves 4, and "--fill 00" then "--fill=ff" leaves 0xFF. Repeating
    // "--format" with the same value "bin" is accepted, while two different definition files below
    // are rejected.
    EXPECT_EQ(appended.jobs, 4);
    ASSERT_TRUE(appended.image);
    EXPECT_EQ(appended.image->fill, 0xFF);
    EXPECT_EQ(usageErrorOf({"--definition", "a.vsk", "--definition", "b.vsk", "p.a"}),
              "--definition is given more than once");
    // A "-o" value of "-" selects standard output; any named file, such as "x", does not.
    const CommandLineOptions piped = parseCommandLine({"--format", "bin", "-o", "-", "p.a"});
    EXPECT_TRUE(piped.imageToStandardOutput());
    EXPECT_FALSE(parseCommandLine({"--format", "bin", "-o", "x", "p.a"}).imageToStandardOutput());
}

TEST(CommandLineOptionsTest, ModesAndProgramsInOrder) {
    // "--help" wins even when it follows a program.
    EXPECT_EQ(parseCommandLine({"p.a", "--help"}).mode, CommandLineOptions::Mode::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).mode, CommandLineOptions::Mode::Version);
    const CommandLineOptions check = parseCommandLine({"-q", "--check", "d.vsk"});
    EXPECT_EQ(check.mode, CommandLineOptions::Mode::Check);
    EXPECT_EQ(check.checkPath, "d.vsk");

    // A lone "-" and everything after "--" are programs, in the order given.
    const CommandLineOptions batch =
        parseCommandLine({"b.a", "-q", "a.a", "--definition", "d.vsk", "--", "-x.a", "-"});
    EXPECT_EQ(batch.mode, CommandLineOptions::Mode::Assemble);
    EXPECT_TRUE(batch.quiet);
    EXPECT_EQ(batch.definitionPath, "d.vsk");
    EXPECT_FALSE(batch.image);
    // Without "--jobs" the count defaults to 1, and without "--format" no image settings are
    // created.
    EXPECT_EQ(batch.jobs, 1);
    // Programs keep their command-line order, with b.a before a.a, and the options between them
    // are skipped. After "--", "-x.a" is taken as a program rather than an option, and a lone "-"
    // also counts as a program.
    EXPECT_EQ(batch.programs, (std::vector<std::string>{"b.a", "a.a", "-x.a", "-"}));
}

}  // namespace
