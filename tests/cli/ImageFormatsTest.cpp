/*
 * Checks renderImage, which writes a MemoryImage in one output format: raw binary, Intel HEX,
 * memh, Logisim raw or a C header. The image holds words as bit strings keyed by word address,
 * along with word and address widths. The helpers build images from numbers and render them under
 * the fixed name "prog". They also read Intel HEX back byte by byte, so its records can be
 * compared with the binary rendering of the same image. Further tests cover images a format
 * refuses with ImageFormatError, C identifier naming, code assembled past a 16-bit address space,
 * and default paths and format names.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <sstream>

#include "ImageFormats.h"
#include "driver/AssemblyDriver.h"

using valtoris::MemoryImage;

namespace {

// An image of `bits`-bit words from {address, value} pairs.
MemoryImage imageOf(int bits, const std::map<std::uint64_t, std::uint64_t>& words,
                    int addressBits = 32) {
    MemoryImage image;
    image.wordBits = bits;
    image.addressBits = addressBits;
    for (const auto& [address, value] : words) {
        // bitset<64>::to_string gives 64 binary digits, most significant first, and keeping the
        // last `bits` of them gives the word. For example, bits 12 and value 0xFFF give twelve
        // '1's. Higher value bits are dropped, and `bits` must be at most 64, which the C header
        // test ensures with std::min.
        image.words[address] = std::bitset<64>(value).to_string().substr(64 - bits);
    }
    return image;
}

std::string render(const MemoryImage& image, ImageFormat format, ImageOptions options = {}) {
    // The image name is always "prog", which the C header test expects in its array and PROG_START
    // macro.
    options.format = format;
    return renderImage(image, options, "prog");
}

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int v : values) {
        // Each value is narrowed to char, so expected bytes above 127 compare as raw bytes of the
        // output string.
        text += static_cast<char>(v);
    }
    return text;
}

// Reads Intel HEX back: verifies every checksum and the end record, and returns the data
// bytes by their full address, so the writer's layout is checked by what a loader sees.
std::map<std::uint64_t, int> loadIntelHex(const std::string& text) {
    std::map<std::uint64_t, int> memory;
    std::istringstream in(text);
    std::string line;
    std::uint64_t base = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        EXPECT_FALSE(ended) << "record after the end record";
        // getline strips the LF, which leaves the CR of each CR LF record end to check and drop.
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        EXPECT_EQ(line[0], ':');
        std::vector<int> fields;
        // Takes pairs of hex digits after the colon, the checksum included.
        for (std::size_t i = 1; i + 1 < line.size(); i += 2) {
            fields.push_back(std::stoi(line.substr(i, 2), nullptr, 16));
        }
        int sum = 0;
        for (const int f : fields) {
            sum += f;
        }
        // The bytes of a record, checksum included, sum to zero modulo 256. For example, in
        // ":03010000010203F6", 03+01+00+00+01+02+03 = 0x0A, and 0x0A + 0xF6 = 0x100.
        EXPECT_EQ(sum & 0xFF, 0) << line;
        const int count = fields[0];
        EXPECT_LE(count, 16);
        // A record is its count, two address bytes, a type, the data and a checksum, so count + 5
        // fields. Stopping here keeps the later indexing within the fields read.
        if (static_cast<int>(fields.size()) != count + 5) {
            ADD_FAILURE() << "record length does not match its count: " << line;
            return memory;
        }
        // The record's 16-bit offset, high byte first.
        const std::uint64_t offset = static_cast<std::uint64_t>(fields[1] * 256 + fields[2]);
        switch (fields[3]) {
            case 0:
                // The offset cannot carry into the base, so a data record must end within its 64
                // KiB window.
                EXPECT_LE(offset + count, 0x10000u) << "record crosses a 64 KiB boundary";
                for (int i = 0; i < count; ++i) {
                    memory[base + offset + i] = fields[4 + i];
                }
                break;
            case 1:
                ended = true;
                break;
            case 2:
                // Type 2, extended segment address: the value times 16 is the base, so 0x1000
                // gives 0x10000.
                base = static_cast<std::uint64_t>(fields[4] * 256 + fields[5]) << 4;
                break;
            case 4:
                // Type 4, extended linear address: the value is the top 16 bits, so 0x0001 gives
                // base 0x10000.
                base = static_cast<std::uint64_t>(fields[4] * 256 + fields[5]) << 16;
                break;
            default:
                ADD_FAILURE() << "unexpected record type in " << line;
        }
    }
    EXPECT_TRUE(ended);
    return memory;
}

TEST(ImageFormatsTest, BinaryFillsGapsAndOrdersBytesWithinWords) {
    struct Case {
        const char* what;
        MemoryImage image;
        ImageOptions options;
        std::string expected;
    };
    ImageOptions filled;
    filled.fill = 0xAB;
    ImageOptions big;
    big.bigEndianWords = true;
    // Binary output starts at the lowest word address, so the image from address 4 starts with its
    // byte. A word over 8 bits takes whole bytes, low byte first unless bigEndianWords is set: 12
    // bits take two bytes with the top four bits zero. A missing word becomes as many fill bytes
    // as a word takes, and fill defaults to zero.
    const Case cases[] = {
        {"bytes from the first address, gap zero",
         imageOf(8, {{4, 0x11}, {6, 0x33}}),
         {},
         bytes({0x11, 0x00, 0x33})},
        {"fill byte in the gap", imageOf(8, {{4, 0x11}, {6, 0x33}}), filled,
         bytes({0x11, 0xAB, 0x33})},
        {"16-bit words little-endian",
         imageOf(16, {{0, 0x1234}, {1, 0xABCD}}),
         {},
         bytes({0x34, 0x12, 0xCD, 0xAB})},
        {"16-bit words big-endian", imageOf(16, {{0, 0x1234}}), big, bytes({0x12, 0x34})},
        {"12-bit words take two bytes, the high bits zero",
         imageOf(12, {{0, 0xFFF}}),
         {},
         bytes({0xFF, 0x0F})},
        {"a gap word is whole fill bytes", imageOf(12, {{0, 0x001}, {2, 0x002}}), filled,
         bytes({0x01, 0x00, 0xAB, 0xAB, 0x02, 0x00})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(c.image, ImageFormat::Binary, c.options), c.expected) << c.what;
    }
}

TEST(ImageFormatsTest, IntelHexRecordsOfASmallImage) {
    // Worked by hand: three bytes at 0x0100, then the end record.
    EXPECT_EQ(
        render(imageOf(8, {{0x100, 0x01}, {0x101, 0x02}, {0x102, 0x03}}), ImageFormat::IntelHex),
        ":03010000010203F6\r\n:00000001FF\r\n");
}

TEST(ImageFormatsTest, IntelHexReachesEveryByteAcrossSegmentAndLinearBoundaries) {
    struct Case {
        std::uint64_t first;
        std::uint64_t words;
        int bits;
    };
    // Across 64 KiB, from below 1 MiB to above it, high in the 4 GiB range, and 16-bit words
    // whose byte addresses are twice their word addresses.
    for (const Case& c : {Case{0xFFF9, 40, 8}, Case{0xFFFF3, 40, 8}, Case{0x1FFF8, 20, 8},
                          Case{0xFFFFFF00u, 0x100, 8}, Case{0x7FFF9, 20, 16}}) {
        std::map<std::uint64_t, std::uint64_t> words;
        for (std::uint64_t i = 0; i < c.words; ++i) {
            // The values change with i so a misplaced byte shows, and the mask keeps each within
            // the word, e.g. (i*7+3) & 0xFF for 8 bits.
            words[c.first + i] = (i * 7 + 3) & ((1u << c.bits) - 1);
        }
        const MemoryImage image = imageOf(c.bits, words);
        const std::string raw = render(image, ImageFormat::Binary);
        const std::map<std::uint64_t, int> loaded =
            loadIntelHex(render(image, ImageFormat::IntelHex));
        // The binary rendering begins at the first word's byte address, the word address times
        // bytes per word, e.g. 0x7FFF9 * 2 = 0xFFFF2 for 16-bit words.
        const std::uint64_t firstByte = c.first * (c.bits / 8);
        // The image has no gaps, so equal sizes and equal bytes at each address mean the HEX
        // records carry exactly the binary's bytes at their addresses.
        ASSERT_EQ(loaded.size(), raw.size()) << std::hex << c.first;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            ASSERT_EQ(loaded.at(firstByte + i), static_cast<unsigned char>(raw[i]))
                << std::hex << "at 0x" << firstByte + i;
        }
    }
}

TEST(ImageFormatsTest, ImagesTheFormatCannotHoldAreRefused) {
    // Intel HEX reaches 32-bit addresses, so a byte at 0x100000000 is refused. A binary from 0 to
    // 0xFFFFFFFF, whose gaps would be filled across 4 GiB, is refused too, and no format writes an
    // empty image.
    EXPECT_THROW(
        render(imageOf(8, {{0xFFFFFFFFu, 1}, {0x100000000u, 2}}, 40), ImageFormat::IntelHex),
        ImageFormatError);
    EXPECT_THROW(render(imageOf(8, {{0, 1}, {0xFFFFFFFFu, 2}}), ImageFormat::Binary),
                 ImageFormatError);
    for (const ImageFormatInfo& info : imageFormats()) {
        EXPECT_THROW(render(imageOf(8, {}), info.format), ImageFormatError) << info.name;
    }
}

TEST(ImageFormatsTest, MemhMarksEveryGapWithAnAddressLine) {
    const MemoryImage image = imageOf(16, {{2, 0x1234}, {3, 0x00AB}, {8, 0xBEEF}});
    // Byte-wise memh gives byte addresses, so 16-bit word 2 starts at @00000004 and word 8 at
    // @00000010. Words 2 and 3 run on, but the gap of words 4 to 7 needs a new address line.
    EXPECT_EQ(render(image, ImageFormat::Memh), "@00000004\n34\n12\nAB\n00\n@00000010\nEF\nBE\n");
    ImageOptions big;
    big.bigEndianWords = true;
    EXPECT_EQ(render(imageOf(16, {{0, 0x1234}}), ImageFormat::Memh, big), "@00000000\n12\n34\n");
    ImageOptions words;
    // With memhWholeWords the address lines give word addresses and each line is one word in hex,
    // three digits for 12 bits.
    words.memhWholeWords = true;
    EXPECT_EQ(render(image, ImageFormat::Memh, words), "@00000002\n1234\n00AB\n@00000008\nBEEF\n");
    EXPECT_EQ(render(imageOf(12, {{0, 0x5}}), ImageFormat::Memh, words), "@00000000\n005\n");
}

TEST(ImageFormatsTest, LogisimStartsAtZeroAndShortensRepeats) {
    // The raw file starts at address 0, so empty words 0 to 2 become "3*0" and the three equal
    // 0x1F words "3*1f". Values are lowercase hex without leading zeros.
    EXPECT_EQ(
        render(imageOf(8, {{3, 0x1F}, {4, 0x1F}, {5, 0x1F}, {6, 0x02}}), ImageFormat::Logisim),
        "v2.0 raw\n3*0 3*1f 2\n");
    // The gap's word is the fill byte cut to the word width; equal neighbours join the run.
    ImageOptions filled;
    filled.fill = 0xFF;
    // Fill 0xFF cut to 12 bits is 0xFFF, equal to word 2, so gap words 0 and 1 and word 2 make
    // "3*fff".
    EXPECT_EQ(render(imageOf(12, {{2, 0xFFF}, {3, 0x0A0}}), ImageFormat::Logisim, filled),
              "v2.0 raw\n3*fff a0\n");
    std::map<std::uint64_t, std::uint64_t> distinct;
    for (std::uint64_t i = 0; i < 9; ++i) {
        distinct[i] = i;
    }
    // Eight values go on a line, so the ninth starts a new one.
    EXPECT_EQ(render(imageOf(8, distinct), ImageFormat::Logisim), "v2.0 raw\n0 1 2 3 4 5 6 7\n8\n");
}

TEST(ImageFormatsTest, CHeaderChoosesTheElementTypeByWordWidth) {
    struct Case {
        int bits;
        const char* declaration;
        const char* firstElement;
    };
    // The element type is the narrowest of uint8/16/32/64_t that holds a word, with as many hex
    // digits as the word needs (three for 12 bits). A 72-bit word fits none, so it becomes 9
    // bytes, low byte first, giving 18 uint8_t elements for two words.
    for (const Case& c : {Case{8, "static const uint8_t prog[2]", "0x5A"},
                          Case{12, "static const uint16_t prog[2]", "0x05A"},
                          Case{16, "static const uint16_t prog[2]", "0x005A"},
                          Case{24, "static const uint32_t prog[2]", "0x00005A"},
                          Case{64, "static const uint64_t prog[2]", "0x000000000000005A"},
                          Case{72, "static const uint8_t prog[18]", "0x5A"}}) {
        MemoryImage image = imageOf(std::min(c.bits, 64), {{0x10, 0x5A}, {0x11, 0x01}});
        if (c.bits > 64) {  // wider than the helper's 64 bits: zeros on top
            for (auto& entry : image.words) {
                entry.second =
                    std::string(static_cast<std::size_t>(c.bits - 64), '0') + entry.second;
            }
            image.wordBits = c.bits;
        }
        const std::string text = render(image, ImageFormat::CHeader);
        EXPECT_NE(text.find(std::string(c.declaration) + " = {\n    " + c.firstElement + ","),
                  std::string::npos)
            << c.bits << " bits:\n"
            << text;
        // The start macro gives the first word address, 0x10, whatever the width.
        EXPECT_NE(text.find("#define PROG_START 0x10u\n"), std::string::npos) << text;
    }
}

TEST(ImageFormatsTest, CHeaderNamesAreCIdentifiers) {
    ImageOptions options;
    options.format = ImageFormat::CHeader;
    // Characters that cannot be in an identifier become underscores, and a leading digit gets the
    // "image_" prefix, so "3-stage pipe" becomes image_3_stage_pipe. The macros use its uppercase
    // form.
    const std::string text = renderImage(imageOf(8, {{0, 1}}), options, "3-stage pipe");
    EXPECT_NE(text.find("image_3_stage_pipe[1]"), std::string::npos) << text;
    EXPECT_NE(text.find("#define IMAGE_3_STAGE_PIPE_LENGTH 1u"), std::string::npos) << text;
    EXPECT_NE(text.find("#ifndef IMAGE_3_STAGE_PIPE_IMAGE_H"), std::string::npos) << text;

    // Never a keyword of C or C++, nor a name reserved to the compiler (a leading underscore,
    // two in a row), also not in the macros made of it.
    const std::pair<const char*, const char*> names[] = {
        {"int", "int_image"},       {"while", "while_image"}, {"__boot", "boot"},
        {"_Start", "Start"},        {"rom__v2-", "rom_v2"},   {"---", "image"},
        {"9lives", "image_9lives"}, {"firmware", "firmware"},
    };
    for (const auto& [base, name] : names) {
        const std::string header = renderImage(imageOf(8, {{0, 1}}), options, base);
        EXPECT_NE(header.find("static const uint8_t " + std::string(name) + "[1]"),
                  std::string::npos)
            << base << ":\n"
            << header;
        // The first comment names the file as it is.
        const std::string code = header.substr(header.find("*/"));
        EXPECT_EQ(code.find("__"), std::string::npos) << base << ":\n" << header;
    }
}

