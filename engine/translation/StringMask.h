#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace valtoris {

// Strings inside a program line, read the one way that line preparation and macro
// substitution share: a quote of the string-quote mode opens a string, and only the same
// quote, not escaped, closes it.

// Whether the character at `pos` follows an odd number of backslashes.
bool isEscaped(std::string_view text, std::size_t pos);

// Reads `text` from its first character on and tells, character by character, whether it
// belongs to a string, delimiters included. Lines are read this way once each; a walk needs
// no mask of its own. The characters before the one asked about must not have changed into
// or out of quotes and backslashes.
class StringWalk {
public:
    StringWalk(std::string_view text, int stringQuoteMode);

    // Asked for 0, 1, 2, ... in turn. Inline: it runs for every character of every line.
    bool inside(std::size_t i) {
        const char c = m_text[i];
        if (m_open != 0) {
            if (c == m_open && !isEscaped(m_text, i)) {
                m_open = 0;
            }
            return true;
        }
        if ((c == '\'' && m_singleQuotes) || (c == '"' && m_doubleQuotes)) {
            m_open = c;
            return true;
        }
        return false;
    }

private:
    std::string_view m_text;
    bool m_singleQuotes;
    bool m_doubleQuotes;
    char m_open = 0;
};

// For every character of `text`: whether it belongs to a string, delimiters included.
std::vector<bool> stringMask(std::string_view text, int stringQuoteMode);

}  // namespace valtoris
