/*
 * Packs a BinaryNumber into the single word m_word. assign picks the form: the inline form when
 * the number has a machine integer of at most 56 bits whose value survives the shift, and
 * otherwise a size-prefixed copy of its bits in the caller's store. value() reads the low bit to
 * tell the two forms apart and rebuilds the number.
 */
#include "translation/CompactNumber.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace valtoris {

namespace {

constexpr int kValueShift = 8;
// The value takes the 56 bits above the tag and length byte, and a length of at most 56 fits the 7
// length bits.
constexpr std::size_t kMaxInlineLength = 64 - kValueShift;

std::uint64_t packed(std::int64_t value, std::size_t length) {
    // For value -3 and length 2, this gives (-3 << 8) | 4 | 1, so the low byte is 0x05 and the
    // upper bits hold -3.
    return (static_cast<std::uint64_t>(value) << kValueShift) | (length << 1) | 1u;
}

}  // namespace

CompactNumber::CompactNumber() {
    std::int64_t value = 0;
    std::size_t length = 0;
    BinaryNumber().machineInteger(value, length);
    m_word = packed(value, length);
}

void CompactNumber::assign(const BinaryNumber& number, std::pmr::memory_resource& store) {
    std::int64_t value = 0;
    std::size_t length = 0;
    // The value must come back unchanged from the 56 bits above the length.
    if (number.machineInteger(value, length) && length <= kMaxInlineLength &&
        (static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << kValueShift) >>
         kValueShift) == value) {
        m_word = packed(value, length);
        return;
    }
    const std::string bits = number.bits();
    // Aligning to size_t keeps the address's low bit 0, which value() reads as the pointer form.
    void* kept = store.allocate(sizeof(std::size_t) + bits.size(), alignof(std::size_t));
    const std::size_t size = bits.size();
    std::memcpy(kept, &size, sizeof size);
    std::memcpy(static_cast<char*>(kept) + sizeof size, bits.data(), size);
    // The store keeps the block, and nothing here frees it.
    m_word = reinterpret_cast<std::uintptr_t>(kept);
}

BinaryNumber CompactNumber::value() const {
    if (m_word & 1u) {
        // An arithmetic shift gives the value back with its sign.
        return BinaryNumber::fromMachineInteger(static_cast<std::int64_t>(m_word) >> kValueShift,
                                                (m_word >> 1) & 0x7Fu);
    }
    const char* kept = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(m_word));
    std::size_t size = 0;
    std::memcpy(&size, kept, sizeof size);
    return BinaryNumber::fromBits(std::string_view(kept + sizeof size, size));
}

}  // namespace valtoris
