#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "translation/LineArena.h"

using namespace valtoris;

// Records are handed out one after another; a block made to measure for the expected count
// must hold all of them, and the records past the count must still come, each whole.
TEST(LineArenaTest, ExpectedRecordsAndMoreFitWithoutOverlap) {
    for (const std::size_t expected : {std::size_t{1}, std::size_t{3}, std::size_t{40000}}) {
        LineArena arena;
        arena.expect(expected);
        constexpr std::size_t kSize = 184;
        constexpr std::size_t kAlign = 16;
        std::vector<unsigned char*> records;
        for (std::size_t i = 0; i < expected + 30000; ++i) {
            auto* record = static_cast<unsigned char*>(arena.allocate(kSize, kAlign));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(record) % kAlign, 0U);
            std::memset(record, static_cast<int>(i % 251), kSize);
            records.push_back(record);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i][0], i % 251) << expected << " record " << i;
            ASSERT_EQ(records[i][kSize - 1], i % 251) << expected << " record " << i;
        }
    }
}
