#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"

namespace valtoris {

// The loading phase: the program file becomes the list of line records, one per physical
// line, in file order.

namespace {

// Rows are 16-bit numbers everywhere a line is named; a longer program is refused rather than
// numbered wrongly.
constexpr std::uint32_t kMaxRows = 65535;

}  // namespace

std::unique_ptr<std::istream> Assembler::openProgram(Diagnostics& diagnostics) {
    auto input = std::make_unique<std::ifstream>(diagnostics.programPathLocal(), std::ios::binary);
    if (!input->is_open()) {
        diagnostics.append(0, "Error!  Cannot open mnemonic file:\n    \"" +
                                  diagnostics.programPathUtf8() + "\"\n");
        return nullptr;
    }
    return input;
}

void Assembler::loadingPhase(DefinitionContext& definition) {
    // The init block runs even when the program file is missing.
    initialiseEngine(definition);
    if (!m_input) {
        throw UnableToOpenFile();
    }

    // The whole program is read at once and kept: the line records view their raw texts in
    // it instead of each holding a copy.
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::string chunk(kChunk, '\0');
    while (m_input->read(chunk.data(), static_cast<std::streamsize>(kChunk)) ||
           m_input->gcount() > 0) {
        m_programText.append(chunk.data(), static_cast<std::size_t>(m_input->gcount()));
    }
    const bool readFailed = m_input->bad();
    m_input.reset();

    // One record per line feed, plus the text after the last one (empty after a final line
    // feed, and for an empty file).
    const std::string_view program = m_programText;
    const std::size_t lineFeeds =
        static_cast<std::size_t>(std::count(program.begin(), program.end(), '\n'));
    m_lineArena.expect(std::min<std::size_t>(lineFeeds, kMaxRows) + 1);
    std::uint32_t row = 0;
    std::size_t start = 0;
    for (;;) {
        ++row;
        const std::size_t feed = program.find('\n', start);
        const bool last = feed == std::string_view::npos;
        std::string_view text = program.substr(start, last ? std::string_view::npos : feed - start);
        // The carriage return of a CR LF line end is still there; a line never ends in one.
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (row > kMaxRows) {
            // The empty record after a final line feed carries nothing and is left out here.
            if (last && start == program.size()) {
                break;
            }
            m_diagnostics.printAndCount("Error!  Mnemonic file has more than " +
                                        std::to_string(kMaxRows) +
                                        " lines, which is more than can be assembled:\n    \"" +
                                        m_diagnostics.programPathUtf8() + "\"");
            throw ErrorExist();
        }
        // Prepared in place: a record moved into the list would be built twice.
        m_lines.emplace_back().prepare(text, static_cast<std::uint16_t>(row), m_diagnostics,
                                       definition, m_stringQuoteMode, m_lineTexts);
        if (last) {
            break;
        }
        start = feed + 1;
    }

    if (readFailed) {
        m_diagnostics.print("Error when reading input mnemonic file:\n    \"" +
                            m_diagnostics.programPathUtf8() + "\"");
        throw ReadingInFileFailed();
    }
    if (m_diagnostics.hasErrors()) {
        throw ErrorExist();
    }
}

}  // namespace valtoris
