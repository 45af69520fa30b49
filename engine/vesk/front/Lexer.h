#pragma once

#include <istream>
#include <string>
#include <vector>

#include "vesk/front/Token.h"

namespace valtoris {

// The reserved names of VESK, in the language's own order (later stages index and list them).
const std::vector<std::string>& vesKeywords();
const std::vector<std::string>& builtInNames();

// Turns a definition file into its complete token list. The whole file is tokenised before
// parsing starts; the list always ends with the end-of-transmission token.
//
// A lexer holds only the state of one run and may be reused: every call of `tokenise` starts
// afresh, also after a run that ended with an exception.
class Lexer {
public:
    static constexpr const char* kEndOfTransmissionText = "<end of transmission>";
    // The end-of-transmission token carries this line, not the file's last line; the parser
    // reports errors at the end of the file with it.
    static constexpr int kEndOfTransmissionLine = 25;

    // Reads `in` through its buffer up to the end; a stream that is not readable reads as an
    // empty file. Throws `LexicalException` at the first lexical error and `CommentException`
    // for a block comment that is never closed.
    TokenList tokenise(std::istream& in);

    // Forgets the stream and the position of the last run.
    void reset();

private:
    void advance();
    int peek() const;
    void take();
    void countLine();

    void skipWhiteSpaceAndComments();
    void skipLineComment();
    void skipBlockComment();
    void skipGapAfterPrefix();

    Token scanToken();
    Token scanIdentifier();
    Token scanNumber();
    Token scanPrefixedNumber(bool hexadecimal);
    Token scanString();
    Token scanOperator();
    Token finishToken(TokenKind kind);

    [[noreturn]] void fail(const std::string& message) const;

    std::streambuf* m_input = nullptr;
    int m_current = std::char_traits<char>::eof();
    int m_line = 1;
    std::string m_text;
};

}  // namespace valtoris
