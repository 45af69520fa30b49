/*
 * Turns a MemoryImage into one of five file formats and writes it out. The image maps memory-word
 * addresses, in order, to words held as strings of '0' and '1'. renderImage first refuses images
 * with an address out of range or with no words, then dispatches to one renderer per format. The
 * raw, Intel HEX and byte-array C renderers share byteSpan, which lays the words out as bytes with
 * the gaps filled; memh, Logisim and word-array C walk the words themselves. imageFormats is the
 * one table of names and extensions used by the lookups and by defaultImagePath.
 */
#include "ImageFormats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <set>
#include <system_error>

#include "base/OutputFile.h"

namespace fs = std::filesystem;
using valtoris::MemoryImage;

namespace {

// A program that places code near both ends of a large address space would otherwise make
// a raw image of gigabytes, almost all of it filler.
constexpr std::uint64_t kMaxSpanBytes = std::uint64_t(256) << 20;

const char* const kHexDigits = "0123456789ABCDEF";

// The bytes one word needs, rounded up, so 12-bit words take 2 bytes. A zero width still gives 1,
// so divisions by the result are always defined.
std::uint64_t bytesPerWord(const MemoryImage& image) {
    return std::max<std::uint64_t>(1, (static_cast<std::uint64_t>(image.wordBits) + 7) / 8);
}

// bigEndian reverses the byte order that bytesOf gives.
std::vector<std::uint8_t> wordBytes(const std::string& word, bool bigEndian) {
    std::vector<std::uint8_t> bytes = MemoryImage::bytesOf(word);
    if (bigEndian) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

// A gap's memory word: the fill byte in every byte of the word, cut to the word width.
std::string fillWord(const MemoryImage& image, std::uint8_t fill) {
    std::string bits(static_cast<std::size_t>(image.wordBits), '0');
    for (std::size_t bit = 0; bit < bits.size(); ++bit) {
        // Bit k of the word, counted from the least significant bit at the string's end, takes bit
        // k mod 8 of fill. With fill 0xA5 and 12-bit words, the word is 0101 1010 0101.
        if ((fill >> (bit % 8)) & 1u) {
            bits[bits.size() - 1 - bit] = '1';
        }
    }
    return bits;
}

// A word in hexadecimal, one digit per started four bits; leading zeros kept when `padded`.
std::string hexOfWord(const std::string& bits, bool padded) {
    // The bits are padded on the left with zeros to whole digits, so the 10 bits 1100000001 become
    // 0011 0000 0001 and give "301". Without padding, leading zero digits are dropped but the last
    // digit is always kept, so an all-zero word gives "0".
    const std::size_t digits = std::max<std::size_t>(1, (bits.size() + 3) / 4);
    const std::string full = std::string(digits * 4 - bits.size(), '0') + bits;
    std::string hex;
    for (std::size_t i = 0; i < digits; ++i) {
        int value = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            value = value * 2 + (full[i * 4 + b] == '1' ? 1 : 0);
        }
        if (padded || !hex.empty() || value != 0 || i + 1 == digits) {
            hex += kHexDigits[value];
        }
    }
    return hex;
}

// Digits are built from the low end. There is always at least one digit, zeros are added up to
// minDigits, and nothing is ever cut, so hexOfNumber(0x1234, 2) is "1234".
std::string hexOfNumber(std::uint64_t value, int minDigits) {
    std::string hex;
    do {
        hex.insert(hex.begin(), kHexDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(hex.size()) < minDigits) {
        hex.insert(0, static_cast<std::size_t>(minDigits) - hex.size(), '0');
    }
    return hex;
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Both need a non-empty image; renderImage refuses an empty one before any renderer runs.
std::uint64_t firstAddress(const MemoryImage& image) {
    return image.words.begin()->first;
}
std::uint64_t lastAddress(const MemoryImage& image) {
    return image.words.rbegin()->first;
}

// Compares by division so that words times unitBytes cannot overflow. Callers pass bytesPerWord or
// elementBits / 8, and neither is zero.
void checkSpan(std::uint64_t words, std::uint64_t unitBytes) {
    if (words > kMaxSpanBytes / unitBytes) {
        throw ImageFormatError(
            "the machine code spans more than 256 MiB from its lowest to its "
            "highest address");
    }
}

// The bytes from the lowest to the highest filled address, gaps filled, and the byte
// address of the first.
struct ByteSpan {
    std::uint64_t firstByte = 0;
    std::vector<std::uint8_t> bytes;
};

// The word at address a lands at byte (a - first) * perWord of the buffer. For example, 16-bit
// words at 0x10 and 0x12 give 6 bytes with bytes 2 and 3 set to fill, and firstByte is 0x20.
// checkSpan bounds the buffer size, and the overflow test keeps firstByte exact.
ByteSpan byteSpan(const MemoryImage& image, const ImageOptions& options) {
    const std::uint64_t perWord = bytesPerWord(image);
    const std::uint64_t first = firstAddress(image);
    checkSpan(lastAddress(image) - first + 1, perWord);
    if (first > std::numeric_limits<std::uint64_t>::max() / perWord) {
        throw ImageFormatError("the machine code lies beyond the reach of byte addresses");
    }
    ByteSpan span;
    span.firstByte = first * perWord;
    span.bytes.assign((lastAddress(image) - first + 1) * perWord, options.fill);
    for (const auto& [address, word] : image.words) {
        const std::vector<std::uint8_t> bytes = wordBytes(word, options.bigEndianWords);
        std::copy(bytes.begin(), bytes.end(), span.bytes.begin() + (address - first) * perWord);
    }
    return span;
}

std::string renderBinary(const MemoryImage& image, const ImageOptions& options) {
    const ByteSpan span = byteSpan(image, options);
    return std::string(span.bytes.begin(), span.bytes.end());
}

// One record: a colon, the byte count, a 16-bit offset, the type, the data, then the checksum. The
// checksum is the two's complement of the low byte of the sum of all preceding bytes, so the whole
// record sums to zero modulo 256. Lines end in CR LF.
void intelHexRecord(std::string& out, std::uint8_t type, std::uint16_t offset,
                    const std::uint8_t* data, std::size_t size) {
    std::uint8_t sum = static_cast<std::uint8_t>(size + (offset >> 8) + (offset & 0xFF) + type);
    out += ':' + hexOfNumber(size, 2) + hexOfNumber(offset, 4) + hexOfNumber(type, 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += hexOfNumber(data[i], 2);
        sum = static_cast<std::uint8_t>(sum + data[i]);
    }
    out += hexOfNumber(static_cast<std::uint8_t>(-sum), 2) + "\r\n";
}

// Records as GNU objcopy lays them out, so that tools fed by objcopy read the same file:
// 16 data bytes each from the first address on, never across a 64 KiB boundary, extended
// segment addresses below 1 MiB and extended linear addresses above.
std::string renderIntelHex(const MemoryImage& image, const ImageOptions& options) {
    const ByteSpan span = byteSpan(image, options);
    // The last byte address is compared, not the one past it, so a span ending exactly at
    // 0xFFFFFFFF is accepted.
    if (span.firstByte + span.bytes.size() - 1 > 0xFFFFFFFFu) {
        throw ImageFormatError("Intel HEX reaches only byte addresses below 4 GiB");
    }
    std::string out;
    std::uint64_t where = span.firstByte;
    std::uint64_t segmentBase = 0;
    std::uint64_t linearBase = 0;
    std::size_t position = 0;
    while (position < span.bytes.size()) {
        std::size_t count = std::min<std::size_t>(16, span.bytes.size() - position);
        // A new base record is written only when the current byte lies beyond the 64 KiB window of
        // the current base. Both bases start at 0, so an image below 64 KiB gets none.
        if (where > segmentBase + linearBase + 0xFFFF) {
            // Below 1 MiB, and before any linear record, a type 2 record gives the segment as a
            // paragraph number. For where 0x23450 the base is 0x20000 and the record data is 20
            // 00.
            if (linearBase == 0 && where <= 0xFFFFF) {
                segmentBase = where & 0xF0000;
                const std::uint8_t segment[2] = {static_cast<std::uint8_t>(segmentBase >> 12), 0};
                intelHexRecord(out, 2, 0, segment, 2);
            } else {
                // Before switching to linear addressing, a nonzero segment base is reset with a
                // zero segment record, because offsets here are taken from the sum of both bases.
                if (segmentBase != 0) {
                    const std::uint8_t zero[2] = {0, 0};
                    intelHexRecord(out, 2, 0, zero, 2);
                    segmentBase = 0;
                }
                linearBase = where & 0xFFFF0000u;
                const std::uint8_t upper[2] = {static_cast<std::uint8_t>(linearBase >> 24),
                                               static_cast<std::uint8_t>(linearBase >> 16)};
                intelHexRecord(out, 4, 0, upper, 2);
            }
        }
        const std::uint64_t offset = where - (segmentBase + linearBase);
        // A record is cut at the 64 KiB boundary so that its offset never wraps: an offset of
        // 0xFFF8 gets 8 bytes. The next pass then finds where past the window and writes a new
        // base record.
        if (offset + count > 0xFFFF) {
            count = static_cast<std::size_t>(0x10000 - offset);
        }
        intelHexRecord(out, 0, static_cast<std::uint16_t>(offset), &span.bytes[position], count);
        where += count;
        position += count;
    }
    // The type 1 end-of-file record closes the file.
    intelHexRecord(out, 1, 0, nullptr, 0);
    return out;
}

// One entry per line; an "@address" line starts the file and every run after a gap, in the
// unit of the entries (bytes or memory words).
std::string renderMemh(const MemoryImage& image, const ImageOptions& options) {
    // With memhWholeWords each entry is a word and addresses stay word addresses; otherwise each
    // entry is a byte and addresses are scaled by bytesPerWord.
    const std::uint64_t perWord = options.memhWholeWords ? 1 : bytesPerWord(image);
    if (lastAddress(image) > std::numeric_limits<std::uint64_t>::max() / perWord) {
        throw ImageFormatError("the machine code lies beyond the reach of byte addresses");
    }
    std::string out;
    bool first = true;
    std::uint64_t next = 0;
    for (const auto& [address, word] : image.words) {
        const std::uint64_t unit = address * perWord;
        // An @ line is written for the first word, and again whenever an address does not follow
        // straight on from the previous entries. With 2-byte words split into bytes, words at 0
        // and 1 run on, while a word at 5 starts @0000000A.
        if (first || unit != next) {
            out += '@' + hexOfNumber(unit, 8) + '\n';
            first = false;
        }
        if (options.memhWholeWords) {
            out += hexOfWord(word, true) + '\n';
        } else {
            for (const std::uint8_t byte : wordBytes(word, options.bigEndianWords)) {
                out += hexOfNumber(byte, 2) + '\n';
            }
        }
        next = unit + perWord;
    }
    return out;
}

// A component's contents begin at address 0, so the image is written from 0 with the gaps
// filled; repeats shrink to "N*value", which keeps a program placed high up small.
std::string renderLogisim(const MemoryImage& image, const ImageOptions& options) {
    std::string out = "v2.0 raw\n";
    int onLine = 0;
    std::string runValue;
    std::uint64_t runLength = 0;
    // Writes the pending run as value, or as count*value when it repeats, with eight entries to a
    // line.
    auto flush = [&]() {
        if (runLength == 0) {
            return;
        }
        out += onLine == 0 ? "" : " ";
        if (runLength > 1) {
            out += std::to_string(runLength) + '*';
        }
        out += runValue;
        if (++onLine == 8) {
            out += '\n';
            onLine = 0;
        }
        runLength = 0;
    };
    // Equal consecutive values merge into one run, whether they come from gap words or real words.
    // With fill 0 and words 0 and 7 at addresses 3 and 4, the data line is "4*0 7".
    auto add = [&](const std::string& value, std::uint64_t count) {
        if (runLength != 0 && value != runValue) {
            flush();
        }
        runValue = value;
        runLength += count;
    };
    // The gap word and the real words use the same unpadded lowercase form, so equal values also
    // compare equal as strings.
    const std::string gap = lowercase(hexOfWord(fillWord(image, options.fill), false));
    std::uint64_t cursor = 0;
    for (const auto& [address, word] : image.words) {
        if (address > cursor) {
            add(gap, address - cursor);
        }
        add(lowercase(hexOfWord(word, false)), 1);
        cursor = address + 1;
    }
    flush();
    // Ends a last line that holds fewer than eight entries.
    if (onLine != 0) {
        out += '\n';
    }
    return out;
}

// The words of C and C++ that no array may be called, and so no image.
bool isCKeyword(const std::string& name) {
    static const std::set<std::string> keywords = {
        "alignas",       "alignof",
        "and",           "and_eq",
        "asm",           "auto",
        "bitand",        "bitor",
        "bool",          "break",
        "case",          "catch",
        "char",          "class",
        "compl",         "concept",
        "const",         "consteval",
        "constexpr",     "constinit",
        "continue",      "co_await",
        "co_return",     "co_yield",
        "decltype",      "default",
        "delete",        "do",
        "double",        "else",
        "enum",          "explicit",
        "export",        "extern",
        "false",         "float",
        "for",           "friend",
        "goto",          "if",
        "inline",        "int",
        "long",          "mutable",
        "namespace",     "new",
        "noexcept",      "not",
        "not_eq",        "nullptr",
        "operator",      "or",
        "or_eq",         "private",
        "protected",     "public",
        "register",      "reinterpret_cast",
        "requires",      "restrict",
        "return",        "short",
        "signed",        "sizeof",
        "static",        "static_assert",
        "static_cast",   "struct",
        "switch",        "template",
        "this",          "thread_local",
        "throw",         "true",
        "try",           "typedef",
        "typeid",        "typename",
        "typeof",        "union",
        "unsigned",      "using",
        "virtual",       "void",
        "volatile",      "wchar_t",
        "while",         "xor",
        "xor_eq",        "const_cast",
        "dynamic_cast",  "char8_t",
        "char16_t",      "char32_t",
        "typeof_unqual",
    };
    return keywords.count(name) != 0;
}

// A C identifier made of `text` that is neither a keyword nor a name reserved to the
// implementation (no leading underscore, no double underscore), so that the header also
// compiles as C++ and its macros, the name in capitals with suffixes, are as valid.
std::string cIdentifier(const std::string& text) {
    // Each non-alphanumeric character becomes '_', runs of them collapse to one, and leading and
    // trailing ones are dropped. For example, "boot-rom v2.asm" gives boot_rom_v2_asm, "8080"
    // gives image_8080, "for" gives for_image, and a name with no letters or digits gives image.
    std::string name;
    for (const unsigned char c : text) {
        const char part = std::isalnum(c) ? static_cast<char>(c) : '_';
        if (part != '_' || (!name.empty() && name.back() != '_')) {
            name += part;
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        name.insert(0, name.empty() ? "image" : "image_");
    }
    if (isCKeyword(name)) {
        name += "_image";
    }
    return name;
}

std::string uppercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Memory words up to 64 bits become array elements of the smallest fitting type; wider ones
// are laid out as bytes, like the raw image.
std::string renderCHeader(const MemoryImage& image, const ImageOptions& options,
                          const std::string& symbolBase) {
    const int bits = image.wordBits;
    // Words of 8 bits or fewer, and those wider than 64, go out as bytes. Other widths widen to
    // 16, 32 or 64 bits, so a 12-bit word becomes a uint16_t element.
    const bool asBytes = bits <= 8 || bits > 64;
    const int elementBits = asBytes ? 8 : bits <= 16 ? 16 : bits <= 32 ? 32 : 64;
    std::vector<std::string> elements;
    if (asBytes) {
        for (const std::uint8_t byte : byteSpan(image, options).bytes) {
            elements.push_back(hexOfNumber(byte, 2));
        }
    } else {
        // A word array runs from the first address with the gaps filled by the padded fill word,
        // so element i is the word at _START + i.
        checkSpan(lastAddress(image) - firstAddress(image) + 1,
                  static_cast<std::uint64_t>(elementBits / 8));
        const std::string gap = hexOfWord(fillWord(image, options.fill), true);
        std::uint64_t cursor = firstAddress(image);
        for (const auto& [address, word] : image.words) {
            for (; cursor < address; ++cursor) {
                elements.push_back(gap);
            }
            elements.push_back(hexOfWord(word, true));
            cursor = address + 1;
        }
    }

    const std::string name = cIdentifier(symbolBase);
    const std::string macro = uppercase(name);
    const std::string type = "uint" + std::to_string(elementBits) + "_t";
    const std::string length = std::to_string(elements.size());
    std::string out = "/* Machine code of " + symbolBase + ", written by valtoris-asm. */\n";
    out += "#ifndef " + macro + "_IMAGE_H\n#define " + macro + "_IMAGE_H\n\n";
    out += "#include <stdint.h>\n\n";
    out += "/* Memory word address of " + name + "[0]";
    // When wider words are laid out as bytes, this comment tells the reader how many array bytes
    // make one memory word; _START stays a word address.
    out += asBytes && bits > 8 ? std::string("; every word is ") +
                                     std::to_string(bytesPerWord(image)) + " bytes */\n"
                               : " */\n";
    out += "#define " + macro + "_START 0x" + hexOfNumber(firstAddress(image), 1) + "u\n";
    out += "/* Number of elements of " + name + " */\n";
    out += "#define " + macro + "_LENGTH " + length + "u\n\n";
    out += "static const " + type + " " + name + "[" + length + "] = {";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Twelve byte elements, or eight word elements, per line.
        out += i % (asBytes ? 12 : 8) == 0 ? "\n    " : " ";
        out += "0x" + elements[i] + ",";
    }
    out += "\n};\n\n#endif\n";
    return out;
}

}  // namespace

// Built once as a function-local static. Its first entry, the raw binary format, is
// imageFormatInfo's fallback.
const std::vector<ImageFormatInfo>& imageFormats() {
    static const std::vector<ImageFormatInfo> formats = {
        {ImageFormat::Binary, "bin", ".bin", "Raw binary"},
        {ImageFormat::IntelHex, "ihex", ".hex", "Intel HEX"},
        {ImageFormat::Memh, "memh", ".mem", "Verilog $readmemh"},
        {ImageFormat::Logisim, "logisim", ".lgs", "Logisim v2.0 raw"},
        {ImageFormat::CHeader, "c", ".h", "C header"},
    };
    return formats;
}

const ImageFormatInfo& imageFormatInfo(ImageFormat format) {
    for (const ImageFormatInfo& info : imageFormats()) {
        if (info.format == format) {
            return info;
        }
    }
    // Reached only for a format missing from the table, which then falls back to the raw binary
    // entry.
    return imageFormats().front();
}

// Matches the short name, such as "ihex", case-sensitively; extensions and titles are not matched.
std::optional<ImageFormat> imageFormatNamed(const std::string& name) {
    for (const ImageFormatInfo& info : imageFormats()) {
        if (name == info.name) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::string renderImage(const MemoryImage& image, const ImageOptions& options,
                        const std::string& symbolBase) {
    // firstAddressBeyond holds the hexadecimal digits of an out-of-range address. More than 16
    // digits means past 64 bits; otherwise the address is past the processor's own address width.
    if (!image.firstAddressBeyond.empty()) {
        const bool beyond64 = image.firstAddressBeyond.size() > 16;
        throw ImageFormatError(
            "the machine code reaches address 0x" + image.firstAddressBeyond + ", beyond " +
            (beyond64
                 ? std::string("the 64-bit addresses that images can hold")
                 : "the processor's " + std::to_string(image.addressBits) + "-bit address space"));
    }
    // Checked before dispatch, because every renderer reads the first or last address.
    if (image.empty()) {
        throw ImageFormatError("the program has no machine code");
    }
    switch (options.format) {
        case ImageFormat::Binary:
            return renderBinary(image, options);
        case ImageFormat::IntelHex:
            return renderIntelHex(image, options);
        case ImageFormat::Memh:
            return renderMemh(image, options);
        case ImageFormat::Logisim:
            return renderLogisim(image, options);
        case ImageFormat::CHeader:
            return renderCHeader(image, options, symbolBase);
    }
    // Reached only for a value outside the enum.
    return {};
}

// For example, prog.txt with Intel HEX gives prog.hex in the same directory.
fs::path defaultImagePath(const fs::path& programPath, ImageFormat format) {
    fs::path target = programPath;
    target.replace_extension(imageFormatInfo(format).extension);
    return target;
}

std::string writeImageFile(const fs::path& target, const std::string& contents,
                           valtoris::TemporaryFiles* temporaries) {
    return valtoris::writeFileSafely(target, contents, temporaries);
}

// symlink_status keeps a symbolic link at the target from being followed, so it is left in place.
// Errors are ignored, so a missing file or a failed removal is silent.
void removeStaleImage(const fs::path& target) {
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(target, ignored))) {
        fs::remove(target, ignored);
    }
}
