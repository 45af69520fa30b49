#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "base/BoundedInput.h"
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
static_assert(kMaxRows == InputLimits().maxLines);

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
    // it instead of each holding a copy. Reading stops at the limits, so that an endless
    // input (a device, one line that never ends) is refused rather than read for ever.
    const InputLimits limits;
    const BoundedRead read = readBounded(*m_input, m_programText, limits);
    const bool readFailed = read.stop == BoundedRead::Stop::ReadFailed;
    m_input.reset();

    // One record per line feed, plus the text after the last one (empty after a final line
    // feed, and for an empty file). The empty record after a final line feed that ends a
    // program of the largest row number carries nothing and is left out.
    const std::string_view program = m_programText;
    m_lineArena.expect(std::min<std::size_t>(read.lineFeeds, kMaxRows) + 1);
    std::uint32_t row = 0;
    std::size_t start = 0;
    for (;;) {
        ++row;
        const std::size_t feed = program.find('\n', start);
        const bool last = feed == std::string_view::npos;
        if (last && row > kMaxRows) {
            break;
        }
        std::string_view text = program.substr(start, last ? std::string_view::npos : feed - start);
        // The carriage return of a CR LF line end is still there; a line never ends in one.
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        // Prepared in place: a record moved into the list would be built twice.
        m_lines.emplace_back().prepare(text, static_cast<std::uint16_t>(row), m_diagnostics,
                                       definition, m_stringQuoteMode, m_lineTexts);
        if (last) {
            break;
        }
        start = feed + 1;
    }

    if (read.stop == BoundedRead::Stop::TooManyLines) {
        m_diagnostics.printAndCount("Error!  Mnemonic file has more than " +
                                    std::to_string(kMaxRows) +
                                    " lines, which is more than can be assembled:\n    \"" +
                                    m_diagnostics.programPathUtf8() + "\"");
        throw ErrorExist();
    }
    if (read.stop == BoundedRead::Stop::LineTooLong) {
        m_diagnostics.printAndCount("Error!  Line " + std::to_string(read.line) +
                                    " of the mnemonic file is longer than " +
                                    std::to_string(limits.maxLineBytes) +
                                    " bytes, which is more than can be assembled:\n    \"" +
                                    m_diagnostics.programPathUtf8() + "\"");
        throw ErrorExist();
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
