#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Diagnostics.h"
#include "base/OutputFile.h"
#include "base/ProcessorSyntax.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"

namespace valtoris {

// The listing in the ZEVAN v3.0 format: every line with its address and machine code in
// hexadecimal, the macro structure, and the breakpoints that survive for the simulator.

namespace fs = std::filesystem;

namespace {

// "<row,macro row>" and a TAB, made in a buffer and appended once for every line.
void appendRowPrefix(std::string& out, unsigned row, unsigned macroRow) {
    char prefix[32];
    char* const last = prefix + sizeof prefix;
    char* next = prefix;
    *next++ = '<';
    next = std::to_chars(next, last, row).ptr;
    *next++ = ',';
    next = std::to_chars(next, last, macroRow).ptr;
    *next++ = '>';
    *next++ = '\t';
    out.append(prefix, next);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendBlanks(std::string& out, long long count) {
    out.append(static_cast<std::size_t>(std::max(0LL, count)), ' ');
}

// Memory word `word` of a machine code as upper-case hexadecimal of at least `digits` digits.
void appendWordHex(std::string& out, const PackedMachineCode& code, std::size_t word, int digits) {
    const std::size_t size = code.wordSize();
    const std::size_t hexDigits = (size + 3) / 4;
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, digits));
    if (hexDigits < wanted) {
        out.append(wanted - hexDigits, '0');
    }
    // The first digit takes the bits that the padding to whole digits leaves over.
    std::size_t bit = word * size;
    std::size_t take = size % 4 == 0 ? 4 : size % 4;
    for (std::size_t d = 0; d < hexDigits; ++d) {
        int value = 0;
        for (std::size_t k = 0; k < take; ++k, ++bit) {
            value = value * 2 + (code.bitAt(bit) ? 1 : 0);
        }
        out += kHexDigits[value];
        take = 4;
    }
}

// The words [from, to) in the order of the listing, the rightmost word of the machine code
// first, separated by blanks; returns the length appended.
std::size_t appendWords(std::string& out, const PackedMachineCode& code, std::size_t from,
                        std::size_t to, int digits) {
    const std::size_t before = out.size();
    const std::size_t count = code.wordCount();
    const std::size_t hexDigits = (code.wordSize() + 3) / 4;
    if (code.wordSize() > 64 || static_cast<std::size_t>(std::max(0, digits)) > hexDigits) {
        for (std::size_t i = from; i < to; ++i) {
            if (i > from) {
                out += ' ';
            }
            appendWordHex(out, code, count - 1 - i, digits);
        }
        return out.size() - before;
    }
    // Words of up to 64 bits, which is every usual memory: the digits of several words go into
    // a buffer that is appended when full, since this runs for every word of the listing.
    char buffer[256];
    std::size_t used = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (used + hexDigits + 1 > sizeof buffer) {
            out.append(buffer, used);
            used = 0;
        }
        if (i > from) {
            buffer[used++] = ' ';
        }
        std::uint64_t value = code.wordValue(count - 1 - i);
        for (std::size_t d = hexDigits; d-- > 0; value >>= 4) {
            buffer[used + d] = kHexDigits[value & 0xF];
        }
        used += hexDigits;
    }
    out.append(buffer, used);
    return out.size() - before;
}

std::uint64_t rowKey(long long row, long long macroRow) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
           static_cast<std::uint32_t>(macroRow);
}

// The breakpoint list, consumed as the lines are written: entries are dropped by the line
// they name and by their mark, and the rest keep their order.
class BreakpointFilter {
public:
    explicit BreakpointFilter(std::vector<Breakpoint>& breakpoints)
        : m_breakpoints(breakpoints), m_removed(breakpoints.size(), false) {
        for (std::size_t i = 0; i < breakpoints.size(); ++i) {
            const long long line = std::llabs(static_cast<long long>(breakpoints[i].line));
            m_byLine[rowKey(line, breakpoints[i].macroLine)].push_back(i);
        }
    }

    // Drops the entries of this line: all of them, or only those whose mark is `mark`.
    void drop(const ProgramLine& line, bool everyMark, bool mark) {
        const auto found = m_byLine.find(rowKey(line.originalRowIndex, line.macroRowIndex));
        if (found == m_byLine.end()) {
            return;
        }
        for (const std::size_t i : found->second) {
            if (everyMark || m_breakpoints[i].mark == mark) {
                m_removed[i] = true;
            }
        }
    }

    // Leaves the surviving entries in the list.
    void finish() {
        std::vector<Breakpoint> kept;
        for (std::size_t i = 0; i < m_breakpoints.size(); ++i) {
            if (!m_removed[i]) {
                kept.push_back(m_breakpoints[i]);
            }
        }
        m_breakpoints.swap(kept);
    }

private:
    std::vector<Breakpoint>& m_breakpoints;
    std::vector<bool> m_removed;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_byLine;
};

