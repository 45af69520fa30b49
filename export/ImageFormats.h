#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/MemoryImage.h"

namespace valtoris {
class TemporaryFiles;
}

// The files that the machine code of an assembled program can be exported as, for the tools
// that load it into real or simulated hardware.
enum class ImageFormat {
    Binary,    // raw bytes from the lowest to the highest filled address
    IntelHex,  // Intel HEX of the raw bytes at their byte addresses
    Memh,      // Verilog $readmemh text
    Logisim,   // "v2.0 raw" contents of Logisim ROM/RAM components
    CHeader,   // a C array with its start address and length
};

struct ImageOptions {
    ImageFormat format = ImageFormat::Binary;
    // Byte that fills the gaps between filled addresses.
    std::uint8_t fill = 0;
    // Byte order within a memory word wider than 8 bits; the least significant byte comes
    // first unless this is set.
    bool bigEndianWords = false;
    // $readmemh text with one memory word per line instead of one byte.
    bool memhWholeWords = false;
};

// An image that the chosen format cannot express (an address beyond its reach, a span too
// large to write).
class ImageFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImageFormatInfo {
    ImageFormat format;
    const char* name;       // as given to --format
    const char* extension;  // of the file written beside the program
    const char* title;      // as the editor shows it
};

const std::vector<ImageFormatInfo>& imageFormats();
const ImageFormatInfo& imageFormatInfo(ImageFormat format);
std::optional<ImageFormat> imageFormatNamed(const std::string& name);

// The file contents of `image` in the chosen format. `symbolBase` names the C array and its
// macros (made into a C identifier). Throws ImageFormatError.
std::string renderImage(const valtoris::MemoryImage& image, const ImageOptions& options,
                        const std::string& symbolBase);

// Where the image of `programPath` goes without an explicit name: beside the program, with
// the format's extension in place of the program's.
std::filesystem::path defaultImagePath(const std::filesystem::path& programPath,
                                       ImageFormat format);

// Writes `contents` to `target` as every output is written (valtoris::OutputFile): a failed
// write never leaves a truncated image or replaces an old one. Returns an empty string or the
// file and the system's reason. `temporaries` hears of the temporary file.
std::string writeImageFile(const std::filesystem::path& target, const std::string& contents,
                           valtoris::TemporaryFiles* temporaries = nullptr);
// Removes an image left from an earlier assembling; a missing file is no problem. Only a
// regular file is removed: a device, a FIFO or a link that the image was written through
// stays.
void removeStaleImage(const std::filesystem::path& target);
