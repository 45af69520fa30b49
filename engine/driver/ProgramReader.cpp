#include <cstdint>
#include <fstream>
#include <string>

#include "base/Diagnostics.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"
#include "base/Exceptions.h"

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

    std::uint32_t row = 0;
    std::string text;
    for (;;) {
        ++row;
        std::getline(*m_input, text);
        // The stream is opened in binary mode, so the carriage return of a CR LF line end is
        // still there; a line never ends in one.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (row > kMaxRows) {
            // The empty record after a final line feed carries nothing and is left out here.
            if (m_input->eof() && m_input->gcount() == 0) {
                break;
            }
            m_input.reset();
            m_diagnostics.printAndCount("Error!  Mnemonic file has more than " + std::to_string(kMaxRows) +
                          " lines, which is more than can be assembled:\n    \"" +
                          m_diagnostics.programPathUtf8() + "\"");
            throw ErrorExist();
        }
        ProgramLine line;
        line.prepare(text, static_cast<std::uint16_t>(row), m_diagnostics, definition,
                     m_stringQuoteMode);
        m_lines.push_back(std::move(line));
        // Tested after storing, so the attempt that meets the end of the file still gives a
        // record: the empty one after a final line feed.
        if (!m_input->good()) {
            break;
        }
    }

    if (m_input->bad() || (m_input->fail() && !m_input->eof())) {
        m_diagnostics.print("Error when reading input mnemonic file:\n    \"" +
                            m_diagnostics.programPathUtf8() + "\"");
        m_input.reset();
        throw ReadingInFileFailed();
    }
    m_input.reset();
    if (m_diagnostics.hasErrors()) {
        throw ErrorExist();
    }
}

}  // namespace valtoris
