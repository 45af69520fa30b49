#pragma once

#include <array>
#include <string>

namespace valtoris {

// Character classes of program text as the POSIX locale has them. Program lines are bytes and
// only ASCII reaches the analysis, so these never depend on the process locale.

inline bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isAsciiHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Letters, digits and '_': what label names and keywords are made of.
inline bool isNameChar(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

inline char toUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `c` is one of the definition's separators. The list holds a few characters, so a
// plain loop beats a library search, which matters on the per-character paths of matching.
inline bool isOneOf(const std::string& characters, char c) {
    for (const char s : characters) {
        if (s == c) {
            return true;
        }
    }
    return false;
}

// For every byte: whether it is one of `characters`, for tests made per character of a line.
inline std::array<bool, 256> characterTable(const std::string& characters) {
    std::array<bool, 256> table{};
    for (const char c : characters) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}

}  // namespace valtoris
