#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "translation/PackedMachineCode.h"

using namespace valtoris;

namespace {

std::string words(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "#") + part;
    }
    return text;
}

// A word of `size` bits whose bits follow a pattern that differs from word to word, so that a
// bit taken from the wrong place shows.
std::string patterned(std::size_t size, unsigned seed) {
    std::string bits;
    for (std::size_t i = 0; i < size; ++i) {
        bits += ((i * 7 + seed) % 3 == 0) ? '1' : '0';
    }
    return bits;
}

}  // namespace

TEST(PackedMachineCodeTest, TextComesBackAsItWentIn) {
    // Around the 64 bits kept inside the object, and word sizes that are not whole bytes.
    const std::vector<std::string> texts = {
        "0",
        "1",
        "10110011",
        words({"00000001", "00000000"}),
        words({patterned(8, 1), patterned(8, 2), patterned(8, 3), patterned(8, 4)}),
        words({patterned(12, 1), patterned(12, 2)}),
        patterned(63, 1),
        std::string(64, '1'),
        words({patterned(32, 1), patterned(32, 2)}),
        patterned(65, 2),
        words({patterned(13, 1), patterned(13, 2), patterned(13, 3), patterned(13, 4),
               patterned(13, 5)}),
        words({patterned(8, 1), patterned(8, 2), patterned(8, 3), patterned(8, 4), patterned(8, 5),
               patterned(8, 6), patterned(8, 7), patterned(8, 8), patterned(8, 9)}),
        words({patterned(70, 1), patterned(70, 2), patterned(70, 3)}),
    };
    for (const std::string& text : texts) {
        PackedMachineCode code(text);
        EXPECT_EQ(code.text(), text);
        EXPECT_EQ(code.size(), text.size()) << text;
        EXPECT_FALSE(code.empty()) << text;
        const std::size_t size = std::min(text.find('#'), text.size());
        ASSERT_EQ(code.wordSize(), size) << text;
        ASSERT_EQ(code.wordCount(), (text.size() + 1) / (size + 1)) << text;
        for (std::size_t w = 0; w < code.wordCount() && size <= 64; ++w) {
            const std::string word = text.substr(w * (size + 1), size);
            EXPECT_EQ(code.wordValue(w), std::stoull(word, nullptr, 2)) << text << " word " << w;
        }
    }
}

TEST(PackedMachineCodeTest, EmptyAndRejectedTexts) {
    PackedMachineCode code;
    EXPECT_TRUE(code.empty());
    EXPECT_EQ(code.size(), 0U);
    EXPECT_EQ(code.text(), "");
    EXPECT_EQ(code.wordCount(), 0U);

    // The passes store only checked codes; anything else is refused, not kept garbled.
    for (const std::string bad : {"#", "0#", "#0", "01#0", "0##0", "0#01", "012", "01 0"}) {
        PackedMachineCode refused;
        EXPECT_THROW(refused.assign(bad), std::invalid_argument) << bad;
        EXPECT_EQ(refused.text(), "") << bad;
    }
}

TEST(PackedMachineCodeTest, ReassignedCopiedAndMoved) {
    const std::string longCode = words({patterned(40, 1), patterned(40, 2)});
    const std::string shortCode = words({"1010", "0110"});
    PackedMachineCode code(shortCode);
    code = longCode;  // inside the object, then in a buffer
    EXPECT_EQ(code.text(), longCode);
    code = words({patterned(40, 3), patterned(40, 4)});  // same buffer size, new bits
    EXPECT_EQ(code.text(), words({patterned(40, 3), patterned(40, 4)}));

    PackedMachineCode copy(code);
    code = shortCode;  // the copy keeps its own bits
    EXPECT_EQ(copy.text(), words({patterned(40, 3), patterned(40, 4)}));
    EXPECT_EQ(code.text(), shortCode);

    PackedMachineCode moved(std::move(copy));
    EXPECT_EQ(moved.text(), words({patterned(40, 3), patterned(40, 4)}));
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from code is empty
    copy = moved;
    moved = std::move(code);
    EXPECT_EQ(moved.text(), shortCode);
    EXPECT_EQ(copy.text(), words({patterned(40, 3), patterned(40, 4)}));
    const PackedMachineCode& same = copy;
    copy = same;
    EXPECT_EQ(copy.text(), words({patterned(40, 3), patterned(40, 4)}));
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_TRUE(copy == "");
}
