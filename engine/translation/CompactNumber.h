#pragma once

#include <cstdint>
#include <memory_resource>

#include "base/BinaryNumber.h"

namespace valtoris {

// A number in one machine word, for records kept by the ten thousand (the addresses of every
// line). A number of up to 56 bits is held in the word with its length; a longer one is kept
// as its bits in a store of the caller's that outlives the record, and the word points there.
// Copies share that kept text, which is never changed.
class CompactNumber {
public:
    // The value of BinaryNumber().
    CompactNumber();

    // Stores `number`; `store` receives the bits of a number too long for the word.
    void assign(const BinaryNumber& number, std::pmr::memory_resource& store);
    BinaryNumber value() const;

private:
    // Low bit 1: bits 1-7 the length, bits 8-63 the value. Low bit 0: the address of the kept
    // bits (a length, then the characters).
    std::uint64_t m_word;
};

}  // namespace valtoris
