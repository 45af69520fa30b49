/*
 * Checks BinaryNumber, a two's-complement integer whose bit-string length is part of its value,
 * against int64 arithmetic, hand-written tables and reference decimal results. Small helpers build
 * operands from literals, decimal text or raw bits. They also read a result back through its bits
 * without using toDecimal, and map operator text onto the class's operations so one table can
 * drive every operator. The tests cover parsing in several bases, the length rule of each
 * operator, conversions to int32, decimal and padded digit strings, and shift-count limits.
 * Randomized cross-checks use fixed seeds so that any failure repeats.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"

using namespace valtoris;

namespace {

// A constant as the definition writes it: decimal digits of the magnitude, minus when negative.
BinaryNumber lit(int64_t v) {
    // Negating in unsigned arithmetic avoids the overflow of -INT64_MIN: v = -8 yields 2^64 -
    // (2^64 - 8) = 8, and INT64_MIN yields 2^63. The literal then gets one sign bit above the
    // magnitude's digits, so lit(5) is 0101 and lit(-8) is 11000, one bit longer than fromInt(-8).
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return BinaryNumber::fromText(std::to_string(magnitude), 10, v < 0);
}

// The text is taken as the exact bits, most significant first, with the first character as the
// sign bit. So bits("1") is -1 in one bit, and bits("00000011") keeps all eight bits.
BinaryNumber bits(const std::string& text) {
    return BinaryNumber::fromBits(text);
}

// The value read straight from the bits, independent of toDecimal.
int64_t valueOf(const BinaryNumber& n) {
    // Trimming drops redundant sign bits first, so an operand sign-extended far past 64 bits can
    // still be read here when its value fits.
    const std::string b = n.trimmed().bits();
    EXPECT_LE(b.size(), 64u) << "value too long for int64: " << n.bits();
    // Starting from all ones when the sign bit is set makes the shifted-in bits sign-extend: 100
    // becomes ...11111100, which is -4. Starting from zero gives the plain positive value.
    uint64_t u = b[0] == '1' ? ~uint64_t{0} : 0;
    for (const char c : b)
        u = (u << 1) | (c == '1' ? 1u : 0u);
    return static_cast<int64_t>(u);
}

// Shortest two's-complement length of v (at least one bit).
size_t minimalLength(int64_t v) {
    // Grows len until v lies in [-2^(len-1), 2^(len-1) - 1], stopping at 64. For v = 8 the upper
    // ends for 1 to 4 bits are 0, 1, 3 and 7, so the answer is 5; for 0 and for -1 it is 1.
    size_t len = 1;
    while (len < 64 && (v < -(int64_t{1} << (len - 1)) || v > (int64_t{1} << (len - 1)) - 1)) {
        ++len;
    }
    return len;
}

// Maps operator text from the tables onto BinaryNumber calls, so each row can name its operator as
// a string. Comparisons go through compare and become 01 or 00 via truth, and prefix operators use
// only a.
BinaryNumber apply(const std::string& op, const BinaryNumber& a, const BinaryNumber& b) {
    if (op == "||")
        return BinaryNumber::logicalOr(a, b);
    if (op == "^^")
        return BinaryNumber::logicalXor(a, b);
    if (op == "&&")
        return BinaryNumber::logicalAnd(a, b);
    if (op == "|")
        return a | b;
    if (op == "^")
        return a ^ b;
    if (op == "&")
        return a & b;
    if (op == "==")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) == 0);
    if (op == "!=")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) != 0);
    if (op == "<")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) < 0);
    if (op == "<=")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) <= 0);
    if (op == ">")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) > 0);
    if (op == ">=")
        return BinaryNumber::truth(BinaryNumber::compare(a, b) >= 0);
    // Shift counts come from b through toInt32, so a count too large for 32 bits reaches the shift
    // as INT32_MIN.
    if (op == "<<")
        return a.shiftLeft(b.toInt32());
    if (op == ">>")
        return a.shiftRightArithmetic(b.toInt32());
    if (op == ">>>")
        return a.shiftRightLogical(b.toInt32());
    if (op == "+")
        return a + b;
    if (op == "-")
        return a - b;
    if (op == "*")
        return a * b;
    if (op == "/")
        return a / b;
    if (op == "%")
        return a % b;
    // Prefix operators ignore b.
    if (op == "!")
        return a.logicalNot();
    if (op == "~")
        return ~a;
    if (op == "neg")
        return -a;
    // An unknown operator is recorded as a failure, and the default value 00 is returned so the
    // caller's bit and value checks still run and report.
    ADD_FAILURE() << "unknown operator " << op;
    return BinaryNumber();
}

// One row of the operator table, holding the expected int64 value and also the exact bit string,
// because the result's length is part of what each operator defines.
struct OperatorCase {
    BinaryNumber a;
    std::string op;
    BinaryNumber b;
    int64_t value;
    std::string bits;  // exact result, length included
};

// Operands come from lit or bits, so their lengths are fixed: lit(7) is 0111 and lit(2) is 010.
// The first rows pin down several rules: division truncates toward zero, the remainder takes the
// dividend's sign, and division or remainder by zero gives zero at the longer operand's length.
// Right shifts past the length settle at 11 or 00.
TEST(BinaryNumberTest, OperatorTable) {
    // Second operand for prefix operators, which apply ignores; its default value prints as 00 in
    // the label.
    const BinaryNumber none;
    const std::vector<OperatorCase> cases = {
        // The edge cases of the operator table.
        {lit(7), "/", lit(2), 3, "0011"},
        {lit(-7), "/", lit(2), -3, "1101"},
        {lit(-7), "%", lit(2), -1, "1111"},
        {lit(7), "%", lit(-2), 1, "0001"},
        {lit(5), "/", lit(0), 0, "0000"},
        {lit(5), "%", lit(0), 0, "0000"},
        {lit(1), "<<", lit(40), int64_t{1} << 40, "01" + std::string(40, '0')},
        {lit(-8), ">>", lit(1), -4, "1100"},
        {lit(-8), ">>", lit(100), -1, "11"},
        {lit(8), ">>", lit(100), 0, "00"},
        {lit(-8), ">>>", lit(1), 12, "01100"},
        // 0 - 8 keeps the longer operand's 5 bits (11000), so >>> agrees with the constant here;
        // 8 - 16 gives -8 in 6 bits (111000) and >>> 1 reads 11100 as unsigned.
        {lit(0), "-", lit(8), -8, "11000"},
        {lit(0) - lit(8), ">>>", lit(1), 12, "01100"},
        {lit(8), "-", lit(16), -8, "111000"},
        {lit(8) - lit(16), ">>>", lit(1), 28, "011100"},
        {lit(0), "~", none, -1, "11"},
        {lit(0), "!", none, 1, "01"},
        {lit(5), "!", none, 0, "00"},
        {lit(-8), "neg", none, 8, "01000"},
        {lit(2), "&&", lit(3), 1, "01"},
        {lit(0), "||", lit(0), 0, "00"},
        {lit(1), "^^", lit(1), 0, "00"},
        {lit(1), "^^", lit(0), 1, "01"},
        {lit(-1), "<", lit(0), 1, "01"},
        {lit(0), "<", lit(-1), 0, "00"},
        {lit(3), "==", bits("00000011"), 1, "01"},
        {lit(3), "!=", bits("00000011"), 0, "00"},
        {lit(-1), "==", bits("1111"), 1, "01"},
        // Logical operators.
        {lit(0), "&&", lit(-3), 0, "00"},
        {lit(0), "||", lit(-3), 1, "01"},
        {lit(0), "^^", lit(0), 0, "00"},
        // Comparisons.
        {lit(5), "<=", lit(5), 1, "01"},
        {lit(5), ">", lit(7), 0, "00"},
        {lit(-8), ">=", lit(-7), 0, "00"},
        {lit(-7), ">", lit(-8), 1, "01"},
        {bits("1"), "<", lit(0), 1, "01"},
        // Bitwise: operands sign-extended, the longer length kept.
        {lit(5), "|", lit(2), 7, "0111"},
        {lit(-8), "&", lit(7), 0, "00000"},
        {lit(-1), "^", lit(5), -6, "1010"},
        {lit(5), "~", none, -6, "1010"},
        // Addition and subtraction: one bit more only on overflow.
        {lit(3), "+", lit(4), 7, "0111"},
        {lit(7), "+", lit(1), 8, "01000"},
        {lit(-8), "+", lit(-8), -16, "10000"},
        {lit(-1), "+", lit(-1), -2, "10"},
        {lit(5), "+", lit(-5), 0, "0000"},
        {lit(-8), "-", lit(8), -16, "10000"},
        {lit(7), "-", lit(-1), 8, "01000"},
        {bits("0111"), "-", bits("1000"), 15, "01111"},
        // Multiplication and division: longer operand's length, longer only when needed.
        {lit(3), "*", lit(5), 15, "01111"},
        {lit(2), "*", lit(3), 6, "0110"},
        {lit(-8), "*", lit(1), -8, "11000"},
        {lit(-1), "*", lit(-1), 1, "01"},
        {lit(7), "*", lit(-8), -56, "1001000"},
        {lit(0), "*", lit(-8), 0, "00000"},
        {lit(-8), "/", lit(-1), 8, "01000"},
        {bits("1000"), "/", bits("11"), 8, "01000"},
        {lit(100), "%", lit(7), 2, "00000010"},
        // Unary minus is exact.
        {lit(0), "neg", none, 0, "00"},
        {lit(5), "neg", none, -5, "1011"},
        {bits("1"), "neg", none, 1, "01"},
        {bits("1000"), "neg", none, 8, "01000"},
        // Shifts.
        {lit(5), "<<", lit(0), 5, "0101"},
        {lit(-1), "<<", lit(3), -8, "11000"},
        {lit(7), ">>", lit(0), 7, "0111"},
        {lit(5), ">>", lit(1), 2, "010"},
        {lit(8), ">>", lit(3), 1, "01"},
        {lit(8), ">>", lit(4), 0, "00"},
        {lit(-8), ">>", lit(3), -1, "11"},
        {lit(5), ">>>", lit(2), 1, "01"},
        {lit(5), ">>>", lit(3), 0, "00"},
        {lit(-1), ">>>", lit(1), 1, "01"},
        {lit(-8), ">>>", lit(4), 1, "01"},
        {lit(-8), ">>>", lit(5), 0, "00"},
        {lit(-8), ">>>", lit(0), -8, "11000"},
        {lit(-8), ">>>", lit(1000), 0, "00"},
    };
    // Each result is checked twice: by its exact bits, which catches a wrong length, and by
    // valueOf, which reads the value without going through toDecimal.
    for (const OperatorCase& c : cases) {
        const BinaryNumber result = apply(c.op, c.a, c.b);
        const std::string label = c.a.bits() + " " + c.op + " " + c.b.bits();
        EXPECT_EQ(result.bits(), c.bits) << label;
        EXPECT_EQ(valueOf(result), c.value) << label;
    }
}

// Zero from any source, including negative zero and empty text in any base, comes out as 00. Truth
// values are two bits wide, so true is 01 and not a one-bit 1 that would read as -1.
TEST(BinaryNumberTest, LiteralForms) {
    EXPECT_EQ(BinaryNumber().bits(), "00");
    EXPECT_EQ(lit(5).bits(), "0101");
    EXPECT_EQ(lit(-8).bits(), "11000");
    EXPECT_EQ(lit(0).bits(), "00");
    EXPECT_EQ(BinaryNumber::fromText("0", 10, true).bits(), "00");
    EXPECT_EQ(BinaryNumber::fromText("", 10).bits(), "00");
    EXPECT_EQ(BinaryNumber::fromText("", 16, true).bits(), "00");
    EXPECT_EQ(BinaryNumber::truth(true).bits(), "01");
    EXPECT_EQ(BinaryNumber::truth(false).bits(), "00");
}

TEST(BinaryNumberTest, FromTextAroundTheMachineWord) {
    // Short literals are read in a machine word, long ones digit by digit: both must give the
    // sign bit and the magnitude's digits, also at the edge between them.
    for (int k = 54; k <= 70; ++k) {
        // k runs from 54 to 70, so the magnitudes span lengths on both sides of 64 bits. The tail
        // chooses between 2^k itself and 2^k + 1.
        for (const char* tail : {"0", "1"}) {
            // 2^k written in binary, and 2^k - 1 or 2^k + 1 next to it.
            std::string binary = "1" + std::string(static_cast<std::size_t>(k), '0');
            binary.back() = tail[0];
            const std::string allOnes(static_cast<std::size_t>(k), '1');
            for (const std::string& digits : {binary, allOnes}) {
                std::string hex;
                // Left-pads to a multiple of four bits so each group maps to one hex digit: 55
                // digits get one zero, 56 get none, and 101 becomes 0101 and then 5.
                const std::string padded = std::string((4 - digits.size() % 4) % 4, '0') + digits;
                for (std::size_t i = 0; i < padded.size(); i += 4) {
                    hex += "0123456789ABCDEF"[std::stoi(padded.substr(i, 4), nullptr, 2)];
                }
                // The expected value is the digits under a single zero sign bit, which is the
                // length a literal of those digits has.
                const BinaryNumber positive = BinaryNumber::fromBits("0" + digits);
                EXPECT_TRUE(BinaryNumber::fromText(digits, 2).sameBits(positive)) << digits;
                EXPECT_TRUE(BinaryNumber::fromText(hex, 16).sameBits(positive)) << hex;
                // A negated literal must equal the unary minus of the positive one bit for bit,
                // including the length.
                EXPECT_TRUE(BinaryNumber::fromText(hex, 16, true).sameBits(-positive)) << hex;
                // The decimal form must read back to the same bits, which also runs toDecimal on
                // values longer than 64 bits.
                EXPECT_TRUE(BinaryNumber::fromText(positive.toDecimal(), 10).sameBits(positive))
                    << hex;
            }
        }
    }
}

// Every literal gets one sign bit above its significant digits whatever the base. Octal 17 is 1111
// plus a sign, so 01111, not the six bits two octal digits could hold; hex ff and decimal 255 both
// give nine bits.
TEST(BinaryNumberTest, FromTextInEveryBase) {
    EXPECT_EQ(BinaryNumber::fromText("101", 2).bits(), "0101");
    EXPECT_EQ(BinaryNumber::fromText("17", 8).bits(), "01111");
    EXPECT_EQ(BinaryNumber::fromText("255", 10).bits(), "011111111");
    EXPECT_EQ(BinaryNumber::fromText("ff", 16).bits(), "011111111");
    EXPECT_EQ(BinaryNumber::fromText("FF", 16).bits(), "011111111");
    EXPECT_EQ(BinaryNumber::fromText("8", 16, true).bits(), "11000");
    EXPECT_EQ(BinaryNumber::fromText("1000", 2, true).bits(), "11000");
    // Leading zeros in the text do not count in the length.
    EXPECT_EQ(BinaryNumber::fromText("000101", 2).bits(), "0101");
    EXPECT_EQ(BinaryNumber::fromText("0F", 16).bits(), "01111");
    EXPECT_EQ(BinaryNumber::fromText("0005", 10).bits(), "0101");
    // Text of only zeros gives 00, the same as the literal zero.
    EXPECT_EQ(BinaryNumber::fromText("0000", 2).bits(), "00");
    // A digit outside the base and the unsupported base 7 both throw std::invalid_argument.
    EXPECT_THROW(BinaryNumber::fromText("12", 2), std::invalid_argument);
    EXPECT_THROW(BinaryNumber::fromText("8", 8), std::invalid_argument);
    EXPECT_THROW(BinaryNumber::fromText("1G", 16), std::invalid_argument);
    EXPECT_THROW(BinaryNumber::fromText("1", 7), std::invalid_argument);
    // fromBits needs at least one character, and only 0 or 1.
    EXPECT_THROW(BinaryNumber::fromBits(""), std::invalid_argument);
    EXPECT_THROW(BinaryNumber::fromBits("012"), std::invalid_argument);
}

TEST(BinaryNumberTest, FromIntegers) {
    // fromInt gives the shortest two's-complement form, with 0, 1 and -1 taking two bits. So -8 is
    // 1000 while lit(-8) is 11000.
    EXPECT_EQ(BinaryNumber::fromInt(0).bits(), "00");
    EXPECT_EQ(BinaryNumber::fromInt(1).bits(), "01");
    EXPECT_EQ(BinaryNumber::fromInt(-1).bits(), "11");
    EXPECT_EQ(BinaryNumber::fromInt(-8).bits(), "1000");
    EXPECT_EQ(BinaryNumber::fromInt(5).bits(), "0101");
    EXPECT_EQ(BinaryNumber::fromInt(INT64_MIN).bits(), "1" + std::string(63, '0'));
    EXPECT_EQ(BinaryNumber::fromInt(INT64_MAX).bits(), "0" + std::string(63, '1'));
    // fromUint64 puts a zero sign bit above the value, giving 65 bits for UINT64_MAX.
    EXPECT_EQ(BinaryNumber::fromUint64(UINT64_MAX).bits(), "0" + std::string(64, '1'));
    EXPECT_EQ(BinaryNumber::fromUint64(0).bits(), "00");
    EXPECT_EQ(BinaryNumber::fromUint64(6).bits(), "0110");
}

TEST(BinaryNumberTest, LengthHelpers) {
    // signExtended only widens: asking for 3 bits leaves the five-bit 11000 as it is.
    EXPECT_EQ(lit(-8).signExtended(8).bits(), "11111000");
    EXPECT_EQ(lit(-8).signExtended(3).bits(), "11000");
    // trimmed strips redundant sign bits down to two; a one-bit value is widened to two.
    EXPECT_EQ(bits("11111000").trimmed().bits(), "1000");
    EXPECT_EQ(bits("0000").trimmed().bits(), "00");
    EXPECT_EQ(bits("1").trimmed().bits(), "11");
    EXPECT_EQ(lit(-1).resized(4).bits(), "1111");
    // resized keeps the low bits when shrinking, so 0101 cut to one bit becomes 1, which reads as
    // -1. A length of zero throws.
    EXPECT_EQ(lit(5).resized(2).bits(), "01");
    EXPECT_EQ(lit(5).resized(1).bits(), "1");
    EXPECT_THROW(lit(5).resized(0), std::invalid_argument);
    // bitAt counts from the least significant bit, and positions past the length read the sign
    // bit, so bit 100 of 1010 is set.
    const BinaryNumber v = lit(-6);  // 1010
    EXPECT_FALSE(v.bitAt(0));
    EXPECT_TRUE(v.bitAt(1));
    EXPECT_FALSE(v.bitAt(2));
    EXPECT_TRUE(v.bitAt(3));
    EXPECT_TRUE(v.bitAt(100));
    EXPECT_FALSE(lit(5).bitAt(100));
    EXPECT_TRUE(bits("0000").isZero());
    EXPECT_FALSE(bits("0010").isZero());
    // sameBits compares the length too, so 11 and 111 differ although both are -1.
    EXPECT_TRUE(lit(-1).sameBits(bits("11")));
    EXPECT_FALSE(lit(-1).sameBits(bits("111")));
}

// toInt32 returns INT32_MIN for any value outside the int32 range, above it as well as below, so
// 2^31 also becomes INT32_MIN.
TEST(BinaryNumberTest, ToInt32Boundaries) {
    EXPECT_EQ(BinaryNumber::fromInt(INT32_MAX).toInt32(), INT32_MAX);
    EXPECT_EQ(BinaryNumber::fromInt(INT32_MIN).toInt32(), INT32_MIN);
    EXPECT_EQ(BinaryNumber::fromInt(int64_t{INT32_MAX} + 1).toInt32(), INT32_MIN);
    EXPECT_EQ(BinaryNumber::fromInt(int64_t{INT32_MIN} - 1).toInt32(), INT32_MIN);
    EXPECT_EQ(lit(-2147483648LL).toInt32(), INT32_MIN);
    EXPECT_EQ(lit(2147483647LL).toInt32(), INT32_MAX);
    EXPECT_EQ(lit(1).shiftLeft(40).toInt32(), INT32_MIN);
    // shiftLeft keeps every bit: 01 shifted by 40 is 42 bits.
    EXPECT_EQ(lit(1).shiftLeft(40).length(), 42u);
    // Redundant sign bits do not count.
    EXPECT_EQ(bits(std::string(100, '1')).toInt32(), -1);
    EXPECT_EQ(bits(std::string(100, '0') + "101").toInt32(), 5);
    EXPECT_EQ(bits(std::string(100, '1') + "0110").toInt32(), -10);
    // The one-bit 1 is -1, so its sign bit alone decides the value.
    EXPECT_EQ(bits("1").toInt32(), -1);
    EXPECT_EQ(bits("0").toInt32(), 0);
    EXPECT_EQ(lit(0).toInt32(), 0);
    EXPECT_EQ(lit(-8).toInt32(), -8);
}

// Checks 2^200 on the long path of toDecimal, where -1 << 200 must print the same as negating
// 2^200. The last literal has fifty zeros between its outer digits, so any dropped inner zero
// changes the text.
TEST(BinaryNumberTest, ToDecimal) {
    EXPECT_EQ(lit(0).toDecimal(), "0");
    EXPECT_EQ(lit(-8).toDecimal(), "-8");
    EXPECT_EQ(bits("1").toDecimal(), "-1");
    EXPECT_EQ(BinaryNumber::fromInt(INT64_MIN).toDecimal(), "-9223372036854775808");
    EXPECT_EQ(lit(1000000000).toDecimal(), "1000000000");
    EXPECT_EQ(lit(1000000007).toDecimal(), "1000000007");
    const BinaryNumber big = lit(1).shiftLeft(200);
    EXPECT_EQ(big.toDecimal(), "1606938044258990275541962092341162602522202993782792835301376");
    EXPECT_EQ((-big).toDecimal(), "-1606938044258990275541962092341162602522202993782792835301376");
    EXPECT_EQ(lit(-1).shiftLeft(200).toDecimal(),
              "-1606938044258990275541962092341162602522202993782792835301376");
    const std::string digits = "1" + std::string(50, '0') + "000000001";
    EXPECT_EQ(BinaryNumber::fromText(digits, 10).toDecimal(), digits);
    EXPECT_EQ(BinaryNumber::fromText(digits, 10, true).toDecimal(), "-" + digits);
}

// The width is a number of bits that becomes a digit count for the base: 8 bits give two hex or
// eight binary digits, and 9 bits give three octal digits. The digits are the unsigned reading of
// the whole current bit string, sign bit included. So lit(-1), which is 11, prints as 3, and
// lit(-8), which is 11000, prints as hex 18.
TEST(BinaryNumberTest, ToBasePadding) {
    EXPECT_EQ(lit(5).toBase(16, 8), "05");
    EXPECT_EQ(lit(5).toBase(2, 8), "00000101");
    EXPECT_EQ(lit(5).toBase(8, 9), "005");
    EXPECT_EQ(lit(8).toBase(8, 9), "010");
    EXPECT_EQ(bits("1111").toBase(16, 4), "F");
    EXPECT_EQ(bits("00001010").toBase(16, 8), "0A");
    EXPECT_EQ(bits("00010010").toBase(16, 8), "12");
    // Read as unsigned bits of the current length.
    EXPECT_EQ(lit(-1).toBase(16, 8), "03");
    EXPECT_EQ(lit(-8).toBase(16, 0), "18");
    EXPECT_EQ(lit(-8).toBase(2, 0), "11000");
    // Padding never cuts digits.
    EXPECT_EQ(lit(255).toBase(16, 4), "FF");
    EXPECT_EQ(lit(0).toBase(16, 0), "0");
    EXPECT_EQ(lit(0).toBase(16, 16), "0000");
    EXPECT_EQ(lit(0).toBase(2, 3), "000");
    // The 65-bit literal's sixteen hex digits fill a width of 64 exactly, with no digit added for
    // the zero sign bit.
    EXPECT_EQ(BinaryNumber::fromText("ABCDEF0123456789", 16).toBase(16, 64), "ABCDEF0123456789");
    // Base 10 is refused here, although toDecimal covers decimal output.
    EXPECT_THROW(lit(5).toBase(10, 8), std::invalid_argument);
}

// Numbers up to 64 bits are held as a machine integer and longer ones as text: both give the
// same digits on either side of that boundary, including a top digit of fewer bits.
TEST(BinaryNumberTest, ToBaseAcrossTheMachineIntegerBoundary) {
    // Covers all-ones and single-one patterns of 63 to 65 bits. In octal, 64 bits are one top bit
    // plus 21 full digits, so the top digit is 1; 65 bits leave two top bits, so it is 3. A
    // leading zero bit yields no digit of its own.
    const struct {
        std::string bitText;
        int base;
        std::string digits;
    } cases[] = {
        {std::string(63, '1'), 16, "7FFFFFFFFFFFFFFF"},
        {std::string(64, '1'), 16, "FFFFFFFFFFFFFFFF"},
        {std::string(65, '1'), 16, "1FFFFFFFFFFFFFFFF"},
        {"1" + std::string(63, '0'), 16, "8000000000000000"},
        {"1" + std::string(64, '0'), 16, "10000000000000000"},
        {std::string(64, '1'), 8, "1" + std::string(21, '7')},
        {std::string(65, '1'), 8, "3" + std::string(21, '7')},
        {std::string(64, '1'), 2, std::string(64, '1')},
        {"0" + std::string(63, '1'), 2, std::string(63, '1')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitText + " in base " + std::to_string(c.base));
        // Width 0 asks for no padding, so only the value's own digits appear.
        EXPECT_EQ(bits(c.bitText).toBase(c.base, 0), c.digits);
    }
    // INT64_MIN's 64 bits fill exactly 16 hex digits. lit(-1) resized to 64 bits is 64 ones, and
    // width 80 asks for 20 digits, so four zeros lead.
    EXPECT_EQ(BinaryNumber::fromInt(INT64_MIN).toBase(16, 64), "8000000000000000");
    EXPECT_EQ(lit(-1).resized(64).toBase(16, 80), "0000FFFFFFFFFFFFFFFF");
}

// Runs the shift through apply with a count built by fromInt and discards the result. It returns
// the ShiftCountError message, or a marker text when nothing is thrown.
std::string shiftMessage(const BinaryNumber& v, const std::string& op, int32_t n) {
    try {
        apply(op, v, BinaryNumber::fromInt(n));
    } catch (const ShiftCountError& e) {
        return e.message;
    }
    return "(no error)";
}

// Left shifts refuse negative counts and counts above 65536, with one message. Right shifts refuse
// only negative counts, with another. A huge right shift count leaves just the sign, as 11 or 00,
// and >>> leaves 00.
TEST(BinaryNumberTest, ShiftCountRefusals) {
    const std::string leftText = "Shift count must be between 0 and 65536!";
    const std::string rightText = "Shift count must not be negative!";
    EXPECT_EQ(shiftMessage(lit(1), "<<", -1), leftText);
    EXPECT_EQ(shiftMessage(lit(1), "<<", 65537), leftText);
    EXPECT_EQ(shiftMessage(lit(1), "<<", INT32_MAX), leftText);
    // A count too big for 32 bits converts to -2147483648 and is refused too.
    EXPECT_EQ(lit(1).shiftLeft(40).toInt32(), INT32_MIN);
    EXPECT_EQ(shiftMessage(lit(1), "<<", lit(1).shiftLeft(40).toInt32()), leftText);
    EXPECT_EQ(shiftMessage(lit(1), ">>", -1), rightText);
    EXPECT_EQ(shiftMessage(lit(-1), ">>>", -5), rightText);
    EXPECT_EQ(shiftMessage(lit(-1), ">>", INT32_MIN), rightText);
    // Shifting 01 by kMaxLeftShift adds exactly that many bits to its two, so the largest accepted
    // count still keeps every bit.
    EXPECT_EQ(lit(1).shiftLeft(BinaryNumber::kMaxLeftShift).length(), 2u + 65536u);
    EXPECT_EQ(lit(-5).shiftRightArithmetic(INT32_MAX).bits(), "11");
    EXPECT_EQ(lit(5).shiftRightArithmetic(INT32_MAX).bits(), "00");
    EXPECT_EQ(lit(-5).shiftRightLogical(INT32_MAX).bits(), "00");
}

// Random operands of up to 31 significant bits, some with redundant sign bits, checked against
// int64 arithmetic (values and result lengths).
TEST(BinaryNumberTest, RandomCrossCheckAgainstInt64) {
    // The fixed seed keeps all 20000 rounds repeatable, so a failing label can be reproduced.
    std::mt19937_64 rng(20240611);
    // Builds an operand and stores its value in the reference. Magnitudes stay below 2^31, so
    // sums, differences and products fit in int64, and one draw in 16 forces zero so division by
    // zero is reached. lit and fromInt give different lengths for one value, and a third of
    // operands get up to five redundant sign bits.
    auto randomOperand = [&rng](int64_t& value) {
        const int width = static_cast<int>(rng() % 31) + 1;
        value = static_cast<int64_t>(rng() % (uint64_t{1} << width));
        if (rng() % 2)
            value = -value;
        if (rng() % 16 == 0)
            value = 0;
        BinaryNumber n = rng() % 2 ? lit(value) : BinaryNumber::fromInt(value);
        if (rng() % 3 == 0)
            n = n.signExtended(n.length() + rng() % 6);
        return n;
    };
    for (int i = 0; i < 20000; ++i) {
        int64_t x = 0, y = 0;
        const BinaryNumber a = randomOperand(x);
        const BinaryNumber b = randomOperand(y);
        // Confirms the operand itself before any operation, so a later mismatch points at the
        // operation and not at the parsing.
        ASSERT_EQ(valueOf(a), x);
        ASSERT_EQ(a.toDecimal(), std::to_string(x));
        // Length rule for binary arithmetic: the longer operand's length, raised only when the
        // exact value needs more bits. So 0111 + 0001 stays four bits, but 0111 + 01 is 8 and
        // becomes 01000.
        const size_t len = std::max(a.length(), b.length());
        const std::string label = a.bits() + " , " + b.bits();

        // A failed ASSERT inside this lambda returns from the lambda only, so the round goes on
        // with the next check.
        auto checkArithmetic = [&](const BinaryNumber& r, int64_t expected, const char* op,
                                   size_t operandLength) {
            ASSERT_EQ(valueOf(r), expected) << op << " " << label;
            ASSERT_EQ(r.length(), std::max(operandLength, minimalLength(expected)))
                << op << " " << label;
        };
        checkArithmetic(a + b, x + y, "+", len);
        checkArithmetic(a - b, x - y, "-", len);
        checkArithmetic(a * b, x * y, "*", len);
        // The y == 0 guard keeps the int64 reference defined, and the class also returns zero for
        // a zero divisor. Otherwise C++ truncating / and % give the expected values.
        checkArithmetic(a / b, y == 0 ? 0 : x / y, "/", len);
        checkArithmetic(a % b, y == 0 ? 0 : x % y, "%", len);
        // Negation keeps a's own length unless the value needs one more bit, as when 1000 becomes
        // 01000.
        checkArithmetic(-a, -x, "neg", a.length());

        // compare returns exactly -1, 0 or 1, not just a value of the right sign.
        ASSERT_EQ(BinaryNumber::compare(a, b), x < y ? -1 : (x > y ? 1 : 0)) << label;
        ASSERT_EQ(valueOf(a | b), x | y) << label;
        ASSERT_EQ(valueOf(a & b), x & y) << label;
        ASSERT_EQ(valueOf(a ^ b), x ^ y) << label;
        // Bitwise results keep the longer length and never grow, since sign-extended operands
        // cannot produce a value that needs more.
        ASSERT_EQ((a | b).length(), len) << label;
        ASSERT_EQ(valueOf(~a), ~x) << label;

        // Counts up to 39 exceed many operand lengths, reaching the all-sign results of >>. Left
        // shifts use n % 20, so x * 2^19 still fits in int64.
        const int32_t n = static_cast<int32_t>(rng() % 40);
        ASSERT_EQ(valueOf(a.shiftRightArithmetic(n)), x >> n) << label << " >> " << n;
        const BinaryNumber left = a.shiftLeft(n % 20);
        ASSERT_EQ(valueOf(left), x * (int64_t{1} << (n % 20))) << label << " << " << n;
        // Each left shift adds exactly its count to the length.
        ASSERT_EQ(left.length(), a.length() + static_cast<size_t>(n % 20));
        // >>> reads the operand's bits of its own length as unsigned; a count of 0 changes
        // nothing, not even the sign.
        const uint64_t unsignedBits = static_cast<uint64_t>(x) & ((uint64_t{1} << a.length()) - 1);
        // A count at or past the length leaves nothing; otherwise the unsigned reading is shifted.
        const int64_t logical = n == 0 ? x
                                : static_cast<size_t>(n) >= a.length()
                                    ? 0
                                    : static_cast<int64_t>(unsignedBits >> n);
        ASSERT_EQ(valueOf(a.shiftRightLogical(n)), logical) << label << " >>> " << n;

        // Values outside int32 map to INT32_MIN, the same rule ToInt32Boundaries pins down.
        const int32_t expected32 =
            (x >= INT32_MIN && x <= INT32_MAX) ? static_cast<int32_t>(x) : INT32_MIN;
        ASSERT_EQ(a.toInt32(), expected32) << label;
    }
}

// One reference row in decimal text: both operands and their exact product, truncated quotient and
// remainder.
struct BigCase {
    const char* a;
    const char* b;
    const char* product;
    const char* quotient;
    const char* remainder;
};

// Splits off a leading minus, so the magnitude goes through fromText as a literal does and the
// sign is applied by negation.
BinaryNumber decimal(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    return BinaryNumber::fromText(negative ? text.substr(1) : text, 10, negative);
}

// Reference results computed with Python's integers (truncating division). The last cases are
// the "add back" vectors of long division, which random operands almost never reach.
const BigCase kBigCases[] = {
    {"1428772465413529905312444404785538935967338539772953041146774", "909811654690489949552",
     "1299913840934094464695453359838409768472015814123994537477608200619696959487545248",
     "1570404663479042738718946600037991578639", "904154449109090327046"},
    {"-1428772465413529905312444404785538935967338539772953041146774", "909811654690489949552",
     "-1299913840934094464695453359838409768472015814123994537477608200619696959487545248",
     "-1570404663479042738718946600037991578639", "-904154449109090327046"},
    {"1428772465413529905312444404785538935967338539772953041146774", "-909811654690489949552",
     "-1299913840934094464695453359838409768472015814123994537477608200619696959487545248",
     "-1570404663479042738718946600037991578639", "904154449109090327046"},
    {"-1428772465413529905312444404785538935967338539772953041146774", "-909811654690489949552",
     "1299913840934094464695453359838409768472015814123994537477608200619696959487545248",
     "1570404663479042738718946600037991578639", "-904154449109090327046"},
    {"1057498126787000430844027449640956052758469395339040509019730",
     "421318441604500542767587414524463152337650969241176104009724",
     "445543462777577552207982691248278315362871727962224730200612782568963862491707136547277895817"
     "853980082202170441627854520",
     "2", "214861243577999345308852620592029748083167456856688301000282"},
    {"-1057498126787000430844027449640956052758469395339040509019730",
     "421318441604500542767587414524463152337650969241176104009724",
     "-44554346277757755220798269124827831536287172796222473020061278256896386249170713654727789581"
     "7853980082202170441627854520",
     "-2", "-214861243577999345308852620592029748083167456856688301000282"},
    {"1057498126787000430844027449640956052758469395339040509019730",
     "-421318441604500542767587414524463152337650969241176104009724",
     "-44554346277757755220798269124827831536287172796222473020061278256896386249170713654727789581"
     "7853980082202170441627854520",
     "-2", "214861243577999345308852620592029748083167456856688301000282"},
    {"-1057498126787000430844027449640956052758469395339040509019730",
     "-421318441604500542767587414524463152337650969241176104009724",
     "445543462777577552207982691248278315362871727962224730200612782568963862491707136547277895817"
     "853980082202170441627854520",
     "2", "-214861243577999345308852620592029748083167456856688301000282"},
    {"83112882890051966381486476296591243376821614608978852585132168424350536725431", "3168510596",
     "263344050101236758470375678376452193320274106690377891155913267713011300032815266166876",
     "26230899462660962608782286141545617029971142507417656300345908145528", "2358710743"},
    {"-83112882890051966381486476296591243376821614608978852585132168424350536725431", "3168510596",
     "-263344050101236758470375678376452193320274106690377891155913267713011300032815266166876",
     "-26230899462660962608782286141545617029971142507417656300345908145528", "-2358710743"},
    {"83112882890051966381486476296591243376821614608978852585132168424350536725431", "-3168510596",
     "-263344050101236758470375678376452193320274106690377891155913267713011300032815266166876",
     "-26230899462660962608782286141545617029971142507417656300345908145528", "2358710743"},
    {"-83112882890051966381486476296591243376821614608978852585132168424350536725431",
     "-3168510596",
     "263344050101236758470375678376452193320274106690377891155913267713011300032815266166876",
     "26230899462660962608782286141545617029971142507417656300345908145528", "-2358710743"},
    {"1859024613342655015616152688495378242536264326367824429556294250751186675869727503225943465",
     "15429938610722774839",
     "286846356596998100009716020386146467962909134160817866274638375850395742118431783109155721053"
     "98686918538477135",
     "120481659729401470600068820171154930320758928097976514045409199433375762",
     "10338179625619891147"},
    {"-1859024613342655015616152688495378242536264326367824429556294250751186675869727503225943465",
     "15429938610722774839",
     "-28684635659699810000971602038614646796290913416081786627463837585039574211843178310915572105"
     "398686918538477135",
     "-120481659729401470600068820171154930320758928097976514045409199433375762",
     "-10338179625619891147"},
    {"1859024613342655015616152688495378242536264326367824429556294250751186675869727503225943465",
     "-15429938610722774839",
     "-28684635659699810000971602038614646796290913416081786627463837585039574211843178310915572105"
     "398686918538477135",
     "-120481659729401470600068820171154930320758928097976514045409199433375762",
     "10338179625619891147"},
    {"-1859024613342655015616152688495378242536264326367824429556294250751186675869727503225943465",
     "-15429938610722774839",
     "286846356596998100009716020386146467962909134160817866274638375850395742118431783109155721053"
     "98686918538477135",
     "120481659729401470600068820171154930320758928097976514045409199433375762",
     "-10338179625619891147"},
    {"657034084050504976646750615624661675569365403047299316455781628272060388540266981402919824647"
     "391819071144898540524538395527030097093384098132968843063466831626069880288817846733607254189"
     "683602340260171286571059451643981323529687369954391235016727163675386947683700816235501600151"
     "3648553099722085698286",
     "153614362892325445026171104349845967251845743880068445887986027531254748194300777728882370379"
     "74715165",
     "100929872219960929213145058528407217298158345429994124783934768596104501453876857660978670637"
     "179625222906325849874912072752384659880992041223808079743487060641471249593851036648808482582"
     "461305933133289240449498523274022581147126210081750021206675132950554749797148494971039994027"
     "643577396926617877282479700347953867255890393189282036334921910822278747913541686291092009254"
     "196417209504506834130978707190",
     "427716570039122507044280065870476659720520906038556264348911404397375529124466761733069370823"
     "987816945056910717559418186241987420517611749316500327470440454429064499776400854926795982813"
     "883009381550675",
     "722866927953905980439073519280316354970570672436913700973671712683971040276493463274571503294"
     "7211911"},
    {"-65703408405050497664675061562466167556936540304729931645578162827206038854026698140291982464"
     "739181907114489854052453839552703009709338409813296884306346683162606988028881784673360725418"
     "968360234026017128657105945164398132352968736995439123501672716367538694768370081623550160015"
     "13648553099722085698286",
     "153614362892325445026171104349845967251845743880068445887986027531254748194300777728882370379"
     "74715165",
     "-10092987221996092921314505852840721729815834542999412478393476859610450145387685766097867063"
     "717962522290632584987491207275238465988099204122380807974348706064147124959385103664880848258"
     "246130593313328924044949852327402258114712621008175002120667513295055474979714849497103999402"
     "764357739692661787728247970034795386725589039318928203633492191082227874791354168629109200925"
     "4196417209504506834130978707190",
     "-42771657003912250704428006587047665972052090603855626434891140439737552912446676173306937082"
     "398781694505691071755941818624198742051761174931650032747044045442906449977640085492679598281"
     "3883009381550675",
     "-72286692795390598043907351928031635497057067243691370097367171268397104027649346327457150329"
     "47211911"},
    {"1342048618739080689793349662386896855354", "22667777435336390053",
     "30421259396978103218728142436529430229443720476668065393762", "59205125979708326632",
     "16704752546617063858"},
    {"-1342048618739080689793349662386896855354", "22667777435336390053",
     "-30421259396978103218728142436529430229443720476668065393762", "-59205125979708326632",
     "-16704752546617063858"},
    {"1342048618739080689793349662386896855354", "-22667777435336390053",
     "-30421259396978103218728142436529430229443720476668065393762", "-59205125979708326632",
     "16704752546617063858"},
    {"-1342048618739080689793349662386896855354", "-22667777435336390053",
     "30421259396978103218728142436529430229443720476668065393762", "59205125979708326632",
     "-16704752546617063858"},
    {"128397097381718791167019889656", "68654388784555425992927470454",
     "8815024242452945428241334859553691816743921465638280223824", "1",
     "59742708597163365174092419202"},
    {"-128397097381718791167019889656", "68654388784555425992927470454",
     "-8815024242452945428241334859553691816743921465638280223824", "-1",
     "-59742708597163365174092419202"},
    {"128397097381718791167019889656", "-68654388784555425992927470454",
     "-8815024242452945428241334859553691816743921465638280223824", "-1",
     "59742708597163365174092419202"},
    {"-128397097381718791167019889656", "-68654388784555425992927470454",
     "8815024242452945428241334859553691816743921465638280223824", "1",
     "-59742708597163365174092419202"},
    {"13309112047243570318", "8039473386", "106998252095106658231180556748", "1655470627",
     "172337296"},
    {"-13309112047243570318", "8039473386", "-106998252095106658231180556748", "-1655470627",
     "-172337296"},
    {"13309112047243570318", "-8039473386", "-106998252095106658231180556748", "-1655470627",
     "172337296"},
    {"-13309112047243570318", "-8039473386", "106998252095106658231180556748", "1655470627",
     "-172337296"},
    {"170141183420855150474555134919112130560", "39614081257132168796771975169",
     "6739986665218384514820083580966101496028224652084109394079006064640", "4294967294",
     "39614081257132168792477007874"},
    {"39614081257132168796771975171", "9903520314283042199192993793",
     "392318858461667547739736839019803793206378510673353113603", "3",
     "9903520314283042199192993792"},
    {"2596069201709362459734969208012800", "604462909807314587353089",
     "1569227543726393541264851983077441074405131265401631539200", "4294836224",
     "604462909807310292516864"},
    {"340282366762482138453292676309799927808", "18446744073709551615",
     "6277101732463677489173983586800296750651342661087049809920", "18446744065119617025",
     "18446744056529682433"},
    {"115792089237316195423570985008687907853269984665640564039457584007913129639935",
     "340282366920938463463374607431768211457",
     "394020061963944792122790401001436138051955313597027628633718643892544096793501403137129858804"
     "60909850207109351735295",
     "340282366920938463463374607431768211455", "0"},
    {"-57896044618658097711785492504343953926634992332820282019728792003956564819968", "-1",
     "57896044618658097711785492504343953926634992332820282019728792003956564819968",
     "57896044618658097711785492504343953926634992332820282019728792003956564819968", "0"},
};

// Each row is first read back to decimal, then checked for product, quotient and remainder. Many
// pairs repeat over their sign combinations, with the quotient taking the product's sign and the
// remainder the dividend's. The closing identities compare by value, so they hold whatever lengths
// the intermediate results take.
TEST(BinaryNumberTest, LongValuesAgainstReference) {
    for (const BigCase& c : kBigCases) {
        const BinaryNumber a = decimal(c.a);
        const BinaryNumber b = decimal(c.b);
        EXPECT_EQ(a.toDecimal(), c.a);
        EXPECT_EQ((a * b).toDecimal(), c.product) << c.a << " * " << c.b;
        EXPECT_EQ((a / b).toDecimal(), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ((a % b).toDecimal(), c.remainder) << c.a << " % " << c.b;
        EXPECT_EQ(BinaryNumber::compare(a * b / b, a), 0);
        EXPECT_EQ(BinaryNumber::compare(a + b - b, a), 0);
    }
}

// Operands are up to 1200 and 700 random bits, with the first bit as the sign, so either sign
// occurs. Each round checks the truncating division rule: q * b + r equals a, |r| is below |b|,
// and a nonzero remainder has the dividend's sign.
TEST(BinaryNumberTest, LongRandomDivisionIdentity) {
    std::mt19937_64 rng(77);
    auto randomBits = [&rng](size_t n) {
        std::string s(n, '0');
        for (char& c : s)
            c = rng() % 2 ? '1' : '0';
        return BinaryNumber::fromBits(s);
    };
    for (int i = 0; i < 300; ++i) {
        const BinaryNumber a = randomBits(1 + rng() % 1200);
        BinaryNumber b = randomBits(1 + rng() % 700);
        // Zero divisors are skipped: a / 0 and a % 0 both give zero, so q * b + r would be zero
        // rather than a.
        if (b.isZero())
            continue;
        const BinaryNumber q = a / b;
        const BinaryNumber r = a % b;
        ASSERT_EQ(BinaryNumber::compare(q * b + r, a), 0) << a.bits() << " / " << b.bits();
        const BinaryNumber absR = r.isNegative() ? -r : r;
        const BinaryNumber absB = b.isNegative() ? -b : b;
        ASSERT_LT(BinaryNumber::compare(absR, absB), 0);
        ASSERT_TRUE(r.isZero() || r.isNegative() == a.isNegative());
    }
}

}  // namespace

namespace {

// Operands at the edge of the machine word, where small values are computed in int64_t when
// the exact result fits and spelt out as bits when it does not.
TEST(BinaryNumberTest, MachineWordArithmeticAgreesWithLongArithmetic) {
    // Values at and next to the int64 limits, near 32-bit boundaries, and small ones. Sums,
    // products and negations among them both fit and overflow the machine word.
    const int64_t edges[] = {INT64_MIN,
                             INT64_MIN + 1,
                             INT64_MAX,
                             INT64_MAX - 1,
                             -1,
                             0,
                             1,
                             2,
                             int64_t{1} << 62,
                             -(int64_t{1} << 62),
                             3037000499,
                             -3037000500,
                             int64_t{1} << 31,
                             -(int64_t{1} << 32),
                             4294967295,
                             -7};
    std::mt19937_64 rng(4711);
    std::vector<BinaryNumber> operands;
    // Each value is used at its shortest length and at 64 bits, since operand length changes the
    // result's length.
    for (const int64_t v : edges) {
        operands.push_back(BinaryNumber::fromInt(v));
        operands.push_back(BinaryNumber::fromInt(v).signExtended(64));
    }
    for (int i = 0; i < 40; ++i) {
        // Shifting a random 64-bit word right by a random count spreads magnitudes from full width
        // down to 0 or -1. The random target length, from 2 to 64, adds redundant sign bits where
        // it exceeds the shortest form.
        const auto v = static_cast<int64_t>(rng()) >> (rng() % 64);
        operands.push_back(BinaryNumber::fromInt(v).signExtended(2 + rng() % 63));
    }
    using Op = BinaryNumber (*)(const BinaryNumber&, const BinaryNumber&);
    const struct {
        const char* name;
        Op op;
    } ops[] = {
        {"+", [](const BinaryNumber& a, const BinaryNumber& b) { return a + b; }},
        {"-", [](const BinaryNumber& a, const BinaryNumber& b) { return a - b; }},
        {"*", [](const BinaryNumber& a, const BinaryNumber& b) { return a * b; }},
        {"/", [](const BinaryNumber& a, const BinaryNumber& b) { return a / b; }},
        {"%", [](const BinaryNumber& a, const BinaryNumber& b) { return a % b; }},
        {"neg", [](const BinaryNumber& a, const BinaryNumber&) { return -a; }},
    };
    for (const BinaryNumber& a : operands) {
        for (const BinaryNumber& b : operands) {
            const size_t len = std::max(a.length(), b.length());
            for (const auto& op : ops) {
                const bool negation = std::string(op.name) == "neg";
                // Negation ignores b, so it runs only for the first operand in the inner loop.
                if (negation && &b != &operands.front())
                    continue;  // once for each a is enough
                // The same operation on operands too long for a machine integer.
                const BinaryNumber reference = op.op(a.signExtended(140), b.signExtended(140));
                const size_t operandLength = negation ? a.length() : len;
                // The expected length follows the usual rule: the operand length, or the trimmed
                // exact length when that is longer. 140 bits hold any product of two 64-bit
                // values, so the reference is exact and resizing it keeps the value.
                const size_t expectedLength = std::max(operandLength, reference.trimmed().length());
                const BinaryNumber result = op.op(a, b);
                // sameBits requires the exact length as well as the value, so a result that fits
                // but carries an extra or missing bit fails.
                ASSERT_TRUE(result.sameBits(reference.resized(expectedLength)))
                    << a.bits() << " " << op.name << " " << b.bits() << " gave " << result.bits()
                    << ", expected " << reference.resized(expectedLength).bits();
            }
        }
    }
}

// appendBits must add, at the end of the string, exactly the characters of resized(width).bits().
// The leading # shows that it appends rather than overwriting.
TEST(BinaryNumberTest, AppendBitsIsResizedBits) {
    // Values include some longer than 64 bits, from signExtended and from long decimal text, so
    // both short and long forms are written.
    const BinaryNumber values[] = {
        BinaryNumber::fromInt(0),
        BinaryNumber::fromInt(-1),
        BinaryNumber::fromInt(0x5A),
        BinaryNumber::fromInt(-0x5A),
        BinaryNumber::fromInt(INT64_MIN),
        BinaryNumber::fromInt(INT64_MAX),
        // Every byte different, so that a byte written in the wrong place shows.
        BinaryNumber::fromInt(0x0123456789ABCDEF),
        BinaryNumber::fromInt(-0x0123456789ABCDEF),
        BinaryNumber::fromInt(-3).signExtended(100),
        BinaryNumber::fromText("123456789012345678901234567890", 10),
        BinaryNumber::fromText("123456789012345678901234567890", 10, true),
    };
    for (const BinaryNumber& value : values) {
        // Widths from 1 to 130 both cut values down and extend them past 128 bits.
        for (size_t width = 1; width <= 130; ++width) {
            std::string out = "#";
            value.appendBits(out, width);
            ASSERT_EQ(out, "#" + value.resized(width).bits()) << value.bits() << " in " << width;
        }
    }
}

}  // namespace
