#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "definition/interp/Settings.h"
#include "run/Assembler.h"
#include "run/DefinitionContext.h"

// The listing in the ZEVAN v3.0 format: every line with its address and machine code in
// hexadecimal, the macro structure, and the breakpoints that survive for the simulator.

namespace fs = std::filesystem;

namespace {

std::string blanks(long long count) {
    return std::string(static_cast<std::size_t>(std::max(0LL, count)), ' ');
}

// One memory word of '0' and '1' as upper-case hexadecimal of at least `digits` digits.
std::string wordToHex(const std::string& word, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    const std::size_t padded = (word.size() + 3) / 4 * 4;
    const std::string bits = std::string(padded - word.size(), '0') + word;
    std::string hex;
    for (std::size_t i = 0; i < padded; i += 4) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            value = value * 2 + (bits[i + k] == '1' ? 1 : 0);
        }
        hex += kDigits[value];
    }
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, digits));
    if (hex.size() < wanted) {
        hex.insert(0, wanted - hex.size(), '0');
    }
    return hex;
}

// The memory words of a machine code text, the rightmost first: that is the order of the
// listing.
std::vector<std::string> reversedWords(const std::string& machineCode, int digits) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t mark = machineCode.find('#', start);
        words.push_back(wordToHex(machineCode.substr(start, mark - start), digits));
        if (mark == std::string::npos) {
            break;
        }
        start = mark + 1;
    }
    std::reverse(words.begin(), words.end());
    return words;
}

std::string joinWords(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) {
            text += ' ';
        }
        text += words[i];
    }
    return text;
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
    void drop(const OriginalAssemblyLine& line, bool everyMark, bool mark) {
        const auto found =
            m_byLine.find(rowKey(line.originalRowIndex.toInt32(), line.macroRowIndex.toInt32()));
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

// A name beside `target` that no file has yet.
fs::path temporaryBeside(const fs::path& target) {
    for (int attempt = 0;; ++attempt) {
        fs::path candidate = target;
        candidate += ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec) {
            return candidate;
        }
        if (attempt > 1000) {
            return {};
        }
    }
}

// Writes the whole listing; true when at least one line has machine code.
bool writeListing(std::ostream& out, const Assembler::LineList& lines,
                  const Settings& settings, const std::string& programPathUtf8,
                  std::vector<Breakpoint>& breakpoints) {
    const int addressWidth = settings.addressWidth;
    const int wordWidth = settings.memoryWordWidth;
    const int wordsPerLine = std::max(1, settings.wordsPerLine);
    const int addressDigits = (addressWidth + 3) / 4;
    const int wordDigits = (wordWidth + 3) / 4;
    // The column, after the line prefix, at which every line's ';' stands.
    const long long codeColumn =
        static_cast<long long>(wordsPerLine) * wordDigits + wordsPerLine + 2 + addressDigits;

    out << "# ZEVAN v3.0 output file\n#\n";
    out << "# Processor name: " << settings.processorName << "\n#\n";
    out << wordWidth << " ; memory word width\n#\n";
    out << addressWidth << " ; address width\n#\n#\n";
    out << "# Original file: " << programPathUtf8 << "\n#\n#\n";

    BreakpointFilter filter(breakpoints);
    bool hasMachineCode = false;
    for (const OriginalAssemblyLine& line : lines) {
        out << '<' << line.originalRowIndex.toDecimal() << ',' << line.macroRowIndex.toDecimal()
            << ">\t";
        if (line.mnemonicRowType == OriginalAssemblyLine::MacroCallRow) {
            out << "MB" << blanks(codeColumn - 2) << ';' << line.assemblyLine << '\n';
            continue;
        }
        if (line.mnemonicRowType == OriginalAssemblyLine::MacroExpansionEndRow) {
            out << "ME" << blanks(codeColumn - 2) << ';' << line.assemblyLine << '\n';
            continue;
        }
        if (line.machineCode.empty()) {
            out << blanks(codeColumn) << ';' << line.assemblyLine << '\n';
            filter.drop(line, true, false);
            continue;
        }

        hasMachineCode = true;
        const std::vector<std::string> words = reversedWords(line.machineCode, wordDigits);
        const std::size_t perLine = static_cast<std::size_t>(wordsPerLine);
        const std::size_t first = std::min(words.size(), perLine);
        const std::string address = line.address.toBase(16, addressWidth);
        const std::string firstWords = joinWords(words, 0, first);
        out << address << (line.outputMark ? ' ' : '!') << ' ' << firstWords << ' '
            << blanks(codeColumn - 3 - static_cast<long long>(address.size()) -
                      static_cast<long long>(firstWords.size()))
            << ';' << line.assemblyLine << '\n';
        for (std::size_t from = first; from < words.size(); from += perLine) {
            out << '|' << blanks(addressDigits + 1)
                << joinWords(words, from, std::min(words.size(), from + perLine)) << '\n';
        }
        filter.drop(line, false, line.outputMark);
    }
    filter.finish();

    out << "#\n# Debug Data\n#\n.debug:\n";
    for (const Breakpoint& breakpoint : breakpoints) {
        out << '<' << (breakpoint.mark ? "!" : "") << breakpoint.line << ',' << breakpoint.macroLine
            << "> ";
    }
    out << "\n#\n#\n# Assembling: OK";
    return hasMachineCode;
}

}  // namespace

int Assembler::writeOutputFile(DefinitionContext& definition,
                               std::vector<Breakpoint>& breakpoints) {
    const std::string& programPath = state().programPathLocal;
    const fs::path target = programPath.empty()
                                ? fs::path()
                                : fs::path(programPath.substr(0, programPath.size() - 1) + "e");
    std::error_code ec;
    // The listing is written beside the target and moved into place only when complete, so
    // that a failed write never replaces a good listing with a truncated one.
    const fs::path temporary =
        target.empty() || fs::is_directory(target, ec) ? fs::path() : temporaryBeside(target);
    if (m_output.is_open()) {
        m_output.close();
    }
    m_output.clear();
    if (!temporary.empty()) {
        m_output.open(temporary, std::ios::binary | std::ios::trunc);
    }
    if (!m_output.is_open()) {
        print("\nUnable to create output file!");
        return -1;
    }

    bool hasMachineCode = false;
    try {
        hasMachineCode = writeListing(m_output, m_lines, definition.settings(),
                                      state().programPathUtf8, breakpoints);
    } catch (...) {
        m_output.close();
        fs::remove(temporary, ec);
        throw;
    }

    m_output.flush();
    bool failed = m_output.fail();
    m_output.close();
    failed = failed || m_output.fail();
    if (!failed) {
        fs::rename(temporary, target, ec);
        failed = static_cast<bool>(ec);
    }
    if (failed) {
        fs::remove(temporary, ec);
        print("\nWriting to the output file failed!");
        return -1;
    }
    if (hasMachineCode) {
        print("Output file successfully generated!");
        return 0;
    }
    print("Output file successfully generated, but it does not contain machine code!");
    return 1;
}
