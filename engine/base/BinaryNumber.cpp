#include "base/BinaryNumber.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace valtoris {

// Length rules chosen here where the language leaves them open:
// - `+ - * / %` and unary `-` give a result of the longer operand's length, or the shortest
//   length that holds the exact value when that is longer. For `+ -` this is exactly "one bit
//   longer only on overflow"; for `*` it keeps repeated multiplication from doubling lengths.
//   A zero divisor gives zero of that length.
// - Leading zeros in literal text do not count: the magnitude's minimal digits are used.
// Multiplication, division and decimal conversion work on the magnitude as 32-bit limbs.

namespace {

using Limbs = std::vector<uint32_t>;  // unsigned magnitude, least significant limb first

constexpr uint64_t kLimbBase = uint64_t{1} << 32;

void normalize(Limbs& a) {
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

// The bit string read as an unsigned number.
Limbs unsignedLimbs(const std::string& bits) {
    const size_t len = bits.size();
    Limbs limbs((len + 31) / 32, 0);
    for (size_t k = 0; k < len; ++k) {
        if (bits[len - 1 - k] == '1')
            limbs[k / 32] |= uint32_t{1} << (k % 32);
    }
    normalize(limbs);
    return limbs;
}

// Two's-complement negation within the string's own length (modulo 2 to the length).
std::string negatedSameLength(std::string bits) {
    const size_t lastOne = bits.find_last_of('1');
    if (lastOne == std::string::npos)
        return bits;
    for (size_t i = 0; i < lastOne; ++i)
        bits[i] = bits[i] == '1' ? '0' : '1';
    return bits;
}

Limbs magnitudeOf(const std::string& bits) {
    return unsignedLimbs(bits[0] == '1' ? negatedSameLength(bits) : bits);
}

// Minimal binary digits of a magnitude ("0" for zero).
std::string binaryDigits(const Limbs& mag) {
    if (mag.empty())
        return "0";
    std::string digits;
    uint32_t top = mag.back();
    int topBit = 31;
    while (((top >> topBit) & 1u) == 0)
        --topBit;
    for (int b = topBit; b >= 0; --b)
        digits += ((top >> b) & 1u) ? '1' : '0';
    for (size_t i = mag.size() - 1; i-- > 0;) {
        for (int b = 31; b >= 0; --b)
            digits += ((mag[i] >> b) & 1u) ? '1' : '0';
    }
    return digits;
}

// The literal form: magnitude digits behind a '0' sign bit, negated for a minus.
std::string literalBits(const Limbs& mag, bool negative) {
    std::string bits = "0" + binaryDigits(mag);
    return negative ? negatedSameLength(std::move(bits)) : bits;
}

// Drops redundant leading sign bits, but never below `minLength` bits, and sign-extends up to
// `minLength` when shorter.
std::string shortestAtLeast(std::string bits, size_t minLength) {
    if (bits.size() < minLength)
        return std::string(minLength - bits.size(), bits[0]) + bits;
    size_t drop = 0;
    while (bits.size() - drop > minLength && bits[drop] == bits[drop + 1])
        ++drop;
    return bits.substr(drop);
}

std::string extended(const std::string& bits, size_t len) {
    if (bits.size() >= len)
        return bits;
    return std::string(len - bits.size(), bits[0]) + bits;
}

// Bit strings of equal length added modulo 2 to the length, with a carry into bit 0.
std::string addSameLength(const std::string& a, const std::string& b, int carry) {
    std::string sum(a.size(), '0');
    for (size_t i = a.size(); i-- > 0;) {
        const int s = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + (s & 1));
        carry = s >> 1;
    }
    return sum;
}

std::string inverted(std::string bits) {
    for (char& c : bits)
        c = c == '1' ? '0' : '1';
    return bits;
}

int compareMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Limbs multiplyMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.empty() || b.empty())
        return {};
    Limbs product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const uint64_t t = uint64_t{a[i]} * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        product[i + b.size()] = static_cast<uint32_t>(carry);
    }
    normalize(product);
    return product;
}

void multiplyAdd(Limbs& a, uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : a) {
        const uint64_t t = uint64_t{limb} * factor + carry;
        limb = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0)
        a.push_back(static_cast<uint32_t>(carry));
}

