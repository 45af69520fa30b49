/*
 * Exercises Lexer::tokenise on string streams. Parameterised cases compare the kind, text and line
 * of every token, or the exception type and its text. Further tests pin the keyword and built-in
 * tables, reuse of one Lexer, failed streams, random byte strings and very long input. Every
 * successful list ends with the kEot token.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "vesk/front/Lexer.h"

using namespace valtoris;

using namespace std::string_literals;

namespace {

using K = TokenKind;

struct Expected {
    K kind;
    std::string text;
    int line;
};

// The token that ends every successful list; its line is 25 for any input, as the random test
// checks.
const Expected kEot{K::EndOfTransmission, "<end of transmission>", 25};

TokenList tokenise(const std::string& text) {
    std::istringstream in(text);
    Lexer lexer;
    return lexer.tokenise(in);
}

// Renders tokens one per line as kind number, text and line, for failure messages.
std::string describe(const TokenList& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        out += "  {" + std::to_string(static_cast<int>(t.kind)) + ", \"" + t.text + "\", " +
               std::to_string(t.line) + "}\n";
    }
    return out;
}

void expectTokens(const TokenList& actual, const std::vector<Expected>& expected) {
    // ASSERT leaves the function on a size mismatch, so the loop never indexes past either list.
    ASSERT_EQ(actual.size(), expected.size()) << describe(actual);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i));
        EXPECT_EQ(actual[i].kind, expected[i].kind) << describe(actual);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].line, expected[i].line);
    }
}

// Inputs that tokenise.

struct TokenCase {
    // Also used as the gtest parameter name, so it may only hold letters, digits and underscores.
    const char* name;
    std::string input;
    std::vector<Expected> tokens;  // the end-of-transmission token is added by the test
};

// Lets gtest print a failing parameter by its name.
std::ostream& operator<<(std::ostream& os, const TokenCase& c) {
    return os << c.name;
}

class LexerTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LexerTokens, ProducesTokens) {
    // Cases list their tokens without the end token, so it is appended here.
    std::vector<Expected> expected = GetParam().tokens;
    expected.push_back(kEot);
    expectTokens(tokenise(GetParam().input), expected);
}

// Gaps after 0b and 0x may hold white space, line comments and line feeds; the number's token then
// carries the line of its digits. A block comment ends the gap and leaves the digits empty. Number
// texts omit the prefix, and shift or logical operators followed by '=' split into two tokens.
const TokenCase kTokenCases[] = {
    {"EmptyFile", "", {}},
    {"OnlyWhiteSpace", " \t\r\n\v\f\n", {}},
    {"OnlyBlockComment", "/* only a comment */", {}},
    {"OnlyLineCommentWithoutLineFeed", "// only a comment", {}},

    // The last byte of a file never starts a token.
    {"LastByteBraceIsLost",
     "instructions {\n}",
     {{K::Keyword, "instructions", 1}, {K::LeftBrace, "{", 1}}},
    {"SingleByteFile", "a", {}},
    {"UnknownLastByteIsNoError", "x $", {{K::Identifier, "x", 1}}},
    {"LastByteMayEndALongerToken", "x ab", {{K::Identifier, "x", 1}, {K::Identifier, "ab", 1}}},
    {"NumberRunsToEndOfFile", "x 0b10", {{K::Identifier, "x", 1}, {K::BinaryNumber, "10", 1}}},

    {"Classification",
     "init_2nd_pass emitBits EmitBits Init _x9 VESK_debug getChar return\n",
     {{K::Keyword, "init_2nd_pass", 1},
      {K::BuiltInName, "emitBits", 1},
      {K::Identifier, "EmitBits", 1},
      {K::Identifier, "Init", 1},
      {K::Identifier, "_x9", 1},
      {K::Keyword, "VESK_debug", 1},
      {K::BuiltInName, "getChar", 1},
      {K::Keyword, "return", 1}}},

    {"BinaryNumberThenSemicolon",
     "0b1010;\n",
     {{K::BinaryNumber, "1010", 1}, {K::Semicolon, ";", 1}}},
    {"BinaryEmptyDigits", "0B;\n", {{K::BinaryNumber, "", 1}, {K::Semicolon, ";", 1}}},
    {"BinaryThenUnderscoreName",
     "0b01_x\n",
     {{K::BinaryNumber, "01", 1}, {K::Identifier, "_x", 1}}},
    {"BinaryGapWithLineCommentCountsLines",
     "0b \t// gap\n\n  101 ;\n",
     {{K::BinaryNumber, "101", 3}, {K::Semicolon, ";", 3}}},
    {"BinaryGapStopsAtBlockComment",
     "0b /* c */ 1\n",
     {{K::BinaryNumber, "", 1}, {K::Number, "1", 1}}},
    {"HexadecimalDigitsBothCases",
     "0xfF09aB;\n",
     {{K::HexadecimalNumber, "fF09aB", 1}, {K::Semicolon, ";", 1}}},
    {"HexadecimalThenUnderscoreName",
     "0XA_g\n",
     {{K::HexadecimalNumber, "A", 1}, {K::Identifier, "_g", 1}}},
    {"HexadecimalGapCountsLines",
     "0x\n\n1c)\n",
     {{K::HexadecimalNumber, "1c", 3}, {K::RightParen, ")", 3}}},
    {"DecimalKeepsLeadingZeros",
     "0101 007 0 9;\n",
     {{K::Number, "0101", 1},
      {K::Number, "007", 1},
      {K::Number, "0", 1},
      {K::Number, "9", 1},
      {K::Semicolon, ";", 1}}},
    {"DecimalThenUnderscoreName", "12_ab\n", {{K::Number, "12", 1}, {K::Identifier, "_ab", 1}}},

    {"ShiftsAndComparisonsTakeLongestForm",
     ">>>= <<= !== >>= >= <= << >> != ==\n",
     {{K::Operator, ">>>", 1},
      {K::Operator, "=", 1},
      {K::Operator, "<<", 1},
      {K::Operator, "=", 1},
      {K::Operator, "!=", 1},
      {K::Operator, "=", 1},
      {K::Operator, ">>", 1},
      {K::Operator, "=", 1},
      {K::Operator, ">=", 1},
      {K::Operator, "<=", 1},
      {K::Operator, "<<", 1},
      {K::Operator, ">>", 1},
      {K::Operator, "!=", 1},
      {K::Operator, "==", 1}}},
    {"DoubledAndAssigningOperators",
     "&&& ||| ^^^ += -= +++\n",
     {{K::Operator, "&&", 1},
      {K::Operator, "&", 1},
      {K::Operator, "||", 1},
      {K::Operator, "|", 1},
      {K::Operator, "^^", 1},
      {K::Operator, "^", 1},
      {K::Operator, "+=", 1},
      {K::Operator, "-=", 1},
      {K::Operator, "+", 1},
      {K::Operator, "+", 1},
      {K::Operator, "+", 1}}},
    {"SingleCharacterOperators",
     "! + - = & < > ^ | # % * , / ~ !(\n",
     {{K::Operator, "!", 1},
      {K::Operator, "+", 1},
      {K::Operator, "-", 1},
      {K::Operator, "=", 1},
      {K::Operator, "&", 1},
      {K::Operator, "<", 1},
      {K::Operator, ">", 1},
      {K::Operator, "^", 1},
      {K::Operator, "|", 1},
      {K::Operator, "#", 1},
      {K::Operator, "%", 1},
      {K::Operator, "*", 1},
      {K::Operator, ",", 1},
      {K::Operator, "/", 1},
      {K::Operator, "~", 1},
      {K::Operator, "!", 1},
      {K::LeftParen, "(", 1}}},
    {"Punctuation",
     ";([{)]}`\n",
     {{K::Semicolon, ";", 1},
      {K::LeftParen, "(", 1},
      {K::LeftBracket, "[", 1},
      {K::LeftBrace, "{", 1},
      {K::RightParen, ")", 1},
      {K::RightBracket, "]", 1},
      {K::RightBrace, "}", 1},
      {K::Backtick, "`", 1}}},

    {"StringKeepsEscapePairs",
     "\"a\\\"b\\\\c\\_\\`\\n\\t\" x\n",
     {{K::String, "a\\\"b\\\\c\\_\\`\\n\\t", 1}, {K::Identifier, "x", 1}}},
    {"EmptyStringAndCommentSignsInside",
     "\"\" \"// /* x */\"\n",
     {{K::String, "", 1}, {K::String, "// /* x */", 1}}},
    {"StringHoldsAnyOtherByte",
     "\"\0\x7f\xc3\xa9\r$'\"\n"s,
     {{K::String, "\0\x7f\xc3\xa9\r$'"s, 1}}},

    {"SlashStarSlashIsACompleteComment",
     "x/*/*/y\n",
     {{K::Identifier, "x", 1},
      {K::Operator, "*", 1},
      {K::Operator, "/", 1},
      {K::Identifier, "y", 1}}},
    {"BlockCommentsDoNotNest",
     "/* /* */ */ x\n",
     {{K::Operator, "*", 1}, {K::Operator, "/", 1}, {K::Identifier, "x", 1}}},
    {"EmptyBlockComment", "/**/a;\n", {{K::Identifier, "a", 1}, {K::Semicolon, ";", 1}}},
    {"BlockCommentClosingAtEndOfFile",
     "a; /* x */",
     {{K::Identifier, "a", 1}, {K::Semicolon, ";", 1}}},
    {"LoneSlashIsDivision",
     "a / b\n",
     {{K::Identifier, "a", 1}, {K::Operator, "/", 1}, {K::Identifier, "b", 1}}},
    {"LineNumbersAfterComments",
     "a\n// one\n/* three\n four\n five\n six */ // still six\nb /* */ c\n\n",
     {{K::Identifier, "a", 1}, {K::Identifier, "b", 7}, {K::Identifier, "c", 7}}},
    {"CommentsAndWhiteSpaceAlternate",
     "/**/ // x\n /*\n*/\t/* */ // y\nz;\n",
     {{K::Identifier, "z", 4}, {K::Semicolon, ";", 4}}},
    {"CarriageReturnsAreWhiteSpace",
     "int\r\nx;\r\n",
     {{K::Keyword, "int", 1}, {K::Identifier, "x", 2}, {K::Semicolon, ";", 2}}},
};

