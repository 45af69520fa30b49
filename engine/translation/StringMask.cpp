#include "translation/StringMask.h"

#include "vesk/check/FormatText.h"

namespace valtoris {

bool isEscaped(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    while (pos > count && text[pos - count - 1] == '\\') {
        ++count;
    }
    return count % 2 == 1;
}

StringWalk::StringWalk(std::string_view text, int stringQuoteMode)
    : m_text(text),
      m_singleQuotes(isStringQuote('\'', stringQuoteMode)),
      m_doubleQuotes(isStringQuote('"', stringQuoteMode)) {}

std::vector<bool> stringMask(std::string_view text, int stringQuoteMode) {
    std::vector<bool> inside(text.size(), false);
    StringWalk walk(text, stringQuoteMode);
    for (std::size_t i = 0; i < text.size(); ++i) {
        inside[i] = walk.inside(i);
    }
    return inside;
}

}  // namespace valtoris