// Divides `a` in place by a non-zero single limb and returns the remainder.
uint32_t divideBySmall(Limbs& a, uint32_t divisor) {
    uint64_t rest = 0;
    for (size_t i = a.size(); i-- > 0;) {
        const uint64_t cur = (rest << 32) | a[i];
        a[i] = static_cast<uint32_t>(cur / divisor);
        rest = cur % divisor;
    }
    normalize(a);
    return static_cast<uint32_t>(rest);
}

// Long division of magnitudes (Knuth's algorithm D); `v` must be non-zero.
void divideMagnitudes(const Limbs& u, const Limbs& v, Limbs& quotient, Limbs& remainder) {
    if (compareMagnitudes(u, v) < 0) {
        quotient.clear();
        remainder = u;
        return;
    }
    if (v.size() == 1) {
        quotient = u;
        const uint32_t rest = divideBySmall(quotient, v[0]);
        remainder = rest == 0 ? Limbs{} : Limbs{rest};
        return;
    }
    const size_t n = v.size();
    const size_t m = u.size();
    // Shift so that the divisor's top limb has its high bit set; quotient digit estimates are
    // then off by at most two.
    int shift = 0;
    while (((v[n - 1] << shift) & 0x80000000u) == 0)
        ++shift;
    auto shiftedLimb = [shift](const Limbs& x, size_t i) -> uint32_t {
        const uint32_t low = i < x.size() ? x[i] << shift : 0;
        const uint32_t carried =
            (shift != 0 && i > 0 && i - 1 < x.size()) ? x[i - 1] >> (32 - shift) : 0;
        return low | carried;
    };
    Limbs vn(n), un(m + 1);
    for (size_t i = 0; i < n; ++i)
        vn[i] = shiftedLimb(v, i);
    for (size_t i = 0; i <= m; ++i)
        un[i] = shiftedLimb(u, i);

    quotient.assign(m - n + 1, 0);
    for (size_t j = m - n + 1; j-- > 0;) {
        const uint64_t numerator = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
        uint64_t qhat = numerator / vn[n - 1];
        uint64_t rhat = numerator % vn[n - 1];
        while (qhat >= kLimbBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= kLimbBase)
                break;
        }
        int64_t borrow = 0;
        uint64_t carry = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t p = qhat * vn[i] + carry;
            carry = p >> 32;
            const int64_t t = int64_t{un[i + j]} - static_cast<int64_t>(p & 0xFFFFFFFFu) - borrow;
            un[i + j] = static_cast<uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
        const int64_t top = int64_t{un[j + n]} - static_cast<int64_t>(carry) - borrow;
        un[j + n] = static_cast<uint32_t>(top);
        if (top < 0) {
            // The estimate was one too large: add the divisor back.
            --qhat;
            uint64_t addCarry = 0;
            for (size_t i = 0; i < n; ++i) {
                const uint64_t s = uint64_t{un[i + j]} + vn[i] + addCarry;
                un[i + j] = static_cast<uint32_t>(s);
                addCarry = s >> 32;
            }
            un[j + n] = static_cast<uint32_t>(un[j + n] + addCarry);
        }
        quotient[j] = static_cast<uint32_t>(qhat);
    }
    remainder.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t high = shift != 0 ? un[i + 1] << (32 - shift) : 0;
        remainder[i] = (un[i] >> shift) | high;
    }
    normalize(quotient);
    normalize(remainder);
}

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// Arithmetic on two small values is done in int64_t whenever the exact result fits it (the
// checked builtins tell); the result is then the same bit string the general string
// arithmetic gives. Only a quotient of the lowest int64_t by -1 does not fit.
bool quotientFits(int64_t dividend, int64_t divisor) {
    return !(dividend == INT64_MIN && divisor == -1);
}

// The bit string (at most 64 bits) read as a signed number.
int64_t smallValue(const std::string& bits) {
    uint64_t u = bits[0] == '1' ? ~uint64_t{0} : 0;
    for (const char c : bits)
        u = (u << 1) | (c == '1' ? 1u : 0u);
    return static_cast<int64_t>(u);
}

// v in exactly `len` bits; `len` must be at least minimalLength(v).
std::string bitsOf(int64_t v, size_t len) {
    std::string bits(len, v < 0 ? '1' : '0');
    const uint64_t u = static_cast<uint64_t>(v);
    const size_t low = std::min<size_t>(len, 64);
    for (size_t k = 0; k < low; ++k)
        bits[len - 1 - k] = ((u >> k) & 1u) ? '1' : '0';
    return bits;
}

ShiftCountError rightShiftRefusal() {
    return ShiftCountError{"Shift count must not be negative!"};
}

}  // namespace