// Names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Lexer, LexerTokens, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) {
                             return std::string(info.param.name);
                         });

// Inputs that end with an error.

struct ErrorCase {
    // Names the gtest parameter, so it may only hold letters, digits and underscores.
    const char* name;
    std::string input;
    bool comment;  // CommentException rather than LexicalException
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << c.name;
}

class LexerErrors : public ::testing::TestWithParam<ErrorCase> {};

// Catches each of the two exception types and checks which one was expected; a run that throws
// nothing is reported with the tokens produced.
TEST_P(LexerErrors, ThrowsWithText) {
    const ErrorCase& c = GetParam();
    try {
        const TokenList tokens = tokenise(c.input);
        ADD_FAILURE() << "no exception; tokens:\n" << describe(tokens);
    } catch (const LexicalException& e) {
        EXPECT_FALSE(c.comment) << "got a lexical error instead of a comment error";
        EXPECT_EQ(e.text, c.text);
    } catch (const CommentException& e) {
        EXPECT_TRUE(c.comment) << "got a comment error instead of a lexical error";
        EXPECT_EQ(e.text, c.text);
    }
}

// Lexical errors carry a line after this prefix; the unclosed-comment error carries none.
const std::string kLex = "VESK-Lexical error, line ";
const std::string kUnclosedComment = "VESK-Lexical error, comment runs to the end of the file!\n";

