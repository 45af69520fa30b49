#pragma once

#include <string>
#include <vector>

namespace valtoris {

class Program;

// One element of a format string as the checker reads it: a character of the literal text
// (escape pairs already turned into the character they stand for), a replacement call, or a
// call whose closing backquote is missing (always the last element).
struct FormatElement {
    enum class Kind { Character, Call, UnclosedCall };

    Kind kind = Kind::Character;
    char character = '\0';
    std::string name;  // the called name without the strict mark
    bool strict = false;
};

// Splits format text that still holds the lexer's escape pairs. The pairs \" \\ \` stand for
// their second character; \_ and \n are matching marks, not characters, and yield nothing.
std::vector<FormatElement> scanFormat(const std::string& text);

// The shape of an instruction field that format matching expects of a top-level format: a
// space in front unless it starts with one, and a space and a line feed at the end. Framing a
// framed format changes nothing.
std::string normaliseFormat(const std::string& text);

// The string-quote mode of a definition's program files, from its string replacements: 1 when
// all of them are singleQuoted, 2 when all are doubleQuoted, 3 when one is freeQuoted or both
// kinds occur, 0 when the definition has none.
int stringQuoteMode(const Program& program);

// Whether the character is a string quote of the program file under the mode above.
bool isStringQuote(char c, int quoteMode);

}  // namespace valtoris
