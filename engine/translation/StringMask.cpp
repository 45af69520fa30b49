/*
 * Marks the characters of a line that sit inside a quoted string. stringMask scans once, keeping
 * the open quote, and isEscaped decides whether a matching quote really closes the string.
 */
#include "translation/StringMask.h"

#include "vesk/check/FormatText.h"

namespace valtoris {

bool isEscaped(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    while (pos > count && text[pos - count - 1] == '\\') {
        ++count;
    }
    // Paired backslashes cancel: after two, the quote is unescaped; after three, escaped.
    return count % 2 == 1;
}

std::vector<bool> stringMask(std::string_view text, int stringQuoteMode) {
    const bool singleQuotes = isStringQuote('\'', stringQuoteMode);
    const bool doubleQuotes = isStringQuote('"', stringQuoteMode);
    std::vector<bool> inside(text.size(), false);
    // Zero while outside a string; otherwise the quote that closes it.
    char open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open != 0) {
            if (c == open && !isEscaped(text, i)) {
                open = 0;
            }
            inside[i] = true;
        } else if ((c == '\'' && singleQuotes) || (c == '"' && doubleQuotes)) {
            open = c;
            inside[i] = true;
        }
    }
    return inside;
}

}  // namespace valtoris
