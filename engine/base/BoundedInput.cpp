/*
 * Reads text input within line and byte limits. readBounded appends the stream to the caller's
 * text in 64 KiB chunks, scans the new bytes for line feeds while remembering where the current
 * line began, and on a limit cuts the text back to that line start; readFirstLine reads single
 * bytes from the stream buffer up to a line feed.
 */
#include "base/BoundedInput.h"

#include <cstring>

namespace valtoris {

BoundedRead readBounded(std::istream& in, std::string& text, const InputLimits& limits) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    const std::size_t origin = text.size();
    // Line feeds seen so far, and where the line being read starts in `text`.
    std::size_t lineFeeds = 0;
    // Starting at `origin` keeps bytes already in `text` out of the first line's length and out of
    // any cut.
    std::size_t lineStart = origin;
    BoundedRead result;
    for (;;) {
        const std::size_t before = text.size();
        text.resize(before + kChunk);
        in.read(&text[before], static_cast<std::streamsize>(kChunk));
        const auto got = static_cast<std::size_t>(in.gcount());
        text.resize(before + got);

        // Scanning starts at the new bytes while lineStart may lie in an earlier chunk, so a line
        // split across chunks is measured whole.
        for (std::size_t at = before; at < text.size();) {
            if (lineFeeds == limits.maxLines) {
                // A byte after the last line that may be read begins one line too many.
                text.resize(lineStart);
                return {BoundedRead::Stop::TooManyLines, lineFeeds + 1, lineFeeds};
            }
            const void* found = std::memchr(&text[at], '\n', text.size() - at);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                      : text.size();
            if (end - lineStart > limits.maxLineBytes) {
                text.resize(lineStart);
                return {BoundedRead::Stop::LineTooLong, lineFeeds + 1, lineFeeds};
            }
            if (!found) {
                break;
            }
            ++lineFeeds;
            lineStart = end + 1;
            at = lineStart;
        }

        // Only a short read ends the loop; bad() tells failure from end of file.
        if (got < kChunk) {
            result.stop = in.bad() ? BoundedRead::Stop::ReadFailed : BoundedRead::Stop::End;
            result.line = lineFeeds + 1;
            result.lineFeeds = lineFeeds;
            return result;
        }
    }
}

bool readFirstLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    // A stream that is not good gives an empty line and true.
    const std::istream::sentry readable(in, true);
    if (!readable || buffer == nullptr) {
        return true;
    }
    using Traits = std::char_traits<char>;
    for (int c = buffer->sbumpc(); c != Traits::eof() && c != '\n'; c = buffer->sbumpc()) {
        if (line.size() == maxBytes) {
            // A carriage return that ends the line is no part of it.
            if (c == '\r' && Traits::eq_int_type(buffer->sgetc(), '\n')) {
                continue;
            }
            return false;
        }
        line += Traits::to_char_type(c);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

}  // namespace valtoris
