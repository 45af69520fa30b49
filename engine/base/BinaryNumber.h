#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace valtoris {

// VESK's only numeric type: an integer of unbounded size held as a two's-complement bit
// string, most significant (sign) bit first. The bit length is part of the value and is
// observable (>>> and emitted bit widths depend on it), so operations define the length of
// their result and never normalise it silently.
class BinaryNumber {
public:
    // Largest count `<<` accepts: a bigger (or negative) count is refused so that a value cannot
    // grow without bound.
    static constexpr int32_t kMaxLeftShift = 65536;

    // Zero, as the two bits "00".
    BinaryNumber() = default;
    // Copies and moves are inline: VESK code makes them at every step.
    BinaryNumber(const BinaryNumber& other) : m_length(other.m_length) {
        if (other.isSmall()) {
            m_small = other.m_small;
        } else {
            m_wide = copyOfWide(other);
        }
    }
    BinaryNumber& operator=(const BinaryNumber& other) {
        if (isSmall() && other.isSmall()) {
            m_small = other.m_small;
            m_length = other.m_length;
            return *this;
        }
        return assignWide(other);
    }
    // A moved-from number is zero.
    BinaryNumber(BinaryNumber&& other) noexcept : m_length(other.m_length) { takeValueOf(other); }
    BinaryNumber& operator=(BinaryNumber&& other) noexcept {
        if (this != &other) {
            release();
            m_length = other.m_length;
            takeValueOf(other);
        }
        return *this;
    }
    ~BinaryNumber() { release(); }

    // Takes a non-empty string of '0' and '1' as it stands (sign bit first). A view, so that
    // bits read in place (machine code of a replacement) are not copied first.
    static BinaryNumber fromBits(std::string_view bits);
    // The shortest two's-complement form of v (at least two bits, like the literal forms).
    static BinaryNumber fromInt(int64_t v);
    // The shortest form of v with a '0' sign bit (at least two bits).
    static BinaryNumber fromUint64(uint64_t v);
    // A literal written in the definition or the program: the magnitude's binary digits with a
    // '0' sign bit in front, negated when `negative`. Digits must be valid for the base
    // (2, 8, 10 or 16); an empty digit string is zero. Leading zeros in the text do not count
    // in the length: "0005" and "5" both give 0101.
    static BinaryNumber fromText(std::string_view digits, int base, bool negative = false);
    // 1 ("01") or 0 ("00").
    static BinaryNumber truth(bool value) { return BinaryNumber(value ? 1 : 0, 2); }

    // The bit string, sign bit first.
    std::string bits() const;
    size_t length() const { return m_length; }
    // The bits the number needs in two's complement (at least one): its length without
    // redundant leading sign bits.
    size_t significantBits() const {
        return isSmall() ? minimalLength(m_small) : wideSignificantBits();
    }
    bool isZero() const { return isSmall() ? m_small == 0 : wideIsZero(); }
    bool isNegative() const { return isSmall() ? m_small < 0 : wide()[0] == '1'; }
    // Bit `index`, counted from 0 at the least significant bit; at or beyond the length it is the
    // sign bit, as if the value were sign-extended.
    bool bitAt(size_t index) const;
    // Appends resized(width).bits() to `out` without making the number or the text in between:
    // the lowest `width` bits, sign-extended where the number is shorter.
    void appendBits(std::string& out, size_t width) const;

    // Every place that needs an ordinary integer goes through this: a value that does not fit
    // in 32 bits gives -2147483648.
    int32_t toInt32() const {
        if (isSmall())
            return m_small < INT32_MIN || m_small > INT32_MAX ? INT32_MIN
                                                              : static_cast<int32_t>(m_small);
        return wideToInt32();
    }
    std::string toDecimal() const;
    // Base 2, 8 or 16, upper-case digits, left-padded with '0' to the digits `bitWidth` bits
    // need. The value is read as unsigned bits of its current length.
    std::string toBase(int base, int bitWidth) const;
    // The same appended to `out`.
    void appendBase(std::string& out, int base, int bitWidth) const;

