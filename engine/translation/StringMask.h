#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace valtoris {

// Strings inside a program line, read the one way that line preparation and macro
// substitution share: a quote of the string-quote mode opens a string, and only the same
// quote, not escaped, closes it.

// Whether the character at `pos` follows an odd number of backslashes.
bool isEscaped(const std::string& text, std::size_t pos);

// For every character of `text`: whether it belongs to a string, delimiters included.
std::vector<bool> stringMask(const std::string& text, int stringQuoteMode);

}  // namespace valtoris