// Writes the whole listing to `out`, which takes the text in pieces and may keep what it is
// given; true when at least one line has machine code.
bool writeListing(const std::function<void(std::string&)>& out, const Assembler::LineList& lines,
                  const ProcessorSyntax& settings, const std::string& programPathUtf8,
                  std::vector<Breakpoint>& breakpoints) {
    const int addressWidth = settings.addressWidth;
    const int wordWidth = settings.memoryWordWidth;
    const int wordsPerLine = std::max(1, settings.wordsPerLine);
    const int addressDigits = (addressWidth + 3) / 4;
    const int wordDigits = (wordWidth + 3) / 4;
    // The column, after the line prefix, at which every line's ';' stands.
    const long long codeColumn =
        static_cast<long long>(wordsPerLine) * wordDigits + wordsPerLine + 2 + addressDigits;

    // Lines are put together in one buffer that goes out in large pieces.
    constexpr std::size_t kFlushSize = std::size_t{1} << 16;
    std::string text;
    text.reserve(2 * kFlushSize);
    text += "# ZEVAN v3.0 output file\n#\n";
    text += "# Processor name: " + settings.processorName + "\n#\n";
    text += std::to_string(wordWidth) + " ; memory word width\n#\n";
    text += std::to_string(addressWidth) + " ; address width\n#\n#\n";
    text += "# Original file: " + programPathUtf8 + "\n#\n#\n";

    BreakpointFilter filter(breakpoints);
    bool hasMachineCode = false;
    for (const ProgramLine& line : lines) {
        if (text.size() >= kFlushSize) {
            out(text);
            text.clear();
        }
        appendRowPrefix(text, line.originalRowIndex, line.macroRowIndex);
        if (line.mnemonicRowType == ProgramLine::MacroCallRow ||
            line.mnemonicRowType == ProgramLine::MacroExpansionEndRow) {
            text += line.mnemonicRowType == ProgramLine::MacroCallRow ? "MB" : "ME";
            appendBlanks(text, codeColumn - 2);
            text += ';';
            text += line.assemblyLine();
            text += '\n';
            continue;
        }
        if (line.machineCode.empty()) {
            appendBlanks(text, codeColumn);
            text += ';';
            text += line.assemblyLine();
            text += '\n';
            filter.drop(line, true, false);
            continue;
        }

        hasMachineCode = true;
        const PackedMachineCode& code = line.machineCode;
        const std::size_t wordCount = code.wordCount();
        const std::size_t perLine = static_cast<std::size_t>(wordsPerLine);
        const std::size_t first = std::min(wordCount, perLine);
        const std::size_t addressStart = text.size();
        line.address().appendBase(text, 16, addressWidth);
        const std::size_t addressSize = text.size() - addressStart;
        text += line.outputMark ? ' ' : '!';
        text += ' ';
        const std::size_t firstWidth = appendWords(text, code, 0, first, wordDigits);
        text += ' ';
        appendBlanks(text, codeColumn - 3 - static_cast<long long>(addressSize) -
                               static_cast<long long>(firstWidth));
        text += ';';
        text += line.assemblyLine();
        text += '\n';
        for (std::size_t from = first; from < wordCount; from += perLine) {
            text += '|';
            appendBlanks(text, addressDigits + 1);
            appendWords(text, code, from, std::min(wordCount, from + perLine), wordDigits);
            text += '\n';
        }
        filter.drop(line, false, line.outputMark);
    }
    filter.finish();

    text += "#\n# Debug Data\n#\n.debug:\n";
    for (const Breakpoint& breakpoint : breakpoints) {
        text += '<';
        text += breakpoint.mark ? "!" : "";
        text += std::to_string(breakpoint.line) + ',' + std::to_string(breakpoint.macroLine) + "> ";
    }
    text += "\n#\n#\n# Assembling: OK";
    out(text);
    return hasMachineCode;
}

}  // namespace

int Assembler::writeOutputFile(DefinitionContext& definition, std::vector<Breakpoint>& breakpoints,
                               TemporaryFiles* temporaries) {
    m_outputProblem.clear();
    const std::string& programPath = m_diagnostics.programPathLocal();
    const fs::path target = programPath.empty()
                                ? fs::path()
                                : fs::path(programPath.substr(0, programPath.size() - 1) + "e");
    // A program named like its listing (prog.e), or a definition that is, is an input that
    // the listing must never replace.
    const FileIdentity listing = FileIdentity::of(target);
    std::string replacedInput;
    if (listing == FileIdentity::of(programPath)) {
        replacedInput = "the program";
    }
    for (const std::string& file : definition.files()) {
        if (replacedInput.empty() && listing == FileIdentity::of(file)) {
            replacedInput = "the definition " + file;
        }
    }
    OutputFile output(temporaries);
    if (target.empty() || !replacedInput.empty() || !output.open(target)) {
        m_outputProblem = target.empty() ? "the program has no path"
                          : replacedInput.empty()
                              ? output.problem()
                              : target.string() + ": the listing would replace " + replacedInput;
        m_diagnostics.print("\nUnable to create output file!");
        return -1;
    }

    // An exception while writing leaves the old listing: the output abandons the new one.
    const bool hasMachineCode =
        writeListing([&output](std::string& text) { output.write(text); }, m_lines,
                     definition.settings(), m_diagnostics.programPathUtf8(), breakpoints);
    if (!output.commit()) {
        m_outputProblem = output.problem();
        m_diagnostics.print("\nWriting to the output file failed!");
        return -1;
    }
    if (hasMachineCode) {
        m_diagnostics.print("Output file successfully generated!");
        return 0;
    }
    m_diagnostics.print(
        "Output file successfully generated, but it does not contain machine code!");
    return 1;
}

bool Assembler::writeListingText(const DefinitionContext& definition,
                                 std::vector<Breakpoint>& breakpoints, std::string& listing) const {
    listing.clear();
    return writeListing([&listing](std::string& text) { listing += text; }, m_lines,
                        definition.settings(), m_diagnostics.programPathUtf8(), breakpoints);
}

}  // namespace valtoris