    // The same number with the sign bit repeated on the left up to `len` bits (never shorter).
    BinaryNumber signExtended(size_t len) const;
    // The same number without redundant leading sign bits (at least two bits kept).
    BinaryNumber trimmed() const;
    // Exactly `width` bits (width >= 1): sign-extended, or cut to the lowest `width` bits.
    BinaryNumber resized(size_t width) const;

    // Logical operators: 1 or 0.
    static BinaryNumber logicalOr(const BinaryNumber& a, const BinaryNumber& b);
    static BinaryNumber logicalXor(const BinaryNumber& a, const BinaryNumber& b);
    static BinaryNumber logicalAnd(const BinaryNumber& a, const BinaryNumber& b);
    BinaryNumber logicalNot() const;

    // Bitwise on the operands sign-extended to the longer length.
    // The operations on machine integers are inline: VESK code is made of them.
    friend BinaryNumber operator|(const BinaryNumber& a, const BinaryNumber& b) {
        const size_t len = a.m_length > b.m_length ? a.m_length : b.m_length;
        if (len <= kSmallBits)
            return BinaryNumber(a.m_small | b.m_small, len);
        return wideBitwise(a, b, '|');
    }
    friend BinaryNumber operator^(const BinaryNumber& a, const BinaryNumber& b) {
        const size_t len = a.m_length > b.m_length ? a.m_length : b.m_length;
        if (len <= kSmallBits)
            return BinaryNumber(a.m_small ^ b.m_small, len);
        return wideBitwise(a, b, '^');
    }
    friend BinaryNumber operator&(const BinaryNumber& a, const BinaryNumber& b) {
        const size_t len = a.m_length > b.m_length ? a.m_length : b.m_length;
        if (len <= kSmallBits)
            return BinaryNumber(a.m_small & b.m_small, len);
        return wideBitwise(a, b, '&');
    }
    BinaryNumber operator~() const {
        return isSmall() ? BinaryNumber(~m_small, m_length) : wideInverted();
    }

    // Signed comparison of the numbers, not of the bit strings.
    static int compare(const BinaryNumber& a, const BinaryNumber& b) {
        if (a.isSmall() && b.isSmall())
            return a.m_small < b.m_small ? -1 : (a.m_small > b.m_small ? 1 : 0);
        return wideCompare(a, b);
    }

    // Exact arithmetic. The result of + - * / % and of unary - has the longer operand's length,
    // or the shortest length that holds the value when that is more (for + and - at most one
    // bit more). Example: 0 - 8 is 11000, 8 - 16 is 111000.
    friend BinaryNumber operator+(const BinaryNumber& a, const BinaryNumber& b) {
        const size_t len = a.m_length > b.m_length ? a.m_length : b.m_length;
        int64_t sum = 0;
        if (len <= kSmallBits && !__builtin_add_overflow(a.m_small, b.m_small, &sum))
            return BinaryNumber(sum, atLeast(len, sum));
        return wideSum(a, b, len);
    }
    friend BinaryNumber operator-(const BinaryNumber& a, const BinaryNumber& b) {
        const size_t len = a.m_length > b.m_length ? a.m_length : b.m_length;
        int64_t difference = 0;
        if (len <= kSmallBits && !__builtin_sub_overflow(a.m_small, b.m_small, &difference))
            return BinaryNumber(difference, atLeast(len, difference));
        return wideDifference(a, b, len);
    }
    friend BinaryNumber operator*(const BinaryNumber& a, const BinaryNumber& b);
    // Truncating toward zero; a zero divisor gives 0.
    friend BinaryNumber operator/(const BinaryNumber& a, const BinaryNumber& b);
    // Sign follows the dividend; a zero divisor gives 0.
    friend BinaryNumber operator%(const BinaryNumber& a, const BinaryNumber& b);
    BinaryNumber operator-() const;