// A byte outside the language yields the prefix with its line and nothing after the colon. Only
// the two unterminated-string errors end with a line feed. A binary error after a gap names the
// line of the offending character, here 3.
const ErrorCase kErrorCases[] = {
    {"BinaryFollowedByTwo", "0b012;\n", false, kLex + "1: incorrect binary number entry!"},
    {"BinaryFollowedByLetter", "0b1a\n", false, kLex + "1: incorrect binary number entry!"},
    {"BinaryPrefixThenLetter", "0bz\n", false, kLex + "1: incorrect binary number entry!"},
    {"BinaryErrorLineAfterGap", "0b\n// c\n9\n", false, kLex + "3: incorrect binary number entry!"},
    {"HexadecimalFollowedByG", "\n0x1fg\n", false, kLex + "2: incorrect hexadecimal number entry!"},
    {"HexadecimalPrefixThenZ", "0XZ\n", false, kLex + "1: incorrect hexadecimal number entry!"},
    {"DigitsFollowedByLetter", "a\n\n12ab\n", false, kLex + "3: incorrect number entry!"},
    {"ZeroFollowedByOtherLetter", "0c\n", false, kLex + "1: incorrect number entry!"},

    {"IllegalEscapeNamesTheCharacter", "\"ab\\q\"\n", false,
     kLex + "1: illegal combination '\\q'!"},
    {"IllegalEscapeOfAByteAbove127", "\"\\\xe9\"\n", false,
     kLex + "1: illegal combination '\\\xe9'!"},
    {"StringRunsToEndOfFile", "x \"abc", false,
     kLex + "1: unterminated string (missing closing quote)!\n"},
    {"StringEndsWithBackslashAtEndOfFile", "x \"abc\\", false,
     kLex + "1: unterminated string (missing closing quote)!\n"},
    {"EscapedQuoteDoesNotCloseString", "x \"abc\\\"", false,
     kLex + "1: unterminated string (missing closing quote)!\n"},
    {"StringAcrossLines", "x\n\"abc\ndef\"\n", false,
     kLex + "2: unterminated string (string cannot extend across multiple lines)!\n"},

    {"DollarSign", "a\n$b\n", false, kLex + "2: "},
    {"FullStop", "a.b\n", false, kLex + "1: "},
    {"BackslashOutsideString", "\\n\n", false, kLex + "1: "},
    {"NulByte", "a\0b\n"s, false, kLex + "1: "},
    {"ByteAbove127", "\n\xc3\xa9t\n", false, kLex + "2: "},
    {"DeleteCharacter", "\x7f\n", false, kLex + "1: "},

    {"UnclosedBlockComment", "x /* never closed\n\n", true, kUnclosedComment},
    {"OpeningOnlyAtEndOfFile", "/*", true, kUnclosedComment},
    {"StarAtEndOfFileDoesNotClose", "a /* x *", true, kUnclosedComment},
};