const std::string* BinaryNumber::copyOfWide(const BinaryNumber& other) {
    return new std::string(*other.m_wide);
}

BinaryNumber& BinaryNumber::assignWide(const BinaryNumber& other) {
    if (this != &other) {
        // The copy is made first, so that a failed allocation leaves this number as it was.
        const std::string* copy = other.isSmall() ? nullptr : copyOfWide(other);
        release();
        m_length = other.m_length;
        if (copy) {
            m_wide = copy;
        } else {
            m_small = other.m_small;
        }
    }
    return *this;
}

BinaryNumber::BinaryNumber(std::string bits) : m_length(bits.size()) {
    if (isSmall())
        m_small = smallValue(bits);
    else
        m_wide = new std::string(std::move(bits));
}

std::string BinaryNumber::bits() const {
    return isSmall() ? bitsOf(m_small, m_length) : wide();
}

BinaryNumber BinaryNumber::fromBits(std::string_view bits) {
    // Machine code read as a number is short: checked and read in one go.
    if (!bits.empty() && bits.size() <= kSmallBits) {
        uint64_t u = bits[0] == '1' ? ~uint64_t{0} : 0;
        // Any character but '0' and '1' sets a bit above the lowest in `invalid`.
        unsigned invalid = 0;
        for (const char c : bits) {
            const auto digit = static_cast<unsigned char>(c - '0');
            invalid |= digit;
            u = (u << 1) | (digit & 1u);
        }
        if (invalid <= 1)
            return BinaryNumber(static_cast<int64_t>(u), bits.size());
    }
    if (bits.empty() || bits.find_first_not_of("01") != std::string_view::npos) {
        throw std::invalid_argument("BinaryNumber::fromBits: not a bit string: \"" +
                                    std::string(bits) + "\"");
    }
    return BinaryNumber(std::string(bits));
}

BinaryNumber BinaryNumber::fromMachineInteger(int64_t value, size_t length) {
    if (length == 0 || length > kSmallBits) {
        throw std::invalid_argument("BinaryNumber::fromMachineInteger: length " +
                                    std::to_string(length));
    }
    return BinaryNumber(value, length);
}

BinaryNumber BinaryNumber::fromInt(int64_t v) {
    return BinaryNumber(v, std::max<size_t>(2, minimalLength(v)));
}

BinaryNumber BinaryNumber::fromUint64(uint64_t v) {
    if (v <= static_cast<uint64_t>(INT64_MAX))
        return fromInt(static_cast<int64_t>(v));
    std::string bits(65, '0');
    for (int k = 0; k < 64; ++k) {
        if ((v >> k) & 1u)
            bits[64 - k] = '1';
    }
    return BinaryNumber(std::move(bits));
}