    // Shifts by a count already converted to int; a count of 0 returns the operand unchanged.
    // A negative count, or a `<<` count above kMaxLeftShift, throws ShiftCountError. `>>` gives
    // 00 or 11 once the count reaches length - 1; `>>>` gives 00 once it reaches the length.
    BinaryNumber shiftLeft(int32_t n) const {
        if (n >= 0 && m_length + static_cast<size_t>(n) <= kSmallBits)
            return BinaryNumber(static_cast<int64_t>(static_cast<uint64_t>(m_small) << n),
                                m_length + static_cast<size_t>(n));
        return wideShiftLeft(n);
    }
    BinaryNumber shiftRightArithmetic(int32_t n) const {
        if (n > 0 && isSmall()) {
            const auto count = static_cast<size_t>(n);
            if (count + 1 >= m_length)
                return BinaryNumber(m_small < 0 ? -1 : 0, 2);
            return BinaryNumber(m_small >> count, m_length - count);
        }
        return wideShiftRightArithmetic(n);
    }
    BinaryNumber shiftRightLogical(int32_t n) const;

    // The value and length of a number held as a machine integer (at most 64 bits), for
    // records that keep many numbers in less room; false for longer numbers.
    bool machineInteger(int64_t& value, size_t& length) const {
        if (!isSmall())
            return false;
        value = m_small;
        length = m_length;
        return true;
    }
    // The number that machineInteger gave. A length outside 1..64 is refused with
    // std::invalid_argument.
    static BinaryNumber fromMachineInteger(int64_t value, size_t length);

    // Exact bit-string equality (length included), for tests and tables.
    bool sameBits(const BinaryNumber& other) const {
        return m_length == other.m_length &&
               (isSmall() ? m_small == other.m_small : wide() == other.wide());
    }

private:
    // Values of at most this many bits are held as a machine integer, the rest as text: the
    // numbers of assembling (addresses, fields, offsets) then never allocate.
    static constexpr size_t kSmallBits = 64;

    explicit BinaryNumber(std::string bits);
    // The fewest two's-complement bits that hold v.
    static size_t minimalLength(int64_t v) {
        const uint64_t m = v < 0 ? ~static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        return m == 0 ? 1 : static_cast<size_t>(65 - __builtin_clzll(m));
    }
    // `len`, or the length v needs when that is more.
    static size_t atLeast(size_t len, int64_t v) {
        const size_t need = minimalLength(v);
        return need > len ? need : len;
    }
    // The paths for values longer than a machine integer (and for refusals).
    bool wideIsZero() const;
    size_t wideSignificantBits() const;
    int32_t wideToInt32() const;
    static BinaryNumber wideBitwise(const BinaryNumber& a, const BinaryNumber& b, char op);
    BinaryNumber wideInverted() const;
    static int wideCompare(const BinaryNumber& a, const BinaryNumber& b);
    static BinaryNumber wideSum(const BinaryNumber& a, const BinaryNumber& b, size_t len);
    static BinaryNumber wideDifference(const BinaryNumber& a, const BinaryNumber& b, size_t len);
    BinaryNumber wideShiftLeft(int32_t n) const;
    BinaryNumber wideShiftRightArithmetic(int32_t n) const;
    // `value` must lie in the range of `length` bits (length <= kSmallBits).
    BinaryNumber(int64_t value, size_t length) : m_small(value), m_length(length) {}
    bool isSmall() const { return m_length <= kSmallBits; }
    const std::string& wide() const { return *m_wide; }
    void release() {
        if (!isSmall()) {
            delete m_wide;
        }
    }
    // The value of `other`, whose length this number already has; `other` becomes zero.
    void takeValueOf(BinaryNumber& other) noexcept {
        if (isSmall()) {
            m_small = other.m_small;
        } else {
            m_wide = other.m_wide;
        }
        other.m_small = 0;
        other.m_length = 2;
    }
    static const std::string* copyOfWide(const BinaryNumber& other);
    BinaryNumber& assignWide(const BinaryNumber& other);

    // Two words: program lines and interpreter values carry many numbers, nearly all small.
    union {
        int64_t m_small = 0;        // the value, when isSmall()
        const std::string* m_wide;  // the bit string, owned, when not isSmall()
    };
    size_t m_length = 2;
};

// Raised for a shift count that would make a value grow without bound or is negative; the
// interpreter turns it into a runtime error of the VESK line.
struct ShiftCountError {
    std::string message;
};

}  // namespace valtoris
