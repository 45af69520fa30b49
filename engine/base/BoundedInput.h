#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace valtoris {

// The limits every text input of the engine is read within, so that no input is read for
// ever or into all memory: a device such as /dev/zero, a file of one endless line, a FIFO
// that keeps sending. Rows are 16-bit numbers wherever a line is named.
struct InputLimits {
    std::size_t maxLines = 65535;
    std::size_t maxLineBytes = std::size_t{16} << 20;
};

// Where reading an input stopped.
struct BoundedRead {
    enum class Stop {
        End,           // the whole input was read
        TooManyLines,  // a line beyond maxLines began
        LineTooLong,   // a line grew beyond maxLineBytes
        ReadFailed,    // the stream failed before its end
    };
    Stop stop = Stop::End;
    // The 1-based line at which reading stopped: the first line beyond the limit, the line
    // that is too long, or the line being read when the stream failed.
    std::size_t line = 0;
    // The line feeds in the text kept.
    std::size_t lineFeeds = 0;
};

// Appends the bytes of `in` to `text` up to its end or its first byte beyond the limits. When
// a limit stops it, `text` holds the whole lines before the line named in the result. A
// line feed that ends the input starts no line of its own.
BoundedRead readBounded(std::istream& in, std::string& text, const InputLimits& limits = {});

// The first line of `in`, without its line feed and a carriage return before it. False when
// the line is longer than `maxBytes`; `line` then holds its first `maxBytes` bytes.
bool readFirstLine(std::istream& in, std::string& line, std::size_t maxBytes);

}  // namespace valtoris