BinaryNumber BinaryNumber::fromText(std::string_view digits, int base, bool negative) {
    if (base != 2 && base != 8 && base != 10 && base != 16) {
        throw std::invalid_argument("BinaryNumber::fromText: unsupported base " +
                                    std::to_string(base));
    }
    auto check = [base](char c) {
        const int d = digitValue(c);
        if (d >= base) {
            throw std::invalid_argument("BinaryNumber::fromText: invalid digit '" +
                                        std::string(1, c) + "' for base " + std::to_string(base));
        }
        return d;
    };
    // Most literals are short: their magnitude is gathered in a machine word, with the same
    // result as the general path (a '0' sign bit before the magnitude's digits).
    constexpr uint64_t kSmallLimit = uint64_t{1} << 58;  // times 16 stays below 2^62
    uint64_t small = 0;
    bool fits = true;
    for (const char c : digits) {
        const int d = check(c);
        if (small >= kSmallLimit) {
            fits = false;
            break;
        }
        small = small * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (fits) {
        if (small == 0) {
            return BinaryNumber(0, 2);
        }
        const auto magnitude = static_cast<int64_t>(small);
        return BinaryNumber(negative ? -magnitude : magnitude, minimalLength(magnitude));
    }
    Limbs mag;
    for (const char c : digits) {
        multiplyAdd(mag, static_cast<uint32_t>(base), static_cast<uint32_t>(check(c)));
    }
    normalize(mag);
    return BinaryNumber(literalBits(mag, negative));
}

bool BinaryNumber::wideIsZero() const {
    return wide().find('1') == std::string::npos;
}

size_t BinaryNumber::wideSignificantBits() const {
    const std::string& bits = wide();
    const size_t first = bits.find_first_not_of(bits[0]);
    return first == std::string::npos ? 1 : bits.size() - first + 1;
}

bool BinaryNumber::bitAt(size_t index) const {
    if (index >= m_length)
        return isNegative();
    if (isSmall())
        return ((static_cast<uint64_t>(m_small) >> index) & 1u) != 0;
    return wide()[m_length - 1 - index] == '1';
}

void BinaryNumber::appendBits(std::string& out, size_t width) const {
    if (isSmall() && width <= 64) {
        // Bits at or above the length read as the sign, as the machine integer holds them.
        char digits[64];
        auto u = static_cast<uint64_t>(m_small);
        size_t k = width;
        // Whole bytes at once (emitted fields are mostly bytes): the product moves bit 7 - j
        // of the byte to the low bit of byte j, and adding '0' to each byte makes the text.
        for (; k >= 8; k -= 8, u >>= 8) {
            const uint64_t spread =
                (((u & 0xFFu) * uint64_t{0x8040201008040201}) >> 7) & uint64_t{0x0101010101010101};
            uint64_t characters = spread + uint64_t{0x3030303030303030};
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            characters = __builtin_bswap64(characters);
#endif
            std::memcpy(digits + k - 8, &characters, sizeof characters);
        }
        for (; k-- > 0; u >>= 1)
            digits[k] = static_cast<char>('0' + (u & 1u));
        out.append(digits, width);
        return;
    }
    const size_t start = out.size();
    out.resize(start + width, isNegative() ? '1' : '0');
    char* const last = &out[start + width - 1];
    const size_t low = std::min(width, m_length);
    for (size_t k = 0; k < low; ++k)
        last[-static_cast<ptrdiff_t>(k)] = bitAt(k) ? '1' : '0';
}

int32_t BinaryNumber::wideToInt32() const {
    // More than 64 bits hold a value beyond int32_t unless they are redundant sign bits.
    const std::string bits = shortestAtLeast(wide(), 1);
    if (bits.size() > 32)
        return INT32_MIN;
    return static_cast<int32_t>(smallValue(bits));
}

std::string BinaryNumber::toDecimal() const {
    if (isSmall())
        return std::to_string(m_small);
    Limbs mag = magnitudeOf(wide());
    if (mag.empty())
        return "0";
    std::vector<uint32_t> chunks;  // base 10^9, least significant first
    while (!mag.empty())
        chunks.push_back(divideBySmall(mag, 1000000000u));
    std::string text = isNegative() ? "-" : "";
    text += std::to_string(chunks.back());
    for (size_t i = chunks.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(chunks[i]);
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}

std::string BinaryNumber::toBase(int base, int bitWidth) const {
    std::string text;
    appendBase(text, base, bitWidth);
    return text;
}

void BinaryNumber::appendBase(std::string& out, int base, int bitWidth) const {
    int bitsPerDigit = 0;
    switch (base) {
        case 2:
            bitsPerDigit = 1;
            break;
        case 8:
            bitsPerDigit = 3;
            break;
        case 16:
            bitsPerDigit = 4;
            break;
        default:
            throw std::invalid_argument("BinaryNumber::toBase: unsupported base " +
                                        std::to_string(base));
    }
    const size_t group = static_cast<size_t>(bitsPerDigit);
    const size_t wanted = bitWidth > 0 ? (static_cast<size_t>(bitWidth) + group - 1) / group : 0;
    static const char kDigits[] = "0123456789ABCDEF";
    if (isSmall()) {
        // Every listing address comes here: digit by digit from the machine integer, lowest
        // first into the end of a buffer, without spelling out the bits.
        uint64_t u = static_cast<uint64_t>(m_small);
        if (m_length < 64)
            u &= (uint64_t{1} << m_length) - 1;
        char digits[64];
        char* const end = digits + sizeof digits;
        char* first = end;
        do {
            *--first = kDigits[u & static_cast<uint64_t>(base - 1)];
            u >>= group;
        } while (u != 0);
        const auto count = static_cast<size_t>(end - first);
        if (count < wanted)
            out.append(wanted - count, '0');
        out.append(first, end);
        return;
    }
    const std::string& own = wide();
    const size_t padded = (own.size() + group - 1) / group * group;
    const size_t padding = padded - own.size();
    auto bitOf = [&](size_t i) { return i < padding ? 0 : own[i - padding] - '0'; };
    std::string text;
    for (size_t i = 0; i < padded; i += group) {
        int d = 0;
        for (size_t k = 0; k < group; ++k)
            d = d * 2 + bitOf(i + k);
        if (!text.empty() || d != 0)
            text += kDigits[d];
    }
    if (text.empty())
        text = "0";
    if (text.size() < wanted)
        out.append(wanted - text.size(), '0');
    out += text;
}

BinaryNumber BinaryNumber::signExtended(size_t len) const {
    if (len <= m_length)
        return *this;
    if (len <= kSmallBits)
        return BinaryNumber(m_small, len);
    return BinaryNumber(extended(bits(), len));
}

BinaryNumber BinaryNumber::trimmed() const {
    if (isSmall())
        return BinaryNumber(m_small, std::max<size_t>(2, minimalLength(m_small)));
    return BinaryNumber(shortestAtLeast(wide(), 2));
}

BinaryNumber BinaryNumber::resized(size_t width) const {
    if (width == 0)
        throw std::invalid_argument("BinaryNumber::resized: width 0");
    if (width >= m_length)
        return signExtended(width);
    if (isSmall()) {
        // The lowest `width` bits, read with their own top bit as the sign.
        const unsigned drop = static_cast<unsigned>(64 - width);
        const uint64_t low = static_cast<uint64_t>(m_small) << drop;
        return BinaryNumber(static_cast<int64_t>(low) >> drop, width);
    }
    return BinaryNumber(wide().substr(m_length - width));
}

BinaryNumber BinaryNumber::logicalOr(const BinaryNumber& a, const BinaryNumber& b) {
    return truth(!a.isZero() || !b.isZero());
}

BinaryNumber BinaryNumber::logicalXor(const BinaryNumber& a, const BinaryNumber& b) {
    return truth(a.isZero() != b.isZero());
}

BinaryNumber BinaryNumber::logicalAnd(const BinaryNumber& a, const BinaryNumber& b) {
    return truth(!a.isZero() && !b.isZero());
}

BinaryNumber BinaryNumber::logicalNot() const {
    return truth(isZero());
}

namespace {

template <typename Combine>
std::string bitwise(const std::string& a, const std::string& b, Combine combine) {
    const size_t len = std::max(a.size(), b.size());
    const std::string x = extended(a, len);
    const std::string y = extended(b, len);
    std::string out(len, '0');
    for (size_t i = 0; i < len; ++i)
        out[i] = combine(x[i] == '1', y[i] == '1') ? '1' : '0';
    return out;
}

}  // namespace

BinaryNumber BinaryNumber::wideBitwise(const BinaryNumber& a, const BinaryNumber& b, char op) {
    switch (op) {
        case '|':
            return BinaryNumber(bitwise(a.bits(), b.bits(), [](bool x, bool y) { return x || y; }));
        case '^':
            return BinaryNumber(bitwise(a.bits(), b.bits(), [](bool x, bool y) { return x != y; }));
        default:
            return BinaryNumber(bitwise(a.bits(), b.bits(), [](bool x, bool y) { return x && y; }));
    }
}

BinaryNumber BinaryNumber::wideInverted() const {
    return BinaryNumber(inverted(wide()));
}

int BinaryNumber::wideCompare(const BinaryNumber& a, const BinaryNumber& b) {
    if (a.isNegative() != b.isNegative())
        return a.isNegative() ? -1 : 1;
    // Same sign: two's-complement order of equal-length strings is their text order.
    const size_t len = std::max(a.length(), b.length());
    const int c = extended(a.bits(), len).compare(extended(b.bits(), len));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

BinaryNumber BinaryNumber::wideSum(const BinaryNumber& a, const BinaryNumber& b, size_t len) {
    const std::string sum =
        addSameLength(extended(a.bits(), len + 1), extended(b.bits(), len + 1), 0);
    return BinaryNumber(shortestAtLeast(sum, len));
}

BinaryNumber BinaryNumber::wideDifference(const BinaryNumber& a, const BinaryNumber& b,
                                          size_t len) {
    const std::string difference =
        addSameLength(extended(a.bits(), len + 1), inverted(extended(b.bits(), len + 1)), 1);
    return BinaryNumber(shortestAtLeast(difference, len));
}

BinaryNumber BinaryNumber::operator-() const {
    int64_t negated = 0;
    if (isSmall() && !__builtin_sub_overflow(int64_t{0}, m_small, &negated))
        return BinaryNumber(negated, std::max(length(), minimalLength(negated)));
    const std::string wide = extended(bits(), length() + 1);
    return BinaryNumber(shortestAtLeast(negatedSameLength(wide), length()));
}

BinaryNumber operator*(const BinaryNumber& a, const BinaryNumber& b) {
    const size_t len = std::max(a.length(), b.length());
    int64_t small = 0;
    if (len <= BinaryNumber::kSmallBits && !__builtin_mul_overflow(a.m_small, b.m_small, &small))
        return BinaryNumber(small, BinaryNumber::atLeast(len, small));
    const Limbs product = multiplyMagnitudes(magnitudeOf(a.bits()), magnitudeOf(b.bits()));
    const bool negative = a.isNegative() != b.isNegative();
    return BinaryNumber(shortestAtLeast(literalBits(product, negative), len));
}

BinaryNumber operator/(const BinaryNumber& a, const BinaryNumber& b) {
    const size_t len = std::max(a.length(), b.length());
    if (b.isZero())
        return BinaryNumber(std::string(len, '0'));
    if (len <= BinaryNumber::kSmallBits && quotientFits(a.m_small, b.m_small)) {
        const int64_t quotient = a.m_small / b.m_small;
        return BinaryNumber(quotient, BinaryNumber::atLeast(len, quotient));
    }
    Limbs quotient, remainder;
    divideMagnitudes(magnitudeOf(a.bits()), magnitudeOf(b.bits()), quotient, remainder);
    const bool negative = a.isNegative() != b.isNegative();
    return BinaryNumber(shortestAtLeast(literalBits(quotient, negative), len));
}

BinaryNumber operator%(const BinaryNumber& a, const BinaryNumber& b) {
    const size_t len = std::max(a.length(), b.length());
    if (b.isZero())
        return BinaryNumber(std::string(len, '0'));
    if (len <= BinaryNumber::kSmallBits && quotientFits(a.m_small, b.m_small)) {
        const int64_t rest = a.m_small % b.m_small;
        return BinaryNumber(rest, BinaryNumber::atLeast(len, rest));
    }
    Limbs quotient, remainder;
    divideMagnitudes(magnitudeOf(a.bits()), magnitudeOf(b.bits()), quotient, remainder);
    return BinaryNumber(shortestAtLeast(literalBits(remainder, a.isNegative()), len));
}

BinaryNumber BinaryNumber::wideShiftLeft(int32_t n) const {
    if (n < 0 || n > kMaxLeftShift) {
        throw ShiftCountError{"Shift count must be between 0 and " + std::to_string(kMaxLeftShift) +
                              "!"};
    }
    const size_t count = static_cast<size_t>(n);
    if (m_length + count <= kSmallBits) {
        const uint64_t shifted =
            count == 0 ? static_cast<uint64_t>(m_small) : static_cast<uint64_t>(m_small) << count;
        return BinaryNumber(static_cast<int64_t>(shifted), m_length + count);
    }
    return BinaryNumber(bits() + std::string(count, '0'));
}

BinaryNumber BinaryNumber::wideShiftRightArithmetic(int32_t n) const {
    if (n < 0)
        throw rightShiftRefusal();
    if (n == 0)
        return *this;
    const size_t count = static_cast<size_t>(n);
    if (count + 1 >= length())
        return BinaryNumber(isNegative() ? -1 : 0, 2);
    if (isSmall())
        return BinaryNumber(m_small >> count, m_length - count);
    return BinaryNumber(wide().substr(0, length() - count));
}

BinaryNumber BinaryNumber::shiftRightLogical(int32_t n) const {
    if (n < 0)
        throw rightShiftRefusal();
    if (n == 0)
        return *this;
    const size_t count = static_cast<size_t>(n);
    if (count >= length())
        return BinaryNumber();
    if (isSmall()) {
        // The remaining high bits read as unsigned; a '0' goes in front when the top bit is 1
        // or only one bit is left, so the result is never negative and never one bit long.
        const uint64_t pattern =
            m_length == 64 ? static_cast<uint64_t>(m_small)
                           : static_cast<uint64_t>(m_small) & ((uint64_t{1} << m_length) - 1);
        const size_t rest = m_length - count;
        const bool widened = isNegative() || rest == 1;
        return BinaryNumber(static_cast<int64_t>(pattern >> count), rest + (widened ? 1 : 0));
    }
    std::string rest = wide().substr(0, length() - count);
    if (isNegative() || rest.size() == 1)
        rest.insert(0, 1, '0');
    return BinaryNumber(std::move(rest));
}

}  // namespace valtoris
