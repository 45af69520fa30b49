/*
 * Builds ProgramLine records by hand, hands them to an Assembler from AssemblingFixture and
 * compares the prog.e listing from writeOutputFile with expected text. The listing has three
 * parts: a header built from the processor settings, one record per line, and a debug section with
 * the breakpoints that survive filtering. The tests fix the column layout, the order of words, the
 * markers for macro rows and unmarked output, and the result codes. Those codes are 0 for a
 * listing with machine code, 1 for one without and -1 when the file cannot be made or written.
 * Failures must leave existing files, folders and inputs untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssemblingFixture.h"

using namespace valtoris;

namespace fs = std::filesystem;

namespace {

// A line as the assembly passes leave it.
struct ListedLine {
    // Source row, printed first in the <row,macroRow> tag of each record.
    int row;
    int macroRow;
    std::string text;
    // Memory words as binary strings joined by '#', first word first.
    std::string machineCode;
    int address;
    // When false the record shows '!' after the address instead of a space; breakpoints are also
    // compared against it.
    bool outputMark;
    // Selects the record form: instruction rows print address and words, empty rows print blanks,
    // and macro call and end rows print MB and ME.
    int rowType;
};

// An instruction row outside any macro expansion, so the macro row is 0.
ListedLine code(int row, const std::string& text, const std::string& machineCode, int address,
                bool outputMark = true) {
    return {row, 0, text, machineCode, address, outputMark, ProgramLine::InstructionRow};
}

// A row without code; its address never shows because such rows print blanks in the address
// column.
ListedLine plain(int row, const std::string& text) {
    return {row, 0, text, "", 0, true, ProgramLine::EmptyRow};
}

class OutputWriterTest : public AssemblingFixture {
protected:
    // 16-bit addresses give four hex digits and 8-bit words give two, with four words per record.
    // Tests that change these do so before write, since header() reads them too.
    OutputWriterTest() {
        settings().processorName = "TOY";
        settings().addressWidth = 16;
        settings().memoryWordWidth = 8;
        settings().wordsPerLine = 4;
        dir.write("prog.a", "");
    }

    // Writes the listing of `lines`; returns the result and leaves the file text in `listing`.
    int write(const std::vector<ListedLine>& lines, std::vector<Breakpoint> breakpoints = {}) {
        Assembler& assembler = assemblerFor("prog.a");
        for (const ListedLine& listed : lines) {
            ProgramLine line(diagnostics);
            line.originalRowIndex = static_cast<std::uint16_t>(listed.row);
            line.macroRowIndex = static_cast<std::uint16_t>(listed.macroRow);
            line.setAssemblyLine(listed.text);
            line.machineCode = listed.machineCode;
            line.setAddress(BinaryNumber::fromInt(listed.address), lineTexts);
            line.outputMark = listed.outputMark;
            line.mnemonicRowType = listed.rowType;
            assembler.lines().push_back(line);
        }
        // Kept in a member because writeOutputFile removes rejected breakpoints from this vector,
        // and BreakpointsSurviveByLineAndMark inspects what is left.
        remaining = std::move(breakpoints);
        const int result = assembler.writeOutputFile(*definition, remaining);
        // prog.e is read even after a failed write; listing stays empty if the file cannot be
        // opened.
        std::ifstream in(dir.path() / "prog.e", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        listing = text.str();
        return result;
    }

    // Must match the writer's header byte for byte. The widths come from the current settings, and
    // the original file is the full path of prog.a.
    std::string header() const {
        return "# ZEVAN v3.0 output file\n#\n# Processor name: TOY\n#\n" +
               std::to_string(settings().memoryWordWidth) + " ; memory word width\n#\n" +
               std::to_string(settings().addressWidth) + " ; address width\n#\n#\n" +
               "# Original file: " + (dir.path() / "prog.a").string() + "\n#\n#\n";
    }

    // Each kept breakpoint is an entry followed by a space, all on the line after .debug:.
    static std::string debugSection(const std::string& entries = "") {
        return "#\n# Debug Data\n#\n.debug:\n" + entries + "\n#\n#\n# Assembling: OK";
    }

    // The records of the listing: the text between the header and the debug section.
    std::string records() const {
        // Relies on the listing starting with exactly header(), so a header mismatch shifts every
        // record.
        const std::size_t start = header().size();
        const std::size_t end = listing.find("#\n# Debug Data");
        return listing.substr(start, end - start);
    }

    const ProcessorSyntax& settings() const { return definition->settings(); }
    ProcessorSyntax& settings() { return definition->settings(); }

    std::string path(const std::string& relative) const { return (dir.path() / relative).string(); }
    std::string contentsOf(const std::string& relative) const {
        std::ifstream in(dir.path() / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string listing;
    std::vector<Breakpoint> remaining;
};

TEST_F(OutputWriterTest, WholeListingOfOneInstruction) {
    EXPECT_EQ(write({code(3, "LOOP ADD R1", "00010010#00001010", 0x10)}), 0);
    // The words 0x12 and 0x0A print last first as 0A 12. The code column is four words of two
    // digits plus a space, 12 characters, so five are used and seven spaces pad it before ';'.
    EXPECT_EQ(listing, header() + "<3,0>\t0010  0A 12       ;LOOP ADD R1\n" + debugSection());
    EXPECT_EQ(console.all, "Output file successfully generated!\n");
}

TEST_F(OutputWriterTest, RecordsByKindOfLine) {
    const std::string w = "10101010";  // 0xAA
    const std::string b = "10111011";  // 0xBB
    write({
        plain(1, "; comment"),
        {2, 0, "  CALLM X", "", 0, true, ProgramLine::MacroCallRow},
        {2, 5, "  NOP", "00000000", 0x1F, true, ProgramLine::InstructionRow},
        {2, 0, "  ENDM", "", 0, true, ProgramLine::MacroExpansionEndRow},
        code(3, " DW 1", "00000001", 0x20, false),
        code(4, " FOUR", "00000001#00000010#00000011#00000100", 0x21),
        code(5, " FIVE", "00000001#00000010#00000011#00000100#00000101", 0x25),
        code(6, " SIX", "00000001#00000010#00000011#00000100#00000101#00000110", 0x2A),
        code(7, " NINE",
             w + "#" + w + "#" + w + "#" + w + "#" + w + "#" + b + "#" + b + "#" + b + "#" + b,
             0x30),
    });
    // A row without code is blank for 4 + 2 + 12 = 18 characters, and comment text keeps its own
    // ';' after the separator. Macro call and end rows print MB and ME, and '!' replaces the first
    // space after an unmarked address. Words beyond four go to '|' lines indented to the code
    // column, last word first: FIVE prints 05 04 03 02 and then 01.
    EXPECT_EQ(records(),
              "<1,0>\t                  ;; comment\n"
              "<2,0>\tMB                ;  CALLM X\n"
              "<2,5>\t001F  00          ;  NOP\n"
              "<2,0>\tME                ;  ENDM\n"
              "<3,0>\t0020! 01          ; DW 1\n"
              "<4,0>\t0021  04 03 02 01 ; FOUR\n"
              "<5,0>\t0025  05 04 03 02 ; FIVE\n"
              "|     01\n"
              "<6,0>\t002A  06 05 04 03 ; SIX\n"
              "|     02 01\n"
              "<7,0>\t0030  BB BB BB BB ; NINE\n"
              "|     AA AA AA AA\n"
              "|     AA\n");
}

TEST_F(OutputWriterTest, OddWidthsAndOneWordPerLine) {
    settings().addressWidth = 10;
    settings().memoryWordWidth = 12;
    settings().wordsPerLine = 1;
    // a = 3, d = 3, so W = 3 + 1 + 2 + 3 = 9.
    EXPECT_EQ(write({code(1, " MOV", "000000000001#101111111111", 0x3FF), plain(2, "")}), 0);
    // With one word per record the two words of MOV take two lines, the second word first: BFF
    // then 001. The empty row is nine blanks and then ';'.
    EXPECT_EQ(records(),
              "<1,0>\t3FF  BFF ; MOV\n"
              "|    001\n"
              "<2,0>\t         ;\n");
    EXPECT_EQ(listing.substr(0, header().size()), header());
}

TEST_F(OutputWriterTest, WordsThatAreNotWholeHexDigits) {
    // The high digit takes the bits left over: 6 bits are two digits.
    settings().addressWidth = 6;
    settings().memoryWordWidth = 6;
    settings().wordsPerLine = 2;
    EXPECT_EQ(write({code(1, " A", "101011#000001#111111", 0x3F)}), 0);
    // Six address bits make 0x3F two digits. The words 0x2B, 0x01 and 0x3F print as 3F 01, then 2B
    // on a continuation line.
    EXPECT_EQ(records(),
              "<1,0>\t3F  3F 01 ; A\n"
              "|   2B\n");
}

TEST_F(OutputWriterTest, WordsOfSixtyFourBitsAndWider) {
    // Codes longer than 64 bits are kept outside the line record, and words wider than 64 bits
    // are written digit by digit.
    settings().addressWidth = 8;
    settings().wordsPerLine = 2;
    settings().memoryWordWidth = 64;
    const std::string ones(64, '1');
    const std::string low = std::string(60, '0') + "1010";
    EXPECT_EQ(write({code(1, " Q", ones + "#" + low, 0x05)}), 0);
    // Two 64-bit words fill one record, and the second word (0xA) prints first as sixteen digits.
    EXPECT_EQ(records(), "<1,0>\t05  000000000000000A FFFFFFFFFFFFFFFF ; Q\n");

    settings().memoryWordWidth = 70;
    const std::string high = "11" + std::string(64, '0') + "0101";  // 3, sixteen 0, 5
    const std::string one = std::string(69, '0') + "1";
    EXPECT_EQ(write({code(1, " W", high + "#" + one, 0x05)}), 0);
    // 70 bits need 18 digits, so high prints as 3, sixteen zeros and 5, after the second word.
    // header() and records() follow the new width because they read the settings anew.
    EXPECT_EQ(records(), "<1,0>\t05  000000000000000001 300000000000000005 ; W\n");
}

TEST_F(OutputWriterTest, LongListingIsWrittenWhole) {
    // Far more text than one write of the listing writer: every line arrives, in order.
    std::vector<ListedLine> lines;
    std::string expected;
    for (int row = 1; row <= 6000; ++row) {
        const std::string text = " LINE " + std::to_string(row);
        // Addresses stay below 0x10000, so %04X gives four digits that match the 16-bit address
        // column.
        lines.push_back(code(row, text, "00010010#00001010", row % 0x10000));
        char address[8];
        std::snprintf(address, sizeof address, "%04X", row % 0x10000);
        expected += "<" + std::to_string(row) + ",0>\t" + address + "  0A 12       ;" + text + "\n";
    }
    EXPECT_EQ(write(lines), 0);
    EXPECT_EQ(records(), expected);
}

TEST_F(OutputWriterTest, ProgramWithoutMachineCode) {
    // Result 1 still writes the listing in full; only the console message differs.
    EXPECT_EQ(write({plain(1, "; only"), plain(2, "; comments"), plain(3, "")}), 1);
    EXPECT_EQ(listing, header() +
                           "<1,0>\t                  ;; only\n"
                           "<2,0>\t                  ;; comments\n"
                           "<3,0>\t                  ;\n" +
                           debugSection());
    EXPECT_EQ(console.all,
              "Output file successfully generated, but it does not contain machine code!\n");
}

TEST_F(OutputWriterTest, BreakpointsSurviveByLineAndMark) {
    // Taken together, a breakpoint on an instruction or directive line is dropped when its flag
    // equals that line's outputMark and kept otherwise. Kept entries are written with '!' when
    // their flag is set.
    write({plain(1, "; comment"),
           code(2, " NOP", "00000000", 0),
           code(3, " DB 1", "00000001", 1, false),
           {4, 0, " M", "", 0, true, ProgramLine::MacroCallRow}},
          {
              {1, 0, true},    // comment line: dropped whatever the mark
              {-1, 0, false},  // switched off, same line: dropped too
              {2, 0, true},    // instruction line, marks agree: dropped
              {2, 0, false},   // kept
              {3, 0, false},   // directive line, marks agree (both clear): dropped
              {3, 0, true},    // kept
              {4, 0, true},    // macro call row: never filtered
              {-9, 0, false},  // no such line: kept, written with its sign
              {2, 7, true},    // another macro line: kept
          });
    EXPECT_EQ(listing.substr(listing.find("#\n# Debug Data")),
              debugSection("<2,0> <!3,0> <!4,0> <-9,0> <!2,7> "));
    // The five survivors keep their given order: index 0 is {2,0,false} and index 3 is
    // {-9,0,false}.
    ASSERT_EQ(remaining.size(), 5u);
    EXPECT_EQ(remaining[0].line, 2);
    EXPECT_EQ(remaining[3].line, -9);
}

TEST_F(OutputWriterTest, ListingReplacesAnOldOneAndLeavesNoTemporaryFile) {
    // An old prog.e longer than the new listing must not leave a tail behind.
    dir.write("prog.e", "old listing that is much longer than the new one ...........\n");
    EXPECT_EQ(write({code(1, " NOP", "00000000", 0)}), 0);
    EXPECT_EQ(listing, header() + "<1,0>\t0000  00          ; NOP\n" + debugSection());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Besides the program and the listing only def.vsk may remain, so no temporary file is left.
    EXPECT_EQ(names, (std::vector<std::string>{"def.vsk", "prog.a", "prog.e"}));
}

TEST_F(OutputWriterTest, OutputThatCannotBeCreated) {
    // The folder of the program does not exist.
    Assembler& assembler = assemblerFor("gone/prog.a");
    std::vector<Breakpoint> breakpoints;
    console.clear();
    // -1 with the creation message, unlike the write-failure message when the file opens but
    // cannot be written.
    EXPECT_EQ(assembler.writeOutputFile(*definition, breakpoints), -1);
    EXPECT_EQ(console.all, "\nUnable to create output file!\n");
    current.reset();

    // A folder stands where the listing should go; it is left alone.
    fs::create_directory(dir.path() / "prog.e");
    console.clear();
    EXPECT_EQ(write({code(1, " NOP", "00000000", 0)}), -1);
    EXPECT_EQ(console.all, "\nUnable to create output file!\n");
    // The directory is left in place rather than being replaced by a file.
    EXPECT_TRUE(fs::is_directory(dir.path() / "prog.e"));
}

TEST_F(OutputWriterTest, TheListingNeverReplacesAnInput) {
    // The listing is the program's name with its last letter made "e": a program named like a
    // listing, or a definition file of that name, would be replaced by it.
    struct Case {
        const char* program;
        const char* definition;
        const char* including;  // the file whose first line includes the definition, or null
        const char* replaced;
    };
    // In the first case the program itself is prog.e, and in the second the definition is. In the
    // third, prog.e includes the definition and is registered through addIncludingFile.
    for (const Case& c : {Case{"prog.e", "def.vsk", nullptr, "the program"},
                          Case{"prog.a", "prog.e", nullptr, "the definition "},
                          Case{"prog.a", "cpu.vsk", "prog.e", "the definition "}}) {
        dir.write(c.program, " NOP\n");
        dir.write(c.definition, "init {}\n");
        DefinitionContext context((dir.path() / c.definition).string());
        if (c.including) {
            dir.write(c.including, "#include \"cpu.vsk\"\n");
            context.addIncludingFile((dir.path() / c.including).string());
        }
        // Saved so the refused write can be shown to leave prog.e as it was.
        const std::string kept = contentsOf("prog.e");
        Assembler& assembler = assemblerFor(c.program);
        std::vector<Breakpoint> breakpoints;
        console.clear();
        EXPECT_EQ(assembler.writeOutputFile(context, breakpoints), -1) << c.program;
        EXPECT_EQ(console.all, "\nUnable to create output file!\n") << c.program;
        // rfind at position 0 only tests whether outputProblem starts with the listing path and
        // the stated reason, so text after it is free.
        EXPECT_EQ(assembler.outputProblem().rfind(
                      path("prog.e") + ": the listing would replace " + c.replaced, 0),
                  0u)
            << assembler.outputProblem();
        EXPECT_EQ(contentsOf("prog.e"), kept) << c.program;
        // Removed so the next case starts without a prog.e.
        fs::remove(dir.path() / "prog.e");
    }
}

TEST_F(OutputWriterTest, AFailedWriteNamesTheFileAndKeepsTheLink) {
    // The listing is a link to a device that is always full: written in place, it fails.
    fs::create_symlink("/dev/full", dir.path() / "prog.e");
    Assembler& assembler = assemblerFor("prog.a");
    std::vector<Breakpoint> breakpoints;
    console.clear();
    // Opening through the link succeeds, so the failure comes while writing: -1 with the write
    // message. outputProblem names the listing path with the system's error text.
    EXPECT_EQ(assembler.writeOutputFile(*definition, breakpoints), -1);
    EXPECT_EQ(console.all, "\nWriting to the output file failed!\n");
    EXPECT_EQ(assembler.outputProblem(), path("prog.e") + ": No space left on device");
    // The link was written through in place, not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "prog.e"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
