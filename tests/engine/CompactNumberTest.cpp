#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <memory_resource>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"
#include "translation/CompactNumber.h"

using namespace valtoris;

namespace {

// A store that counts what it is asked for, so that a test sees which numbers left the word.
class CountingStore : public std::pmr::memory_resource {
public:
    int allocations = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        ++allocations;
        return m_upstream.allocate(bytes, alignment);
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::pmr::monotonic_buffer_resource m_upstream;
};

// Bits of `length` with a pattern, led by `lead`, so that a shifted or cut value shows.
BinaryNumber patterned(std::size_t length, char lead) {
    std::string bits(1, lead);
    for (std::size_t i = 1; i < length; ++i) {
        bits += (i % 3 == 1) ? '1' : '0';
    }
    return BinaryNumber::fromBits(bits);
}

}  // namespace

TEST(CompactNumberTest, EveryNumberComesBackWithItsLength) {
    std::vector<BinaryNumber> numbers = {
        BinaryNumber(),
        BinaryNumber::fromInt(0),
        BinaryNumber::fromInt(-1),
        BinaryNumber::fromInt(0x1000),
        BinaryNumber::fromInt(INT64_MAX),
        BinaryNumber::fromInt(INT64_MIN),
        BinaryNumber::fromUint64(UINT64_MAX),
        BinaryNumber::fromInt(0x1000).resized(32),
        BinaryNumber::fromInt(-5).signExtended(70),
    };
    // Around the 56 bits kept in the word and the 64 of a machine integer, both signs.
    for (std::size_t length = 1; length <= 80; ++length) {
        numbers.push_back(patterned(length, '0'));
        numbers.push_back(patterned(length, '1'));
    }
    for (const BinaryNumber& number : numbers) {
        CountingStore store;
        CompactNumber compact;
        compact.assign(number, store);
        EXPECT_TRUE(compact.value().sameBits(number)) << number.bits();
        // Short numbers, which are nearly all addresses, take nothing from the store.
        EXPECT_EQ(store.allocations, number.length() <= 56 ? 0 : 1) << number.bits();
    }
}

TEST(CompactNumberTest, StartsAsTheDefaultNumberAndCopiesKeepTheirValue) {
    EXPECT_TRUE(CompactNumber().value().sameBits(BinaryNumber()));

    CountingStore store;
    const BinaryNumber wide = patterned(90, '1');
    const BinaryNumber narrow = BinaryNumber::fromInt(-300);
    CompactNumber first;
    first.assign(wide, store);
    const CompactNumber copy = first;
    // Reassigning one leaves the other, which shares the kept bits, as it was.
    first.assign(narrow, store);
    EXPECT_TRUE(first.value().sameBits(narrow));
    EXPECT_TRUE(copy.value().sameBits(wide));
    first.assign(wide, store);
    EXPECT_TRUE(first.value().sameBits(wide));
}

TEST(CompactNumberTest, MachineIntegerPartsRoundTripAndBadLengthsAreRefused) {
    for (const BinaryNumber& number :
         {BinaryNumber::fromInt(7), BinaryNumber::fromInt(INT64_MIN), patterned(64, '1')}) {
        std::int64_t value = 0;
        std::size_t length = 0;
        ASSERT_TRUE(number.machineInteger(value, length));
        EXPECT_TRUE(BinaryNumber::fromMachineInteger(value, length).sameBits(number));
    }
    std::int64_t value = 0;
    std::size_t length = 0;
    EXPECT_FALSE(patterned(65, '0').machineInteger(value, length));
    EXPECT_THROW(BinaryNumber::fromMachineInteger(0, 0), std::invalid_argument);
    EXPECT_THROW(BinaryNumber::fromMachineInteger(0, 65), std::invalid_argument);
}