// A line near the top of the address space whose code runs past it: the listing is written
// as always, but no image can hold the word beyond.
TEST(ImageFormatsTest, AnImagePastTheAddressSpaceIsRefused) {
    valtoris::AssemblyDriver driver(nullptr);
    // The toy definition must load with result 0 before any text is assembled.
    ASSERT_EQ(driver.loadDefinition(VALTORIS_MODELS_DIR "/toy/toy.vsk"), 0);
    const valtoris::AssemblyResult past = driver.assembleText(" ORG $FFFE\n JMP $1234\n");
    EXPECT_EQ(past.status, 0);
    // The listing shows JMP as three bytes at $FFFE, so its last byte would be at 0x10000.
    EXPECT_NE(past.listing.find("FFFE  40 34 12"), std::string::npos) << past.listing;
    for (const ImageFormatInfo& info : imageFormats()) {
        try {
            render(past.image, info.format);
            ADD_FAILURE() << info.name << " wrote the image";
        } catch (const ImageFormatError& e) {
            EXPECT_STREQ(e.what(),
                         "the machine code reaches address 0x10000, beyond the processor's "
                         "16-bit address space");
        }
    }
    const valtoris::AssemblyResult top = driver.assembleText(" ORG $FFFD\n JMP $1234\n");
    // From $FFFD the three bytes end at 0xFFFF, the last address, so the image is written.
    EXPECT_EQ(render(top.image, ImageFormat::Memh), "@0000FFFD\n40\n34\n12\n");
}

TEST(ImageFormatsTest, DefaultPathsAndFormatNames) {
    const std::pair<const char*, const char*> expected[] = {{"bin", "/p/sort.bin"},
                                                            {"ihex", "/p/sort.hex"},
                                                            {"memh", "/p/sort.mem"},
                                                            {"logisim", "/p/sort.lgs"},
                                                            {"c", "/p/sort.h"}};
    for (const auto& [name, path] : expected) {
        const std::optional<ImageFormat> format = imageFormatNamed(name);
        ASSERT_TRUE(format) << name;
        // The default path keeps the program's folder and stem and replaces ".a" with the format's
        // extension.
        EXPECT_EQ(defaultImagePath("/p/sort.a", *format), std::filesystem::path(path));
    }
    // Only the listed names are known; "hex", though the Intel HEX extension, is not one of them.
    EXPECT_FALSE(imageFormatNamed("hex"));
}

}  // namespace