INSTANTIATE_TEST_SUITE_P(Lexer, LexerErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.name);
                         });

// Tables.

TEST(LexerTables, TablesHaveTheLanguagesEntries) {
    // The tables must hold exactly 35 keywords and 52 built-in names, with these first and last
    // entries.
    const auto& keywords = vesKeywords();
    const auto& builtIns = builtInNames();
    ASSERT_EQ(keywords.size(), 35u);
    ASSERT_EQ(builtIns.size(), 52u);
    EXPECT_EQ(keywords.front(), "VESK_debug");
    EXPECT_EQ(keywords.back(), "return");
    EXPECT_EQ(builtIns.front(), "setBit");
    EXPECT_EQ(builtIns.back(), "getChar");
    for (const char* name : {"setBinarySufix", "setDecimalSufix", "setHexadecimalSufix"}) {
        EXPECT_NE(std::find(builtIns.begin(), builtIns.end(), name), builtIns.end()) << name;
    }

    std::set<std::string> all(keywords.begin(), keywords.end());
    EXPECT_EQ(all.size(), keywords.size()) << "duplicate keyword";
    // The set grows by every built-in only if no name is in both tables.
    all.insert(builtIns.begin(), builtIns.end());
    EXPECT_EQ(all.size(), keywords.size() + builtIns.size()) << "duplicate or shared name";
}

TEST(LexerTables, EveryTableEntryIsClassifiedAndMatchingIsCaseSensitive) {
    std::string text;
    std::vector<Expected> expected;
    for (const std::string& k : vesKeywords()) {
        text += k + " ";
        expected.push_back({K::Keyword, k, 1});
    }
    text += "\n";
    for (const std::string& b : builtInNames()) {
        text += b + " ";
        expected.push_back({K::BuiltInName, b, 2});
        std::string changed = b;
        // Maps a lowercase first letter to its uppercase, so each built-in must start with a
        // lowercase letter for the changed name to lex as an identifier.
        changed[0] = static_cast<char>(changed[0] - 'a' + 'A');
        text += changed + " ";
        expected.push_back({K::Identifier, changed, 2});
    }
    text += "\n";
    expected.push_back(kEot);
    expectTokens(tokenise(text), expected);
}

// State and robustness.

