/*
 * Holds machine code, given as text of '0' and '1' with '#' between equal words, as packed bits,
 * and turns it back into text, single words, single bits or word numbers. assign checks the whole
 * shape of the text before it changes any member. It then packs the digits either eight at a time
 * through packEight or one at a time. Codes of up to 64 bits live in the union's number and longer
 * ones in a heap buffer that release frees. Every reader picks the layout through isInline, which
 * looks only at m_bits, so m_bits must match whatever the union holds.
 */
#include "translation/PackedMachineCode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace valtoris {

namespace {

// Eight characters '0' and '1' as one byte, the first character the highest bit, all eight at
// once: words of whole bytes are the common case. False for any other character.
bool packEight(const char* chars, unsigned char& byte) {
    // The first character in the lowest byte: one load where the machine is little-endian.
    std::uint64_t x = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&x, chars, sizeof x);
#else
    // Building the value from chars[7] down leaves chars[0] in the lowest byte, the same value the
    // memcpy gives.
    for (int i = 7; i >= 0; --i) {
        x = (x << 8) | static_cast<unsigned char>(chars[i]);
    }
#endif
    // The same constant is taken from every byte, which leaves a digit's byte at 0 or 1. Any other
    // character leaves a higher bit set in its own byte, so the mask test fails and `byte` is not
    // written.
    x -= 0x3030303030303030ULL;
    if ((x & 0xFEFEFEFEFEFEFEFEULL) != 0) {
        return false;
    }
    // Byte i (0 or 1) lands on bit 7 - i of the top byte.
    byte = static_cast<unsigned char>((x * 0x8040201008040201ULL) >> 56);
    return true;
}

}  // namespace

// The source's bit count decides which union member is live, so a heap code gets a new buffer of
// the same size.
PackedMachineCode::PackedMachineCode(const PackedMachineCode& other)
    : m_bits(other.m_bits), m_wordSize(other.m_wordSize) {
    if (other.isInline()) {
        m_inline = other.m_inline;
    } else {
        m_heap = new unsigned char[other.heapBytes()];
        std::memcpy(m_heap, other.m_heap, other.heapBytes());
    }
}

