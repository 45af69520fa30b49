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

// For every character of `text`: whether it belongs to a string, delimiters included.
std::vector<bool> stringMask(std::string_view text, int stringQuoteMode);

}  // namespace valtoris
