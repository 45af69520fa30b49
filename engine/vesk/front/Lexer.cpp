/*
 * Converts a VESK definition, read byte by byte from a stream buffer, into a TokenList with one
 * byte of lookahead: m_current holds the byte being examined and peek shows the next one without
 * consuming it. tokenise resets the state, skips white space and comments between tokens, and
 * dispatches on each token's first byte to a scanner for names, numbers, strings or operators.
 * Each scanner collects the token's text in m_text through take and hands it to finishToken, which
 * pairs it with the current line. Lines are counted only where a newline is consumed. Errors go
 * through fail as LexicalException, except an unclosed block comment, which throws
 * CommentException.
 */
#include "vesk/front/Lexer.h"

#include <climits>
#include <unordered_set>
#include <utility>

#include "base/Exceptions.h"

namespace valtoris {

namespace {

// The int that sbumpc and sgetc return at the end of the buffer; it is distinct from every byte
// value, so none of the character classes below match it.
constexpr int kEof = std::char_traits<char>::eof();

// Character classes of the "C" locale, written out so that neither the process locale nor
// bytes above 127 (which arrive here as 128..255) can change how a definition is read.
bool isSpace(int c) {
    // Space plus the range tab through carriage return, which covers tab, line feed, vertical tab,
    // form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(int c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isNameStart(int c) {
    return isLetter(c) || c == '_';
}
bool isNamePart(int c) {
    return isLetter(c) || isDigit(c) || c == '_';
}

// The characters that may follow a backslash in a string; the pair is kept as written and
// interpreted by the stages that use the string.
bool isEscapable(int c) {
    // A backslash before any character not listed here is a lexical error in scanString.
    return c == '"' || c == '\\' || c == '_' || c == '`' || c == 'n' || c == 't';
}

// Keywords are tested before built-in names. Both sets are built once, on the first call, from the
// two lists, so lookups match exact, case-sensitive text.
TokenKind classifyName(const std::string& name) {
    static const std::unordered_set<std::string> keywords(vesKeywords().begin(),
                                                          vesKeywords().end());
    static const std::unordered_set<std::string> builtIns(builtInNames().begin(),
                                                          builtInNames().end());
    if (keywords.count(name) != 0) {
        return TokenKind::Keyword;
    }
    if (builtIns.count(name) != 0) {
        return TokenKind::BuiltInName;
    }
    return TokenKind::Identifier;
}

}  // namespace

const std::vector<std::string>& vesKeywords() {
    // A function-local static built on first use, so the returned reference stays valid for the
    // rest of the program.
    static const std::vector<std::string> keywords = {
        "VESK_debug",    "globals",      "init",           "init_1st_pass",
        "init_2nd_pass", "integers",     "free",           "signed",
        "unsigned",      "label",        "nolabel",        "indexes",
        "reals",         "ieee_32",      "ieee_64",        "strings",
        "terminated",    "singleQuoted", "doubleQuoted",   "freeQuoted",
        "registers",     "macro",        "base",           "other",
        "functions",     "replacements", "reserved_words", "instructions",
        "directives",    "int",          "void",           "if",
        "else",          "while",        "return",
    };
    return keywords;
}

const std::vector<std::string>& builtInNames() {
    static const std::vector<std::string> names = {
        "setBit",
        "setBits",
        "clearBit",
        "clearBits",
        "notBit",
        "notBits",
        "getBit",
        "getBits",
        "getBitAsInt",
        "getBitsAsInt",
        "setProcessorName",
        "setAddressWidth",
        "setMemoryWordWidth",
        "setCodeAlign",
        "setCommentSign",
        "setSeparators",
        "setIgnoreCase",
        "setMaxLabelLength",
        "setBinaryPrefix",
        "setBinarySufix",
        "setDecimalPrefix",
        "setDecimalSufix",
        "setHexadecimalPrefix",
        "setHexadecimalSufix",
        "setMacroBegin",
        "setMacroEnd",
        "setMacroParameterPrefix",
        "emitNumber",
        "emitBits",
        "emitNextWord",
        "asmLC",
        "defaultBase",
        "setWordsPerLine",
        "currentLineNumber",
        "currentMacroLineNumber",
        "errorCounter",
        "passNumber",
        "insideMacro",
        "currentLineHasLabel",
        "currentLabelValue",
        "updatePrecedingLabels",
        "findPrecedingLabels",
        "error",
        "warning",
        "exit",
        "print",
        "isNumber",
        "isLabel",
        "hasKnownValue",
        "hasUnknownValue",
        "lengthOf",
        "getChar",
    };
    return names;
}

void Lexer::reset() {
    m_input = nullptr;
    // m_current is set to end-of-input so that a lexer with no stream reads as finished.
    m_current = kEof;
    m_line = 1;
    m_text.clear();
}

TokenList Lexer::tokenise(std::istream& in) {
    reset();
    // With noskipws set, the sentry checks the stream's state without skipping leading white
    // space. A failed or ended stream leaves m_input null, every read then returns end-of-input,
    // and the list holds only the end token.
    const std::istream::sentry readable(in, true);
    if (readable) {
        m_input = in.rdbuf();
    }
    // Loads the first byte into m_current before any scanning.
    advance();

    TokenList tokens;
    for (;;) {
        skipWhiteSpaceAndComments();
        // A byte with nothing after it never starts a token, so the file's last byte is
        // dropped unless it belongs to a token that began earlier.
        if (m_current == kEof || peek() == kEof) {
            break;
        }
        tokens.push_back(scanToken());
    }
    tokens.push_back(
        Token{TokenKind::EndOfTransmission, kEndOfTransmissionText, kEndOfTransmissionLine});
    // After a normal return the lexer holds no pointer into the caller's stream; after an
    // exception the pointer stays until the next reset.
    m_input = nullptr;
    return tokens;
}

void Lexer::advance() {
    // sbumpc consumes the byte and returns it as a non-negative int, so bytes above 127 arrive as
    // 128..255 and not as negative values.
    m_current = m_input != nullptr ? m_input->sbumpc() : kEof;
}

int Lexer::peek() const {
    return m_input != nullptr ? m_input->sgetc() : kEof;
}

void Lexer::take() {
    // Appends m_current to the token text and moves on. Every caller has already ruled out
    // end-of-input, so the cast always sees a real byte.
    m_text += static_cast<char>(m_current);
    advance();
}

void Lexer::countLine() {
    // Saturates rather than overflowing on a file of more than INT_MAX lines.
    if (m_line < INT_MAX) {
        ++m_line;
    }
}

// Loops until a byte that is neither white space nor the start of a comment, so a run mixing
// spaces, line comments and block comments is skipped in one call.
void Lexer::skipWhiteSpaceAndComments() {
    for (;;) {
        if (isSpace(m_current)) {
            if (m_current == '\n') {
                countLine();
            }
            advance();
        } else if (m_current == '/' && peek() == '/') {
            skipLineComment();
        } else if (m_current == '/' && peek() == '*') {
            skipBlockComment();
        } else {
            return;
        }
    }
}

void Lexer::skipLineComment() {
    // Stops at the newline or at end-of-input. The newline is counted and consumed here, so the
    // caller sees the first byte of the next line.
    while (m_current != '\n' && m_current != kEof) {
        advance();
    }
    if (m_current == '\n') {
        countLine();
        advance();
    }
}

void Lexer::skipBlockComment() {
    // The search for the closing star starts at the opening star, so "/*/" is a whole comment.
    advance();
    for (;;) {
        if (m_current == kEof) {
            throw CommentException{"VESK-Lexical error, comment runs to the end of the file!\n"};
        }
        if (m_current == '*' && peek() == '/') {
            advance();
            advance();
            return;
        }
        // Newlines inside the comment still count, so tokens after it carry the right line.
        if (m_current == '\n') {
            countLine();
        }
        advance();
    }
}

void Lexer::skipGapAfterPrefix() {
    for (;;) {
        if (isSpace(m_current)) {
            if (m_current == '\n') {
                countLine();
            }
            advance();
        } else if (m_current == '/' && peek() == '/') {
            skipLineComment();
        } else {
            return;
        }
    }
}

Token Lexer::scanToken() {
    m_text.clear();
    // The choice rests on the first byte alone, and any byte that starts no name, number or string
    // is treated as an operator.
    if (isNameStart(m_current)) {
        return scanIdentifier();
    }
    if (isDigit(m_current)) {
        return scanNumber();
    }
    if (m_current == '"') {
        return scanString();
    }
    return scanOperator();
}

Token Lexer::scanIdentifier() {
    while (isNamePart(m_current)) {
        take();
    }
    return finishToken(classifyName(m_text));
}

Token Lexer::scanNumber() {
    // A prefixed base is chosen only when '0' is followed by b, B, x or X; '0' alone and '07' are
    // read as decimal.
    if (m_current == '0') {
        const int next = peek();
        if (next == 'b' || next == 'B') {
            return scanPrefixedNumber(false);
        }
        if (next == 'x' || next == 'X') {
            return scanPrefixedNumber(true);
        }
    }
    while (isDigit(m_current)) {
        take();
    }
    // A letter right after the digits, as in '12ab', is rejected instead of being split into a
    // number and a name.
    if (isLetter(m_current)) {
        fail("incorrect number entry!");
    }
    return finishToken(TokenKind::Number);
}

Token Lexer::scanPrefixedNumber(bool hexadecimal) {
    // Drops the '0' and the base letter, which are not part of the text, then allows white space
    // and line comments before the digits; '0x 1F' gives the text '1F'.
    advance();
    advance();
    skipGapAfterPrefix();
    if (hexadecimal) {
        while (isHexDigit(m_current)) {
            take();
        }
        // After the digits, any letter left is one of G-Z or g-z.
        if (isLetter(m_current)) {
            fail("incorrect hexadecimal number entry!");
        }
        return finishToken(TokenKind::HexadecimalNumber);
    }
    while (m_current == '0' || m_current == '1') {
        take();
    }
    // A digit 2-9 or a letter after the binary digits, as in '0b102', is an error. The digits may
    // also be empty, as in '0b;'.
    if (isDigit(m_current) || isLetter(m_current)) {
        fail("incorrect binary number entry!");
    }
    return finishToken(TokenKind::BinaryNumber);
}

Token Lexer::scanString() {
    // Skips the opening quote; neither quote becomes part of the text.
    advance();
    for (;;) {
        if (m_current == kEof) {
            fail("unterminated string (missing closing quote)!\n");
        }
        if (m_current == '\n') {
            fail("unterminated string (string cannot extend across multiple lines)!\n");
        }
        if (m_current == '"') {
            advance();
            return finishToken(TokenKind::String);
        }
        // The backslash and the character after it are both copied into the text, so a backslash
        // before a quote does not end the string. The pair is checked here but not translated.
        if (m_current == '\\') {
            const int escaped = peek();
            if (escaped == kEof) {
                fail("unterminated string (missing closing quote)!\n");
            }
            if (!isEscapable(escaped)) {
                fail(std::string("illegal combination '\\") + static_cast<char>(escaped) + "'!");
            }
            take();
        }
        take();
    }
}

Token Lexer::scanOperator() {
    // Takes the first byte unconditionally, then extends by at most two more bytes for compound
    // forms; '>>>' is the only three-byte operator.
    const int first = m_current;
    take();
    switch (first) {
        case '!':
        case '+':
        case '-':
        case '=':
            // Forms '!=', '+=', '-=' and '=='.
            if (m_current == '=') {
                take();
            }
            return finishToken(TokenKind::Operator);
        case '&':
        case '^':
        case '|':
            // Doubling forms '&&', '^^' and '||'; a single byte stays a bitwise operator.
            if (m_current == first) {
                take();
            }
            return finishToken(TokenKind::Operator);
        case '<':
            // Forms '<=' and '<<'; unlike '>', there is no three-byte form.
            if (m_current == '=' || m_current == '<') {
                take();
            }
            return finishToken(TokenKind::Operator);
        case '>':
            if (m_current == '=') {
                take();
            } else if (m_current == '>') {
                take();
                // '>>' followed by a third '>' forms '>>>'; '>>=' is not a form, so it reads as
                // '>>' then '='.
                if (m_current == '>') {
                    take();
                }
            }
            return finishToken(TokenKind::Operator);
        case '#':
        case '%':
        case '*':
        case ',':
        case '/':
        case '~':
            return finishToken(TokenKind::Operator);
        case ';':
            return finishToken(TokenKind::Semicolon);
        case '(':
            return finishToken(TokenKind::LeftParen);
        case '[':
            return finishToken(TokenKind::LeftBracket);
        case '{':
            return finishToken(TokenKind::LeftBrace);
        case ')':
            return finishToken(TokenKind::RightParen);
        case ']':
            return finishToken(TokenKind::RightBracket);
        case '}':
            return finishToken(TokenKind::RightBrace);
        case '`':
            return finishToken(TokenKind::Backtick);
        default:
            // Unknown characters are reported without a message of their own.
            fail("");
    }
}

Token Lexer::finishToken(TokenKind kind) {
    // The token gets the line current when it ends, so '0x' and digits on the next line take the
    // digits' line. Moving m_text out and then clearing it leaves it empty and in a defined state
    // for the next token.
    Token token{kind, std::move(m_text), m_line};
    m_text.clear();
    return token;
}

void Lexer::fail(const std::string& message) const {
    // The bare message is kept alongside the full text with its line prefix, so the handler can
    // use either.
    throw LexicalException{"VESK-Lexical error, line " + std::to_string(m_line) + ": " + message,
                           m_line, message};
}

}  // namespace valtoris
