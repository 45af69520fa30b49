/*
 * Turns an assembled program into memory contents. memoryImageOf skips lines without machine code
 * and macro call or end rows, parses each line's hexadecimal address into 64 bits and stores the
 * line's words at consecutive addresses. It stops a line at the first word that falls outside the
 * address width or wraps past 64 bits, and keeps only the first such address. bytesOf splits one
 * word text into bytes, least significant first.
 */
#include "driver/MemoryImage.h"

#include "base/ProcessorSyntax.h"
#include "translation/Assembly.h"

namespace valtoris {

std::vector<std::uint8_t> MemoryImage::bytesOf(const std::string& word) {
    // Eight bits per byte, rounded up: a 12-character word gives 2 bytes, and its first character
    // (bit 11) sets bit 3 of bytes[1].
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

// The address in hexadecimal digits, false when it needs more than 64 bits.
bool addressOf(const std::string& hexDigits, std::uint64_t& address) {
    address = 0;
    for (const char c : hexDigits) {
        const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
        // Tested before shifting, since a nonzero top nibble would be shifted out; leading zeros
        // keep the address at 0 and never fail.
        if (address >> 60 != 0) {
            return false;
        }
        address = (address << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

std::string hexOf(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return hex;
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
        const std::string hex = line.address().toBase(16, settings.addressWidth);
        std::uint64_t address = 0;
        if (!addressOf(hex, address)) {
            if (image.firstAddressBeyond.empty()) {
                image.firstAddressBeyond = hex.substr(hex.find_first_not_of('0'));
            }
            continue;
        }
        // The rightmost word of the machine code text comes first in memory.
        const PackedMachineCode& code = line.machineCode;
        const int width = settings.addressWidth;
        for (std::size_t word = code.wordCount(); word-- > 0;) {
            // Only a wrap of address++ past the largest 64-bit value makes a later word's address
            // 0.
            const bool wrapped = word + 1 < code.wordCount() && address == 0;
            // With width 16, address 0x10000 shifts to 1 and lies outside; a width of 0 or 64 and
            // above skips this test.
            if (wrapped || (width > 0 && width < 64 && address >> width != 0)) {
                if (image.firstAddressBeyond.empty()) {
                    image.firstAddressBeyond = wrapped ? "10000000000000000" : hexOf(address);
                }
                break;
            }
            image.words[address++] = code.wordText(word);
        }
    }
    return image;
}

}  // namespace valtoris
