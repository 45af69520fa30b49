#include "driver/MemoryImage.h"

#include "base/ProcessorSyntax.h"
#include "translation/Assembly.h"

namespace valtoris {

std::vector<std::uint8_t> MemoryImage::bytesOf(const std::string& word) {
    std::vector<std::uint8_t> bytes((word.size() + 7) / 8, 0);
    const std::size_t size = word.size();
    for (std::size_t bit = 0; bit < size; ++bit) {
        // bit counts from the least significant end of the word.
        if (word[size - 1 - bit] == '1') {
            bytes[bit / 8] = static_cast<std::uint8_t>(bytes[bit / 8] | (1u << (bit % 8)));
        }
    }
    return bytes;
}

namespace {

std::uint64_t addressOf(const std::string& hexDigits) {
    std::uint64_t address = 0;
    for (const char c : hexDigits) {
        const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
        address = (address << 4) | static_cast<std::uint64_t>(digit);
    }
    return address;
}

}  // namespace

MemoryImage memoryImageOf(const Assembly& assembly, const ProcessorSyntax& settings) {
    MemoryImage image;
    image.wordBits = settings.memoryWordWidth;
    image.addressBits = settings.addressWidth;
    for (const ProgramLine& line : assembly.lines()) {
        if (line.machineCode.empty() || line.mnemonicRowType == ProgramLine::MacroCallRow ||
            line.mnemonicRowType == ProgramLine::MacroExpansionEndRow) {
            continue;
        }
        std::uint64_t address = addressOf(line.address().toBase(16, settings.addressWidth));
        // The rightmost word of the machine code text comes first in memory.
        const PackedMachineCode& code = line.machineCode;
        for (std::size_t word = code.wordCount(); word-- > 0;) {
            image.words[address++] = code.wordText(word);
        }
    }
    return image;
}

}  // namespace valtoris