TEST(LexerRobustness, ReusedLexerStartsAfresh) {
    Lexer lexer;
    std::istringstream bad("\n\n\"open\n");
    EXPECT_THROW(lexer.tokenise(bad), LexicalException);
    std::istringstream comment("\n/* open\n\n");
    EXPECT_THROW(lexer.tokenise(comment), CommentException);
    std::istringstream good("a;\n");
    expectTokens(lexer.tokenise(good), {{K::Identifier, "a", 1}, {K::Semicolon, ";", 1}, kEot});
}

TEST(LexerRobustness, ReadsOnlyFromAReadableStream) {
    std::istringstream failed("a;\n");
    // A stream already in a failed state gives only the end token.
    failed.setstate(std::ios::failbit);
    Lexer lexer;
    expectTokens(lexer.tokenise(failed), {kEot});
}

TEST(LexerRobustness, EveryByteOutsideTheLanguageIsALexicalError) {
    const std::string language =
        " \t\n\v\f\r"
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789"
        "\"!+-=&<>^|#%*,/~;()[]{}`";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (language.find(c) != std::string::npos) {
            continue;
        }
        SCOPED_TRACE("byte " + std::to_string(byte));
        try {
            tokenise("x\n"s + c + "y\n");
            ADD_FAILURE() << "no exception";
        } catch (const LexicalException& e) {
            EXPECT_EQ(e.text, kLex + "2: ");
        }
    }
}

// Random byte strings, biased towards the characters with special rules, must end either in a
// well-formed token list or in one of the two exceptions with its fixed text.
TEST(LexerRobustness, ArbitraryBytesGiveTokensOrAnError) {
    // The characters with special rules, including a NUL byte and bytes above 127. The 8 picks
    // past the alphabet's end take a random byte instead.
    const std::string alphabet = "0bxX1a9_\"\\/*\n \t<>=!;{}`$\x80\xff"s + '\0';
    // A fixed seed makes every round repeat on each run.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> lengthOf(0, 40);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) + 7);
    Lexer lexer;
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        const int length = lengthOf(random);
        for (int i = 0; i < length; ++i) {
            const int p = pick(random);
            input += p < static_cast<int>(alphabet.size()) ? alphabet[p]
                                                           : static_cast<char>(random() & 0xff);
        }
        // Token lines may not exceed the number of line feeds plus one.
        const int lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
        std::istringstream in(input);
        try {
            const TokenList tokens = lexer.tokenise(in);
            ASSERT_FALSE(tokens.empty());
            ASSERT_EQ(tokens.back().kind, K::EndOfTransmission);
            ASSERT_EQ(tokens.back().line, 25);
            // Every token before the last must not be an end token, must lie within the input's
            // lines, and must not move to an earlier line.
            for (size_t i = 0; i + 1 < tokens.size(); ++i) {
                ASSERT_NE(tokens[i].kind, K::EndOfTransmission);
                ASSERT_GE(tokens[i].line, 1);
                ASSERT_LE(tokens[i].line, lines);
                if (i > 0) {
                    ASSERT_GE(tokens[i].line, tokens[i - 1].line);
                }
            }
        } catch (const LexicalException& e) {
            // rfind at position 0 checks that the text starts with the lexical prefix.
            ASSERT_EQ(e.text.rfind(kLex, 0), 0u) << e.text;
        } catch (const CommentException& e) {
            ASSERT_EQ(e.text, kUnclosedComment);
        }
    }
}

TEST(LexerRobustness, LongInputIsReadCompletely) {
    std::string input;
    for (int i = 0; i < 100000; ++i) {
        // Each line yields six tokens: x, =, the binary 1, +, the hexadecimal F and ;.
        input += "x = 0b1 + 0xF; // c\n";
    }
    input += std::string(1000000, 'a') + ";\n";
    const TokenList tokens = tokenise(input);
    // After the 100000 lines come the million-character identifier, its semicolon and the end
    // token, giving 3 more.
    ASSERT_EQ(tokens.size(), 100000u * 6 + 3);
    EXPECT_EQ(tokens[tokens.size() - 3].text.size(), 1000000u);
    EXPECT_EQ(tokens[tokens.size() - 2].line, 100001);
    EXPECT_EQ(tokens.back().kind, K::EndOfTransmission);
}

}  // namespace
