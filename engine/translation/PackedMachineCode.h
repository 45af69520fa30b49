#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace valtoris {

// The machine code a line keeps from its translation until the listing. It goes in and out
// as text, '0' and '1' with '#' between memory words, but is kept as bits: a code of up to 64
// bits (every instruction of the usual processors) inside the object, a longer one in a buffer
// of its exact size. A big program keeps one per line, so the record stays small.
class PackedMachineCode {
public:
    PackedMachineCode() = default;
    explicit PackedMachineCode(std::string_view text) { assign(text); }
    PackedMachineCode(const PackedMachineCode& other);
    PackedMachineCode& operator=(const PackedMachineCode& other);
    PackedMachineCode(PackedMachineCode&& other) noexcept;
    PackedMachineCode& operator=(PackedMachineCode&& other) noexcept;
    ~PackedMachineCode() { release(); }

    // `text` is empty, or words of one size made of '0' and '1', one '#' between two words
    // (what the assembly passes store once the word widths are checked); anything else throws
    // std::invalid_argument.
    void assign(std::string_view text);
    PackedMachineCode& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    void clear();

    bool empty() const { return m_bits == 0; }
    // The length of the text: the bits and the marks between the words.
    std::size_t size() const { return empty() ? 0 : m_bits + wordCount() - 1; }
    std::string text() const;

    std::size_t wordCount() const { return empty() ? 0 : m_bits / m_wordSize; }
    std::size_t wordSize() const { return m_wordSize; }
    // Bit `index` of the code, counted from the left of the text without the marks.
    bool bitAt(std::size_t index) const;
    // Word `word` (the leftmost is 0) as a number; only for words of at most 64 bits.
    std::uint64_t wordValue(std::size_t word) const;
    // Word `word` as '0' and '1'.
    std::string wordText(std::size_t word) const;

    friend bool operator==(const PackedMachineCode& code, std::string_view text) {
        return code.text() == text;
    }
    friend bool operator!=(const PackedMachineCode& code, std::string_view text) {
        return !(code == text);
    }
    friend std::ostream& operator<<(std::ostream& out, const PackedMachineCode& code);

private:
    static constexpr std::size_t kInlineBits = 64;

    bool isInline() const { return m_bits <= kInlineBits; }
    std::size_t heapBytes() const { return isInline() ? 0 : (m_bits + 7) / 8; }
    void release();
    void appendWordText(std::string& out, std::size_t word) const;

    // Inline: the bits as one number, the leftmost bit of the text the highest. In the heap
    // buffer: eight bits to a byte, the leftmost bit of the text the highest of the first byte.
    union {
        std::uint64_t m_inline = 0;
        unsigned char* m_heap;
    };
    std::uint32_t m_bits = 0;
    std::uint32_t m_wordSize = 0;
};

}  // namespace valtoris