// Copying first and then moving means a failed allocation throws before this object changes.
PackedMachineCode& PackedMachineCode::operator=(const PackedMachineCode& other) {
    if (this != &other) {
        PackedMachineCode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The union's word is copied whole, heap pointer included. Zeroing the source's bit count makes it
// inline and empty, so its destructor frees nothing.
PackedMachineCode::PackedMachineCode(PackedMachineCode&& other) noexcept
    : m_inline(other.m_inline), m_bits(other.m_bits), m_wordSize(other.m_wordSize) {
    other.m_inline = 0;
    other.m_bits = 0;
    other.m_wordSize = 0;
}

PackedMachineCode& PackedMachineCode::operator=(PackedMachineCode&& other) noexcept {
    if (this != &other) {
        release();
        m_inline = other.m_inline;
        m_bits = other.m_bits;
        m_wordSize = other.m_wordSize;
        other.m_inline = 0;
        other.m_bits = 0;
        other.m_wordSize = 0;
    }
    return *this;
}

// m_bits is left as it was, so isInline may still report heap afterwards; each caller sets m_bits
// before the object is read again.
void PackedMachineCode::release() {
    if (!isInline()) {
        delete[] m_heap;
    }
    m_inline = 0;
}

void PackedMachineCode::clear() {
    release();
    m_bits = 0;
    m_wordSize = 0;
}

// Example: "0101#1100" gives wordSize 4, (9 + 1) % 5 == 0, wordCount 2 and 8 bits, which the
// bit-by-bit loop keeps inline as 0x5C.
void PackedMachineCode::assign(std::string_view text) {
    if (text.empty()) {
        clear();
        return;
    }
    // When there is no '#', find returns npos and min turns it into the text's size, so the whole
    // text is one word.
    const std::size_t wordSize = std::min(text.find('#'), text.size());
    // Words of `wordSize` bits with one mark after each but the last.
    if (wordSize == 0 || (text.size() + 1) % (wordSize + 1) != 0) {
        // Example: "01#0" has 4 + 1 = 5, which is not a multiple of 3, so it throws here.
        throw std::invalid_argument("machine code words of unequal size");
    }
    const std::size_t wordCount = (text.size() + 1) / (wordSize + 1);
    const std::size_t bits = wordCount * wordSize;
    // Checked before the 32-bit casts below; nothing has changed yet, so this throw leaves the
    // object as it was.
    if (bits > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("machine code too long");
    }
    // The length test alone admits "01#01010" (9 is a multiple of 3), but its second mark at index
    // 5 is '1', so it throws here.
    for (std::size_t mark = wordSize; mark < text.size(); mark += wordSize + 1) {
        if (text[mark] != '#') {
            throw std::invalid_argument("machine code words of unequal size");
        }
    }

    const std::size_t oldBytes = heapBytes();
    // Example: 70 bits need (70 + 7) / 8 = 9 bytes. When the byte count is unchanged, the old
    // buffer is reused.
    const std::size_t newBytes = bits <= kInlineBits ? 0 : (bits + 7) / 8;
    if (oldBytes != newBytes) {
        release();
        if (newBytes > 0) {
            m_heap = new unsigned char[newBytes];
        }
    }
    m_bits = static_cast<std::uint32_t>(bits);
    m_wordSize = static_cast<std::uint32_t>(wordSize);

    // When inline, `value` gathers the whole code; on the heap path below it holds only the bits
    // of one unfinished byte.
    std::uint64_t value = 0;
    std::size_t bit = 0;
    if (wordSize % 8 == 0) {
        std::size_t byteIndex = 0;
        for (std::size_t word = 0; word < wordCount; ++word) {
            const char* digits = text.data() + word * (wordSize + 1);
            for (std::size_t i = 0; i < wordSize; i += 8) {
                unsigned char byte = 0;
                // On a bad character the partly packed object is emptied before the throw.
                if (!packEight(digits + i, byte)) {
                    clear();
                    throw std::invalid_argument("machine code is not made of '0' and '1'");
                }
                if (newBytes == 0) {
                    value = (value << 8) | byte;
                } else {
                    m_heap[byteIndex++] = byte;
                }
            }
        }
        if (newBytes == 0) {
            m_inline = value;
        }
        return;
    }
    for (std::size_t word = 0; word < wordCount; ++word) {
        const char* digits = text.data() + word * (wordSize + 1);
        for (std::size_t i = 0; i < wordSize; ++i) {
            const char c = digits[i];
            if (c != '0' && c != '1') {
                clear();
                throw std::invalid_argument("machine code is not made of '0' and '1'");
            }
            value = (value << 1) | static_cast<std::uint64_t>(c - '0');
            // Every eighth bit writes one full byte to the buffer. An inline code never writes, so
            // `value` keeps all its bits.
            if (newBytes > 0 && ++bit % 8 == 0) {
                m_heap[bit / 8 - 1] = static_cast<unsigned char>(value);
                value = 0;
            }
        }
    }
    if (newBytes == 0) {
        m_inline = value;
    } else if (bit % 8 != 0) {
        // The last partial byte is shifted so that its first bit becomes bit 7. With 70 bits, 6
        // bits remain and move up by 2.
        m_heap[bit / 8] = static_cast<unsigned char>(value << (8 - bit % 8));
    }
}

// `index` must be below m_bits. When inline, bit 0 is the highest of the m_bits low bits of the
// number.
bool PackedMachineCode::bitAt(std::size_t index) const {
    if (isInline()) {
        return (m_inline >> (m_bits - 1 - index)) & 1U;
    }
    return (m_heap[index / 8] >> (7 - index % 8)) & 1U;
}

// Example: for "0101#1100", word 1 has first 4, a shift of 8 - 4 - 4 = 0 and a mask of 0xF, which
// gives 12.
std::uint64_t PackedMachineCode::wordValue(std::size_t word) const {
    const std::size_t first = word * m_wordSize;
    if (isInline()) {
        const std::uint64_t value = m_inline >> (m_bits - first - m_wordSize);
        // At 64 bits the mask is skipped, because shifting 1 by 64 is not defined.
        return m_wordSize == 64 ? value : value & ((std::uint64_t{1} << m_wordSize) - 1);
    }
    std::uint64_t value = 0;
    if (first % 8 == 0 && m_wordSize % 8 == 0) {
        for (std::size_t byte = first / 8; byte < (first + m_wordSize) / 8; ++byte) {
            value = (value << 8) | m_heap[byte];
        }
        return value;
    }
    for (std::size_t i = first; i < first + m_wordSize; ++i) {
        value = (value << 1) | static_cast<std::uint64_t>(bitAt(i));
    }
    return value;
}

void PackedMachineCode::appendWordText(std::string& out, std::size_t word) const {
    const std::size_t first = word * m_wordSize;
    for (std::size_t i = first; i < first + m_wordSize; ++i) {
        out += bitAt(i) ? '1' : '0';
    }
}

std::string PackedMachineCode::wordText(std::size_t word) const {
    std::string result;
    result.reserve(m_wordSize);
    appendWordText(result, word);
    return result;
}

// The words are joined with '#', which rebuilds the shape that assign accepts; size() is exactly
// the length reserved.
std::string PackedMachineCode::text() const {
    std::string result;
    result.reserve(size());
    for (std::size_t word = 0; word < wordCount(); ++word) {
        if (word > 0) {
            result += '#';
        }
        appendWordText(result, word);
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, const PackedMachineCode& code) {
    return out << code.text();
}

}  // namespace valtoris
