#pragma once

#include <string>
#include <vector>

namespace valtoris {

// Token kinds of the definition language; the numbers are part of the language's vocabulary.
enum class TokenKind : int {
    Identifier = 0,
    Number = 1,
    Operator = 2,
    Semicolon = 3,
    String = 4,
    LeftParen = 5,
    LeftBracket = 6,
    LeftBrace = 7,
    RightParen = 8,
    RightBracket = 9,
    RightBrace = 10,
    EndOfTransmission = 11,
    Keyword = 12,
    BuiltInName = 13,
    Backtick = 14,
    BinaryNumber = 15,
    HexadecimalNumber = 16,
    StringDisplay = 17,  // never produced
};

struct Token {
    TokenKind kind = TokenKind::EndOfTransmission;
    std::string text;
    int line = 0;
};

using TokenList = std::vector<Token>;

}  // namespace valtoris
