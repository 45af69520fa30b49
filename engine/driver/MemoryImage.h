#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace valtoris {

class Assembly;
class ProcessorSyntax;

// The machine code of an assembled program as memory contents: every memory word that a line
// of the program fills, by address. A line's words go to consecutive addresses from the
// line's address in the order the listing shows them.
struct MemoryImage {
    int wordBits = 0;     // memory word width
    int addressBits = 0;  // address width
    // Each word as '0' and '1' characters, wordBits of them, the most significant first.
    std::map<std::uint64_t, std::string> words;
    // The address, in hexadecimal, of the first word that lies beyond the processor's address
    // space (a line near its top whose code runs past it) or beyond 64 bits; empty when every
    // word has its place. Such a word is not in `words`.
    std::string firstAddressBeyond;

    bool empty() const { return words.empty(); }
    // A word as ceil(wordBits / 8) bytes, the least significant byte first.
    static std::vector<std::uint8_t> bytesOf(const std::string& word);
};

// The image of the lines of an assembling that have machine code. A later line that fills
// an address already filled overwrites it, as loading the listing into memory would.
MemoryImage memoryImageOf(const Assembly& assembly, const ProcessorSyntax& settings);

}  // namespace valtoris
