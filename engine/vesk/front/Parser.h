#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "vesk/front/Ast.h"
#include "vesk/front/Token.h"

namespace valtoris {

class Diagnostics;

// Recursive-descent parser of a processor-definition file: turns the lexer's token list into
// the syntax tree. It checks form only; names, widths and references are the checker's.
//
// Errors inside a list (declarations, commands, entries of a block, functions, groups) are
// logged and counted when the SyntaxException is made, and parsing resumes at the list's
// synchronising token; the tenth error, or reaching the end of the file while skipping, ends
// with a FatalError. Errors in the file structure end parsing with the exception itself.
class Parser {
public:
    static constexpr int kSyntaxErrorLimit = 10;
    // Commands, expressions and operators nested deeper than this are refused, so that no
    // input can exhaust the stack here or in the tree walks that follow.
    static constexpr int kMaxNesting = 500;
    static constexpr const char* kTooDeepMessage =
        "nesting of commands or expressions is too deep (more than 500 levels)!";

    // A list that does not end with the end-of-transmission token gets one.
    // Syntax errors go to the definition error log of `diagnostics`.
    Parser(TokenList tokens, Diagnostics& diagnostics);

    // The Program, or SyntaxException / FatalError as described above.
    std::unique_ptr<Program> parseProgram();

private:
    class NestingGuard;

    // Cursor.
    void advance();
    const Token& peek() const;
    bool isKind(TokenKind kind) const { return m_current.kind == kind; }
    bool isKeyword(const char* text) const;
    bool isOperator(const char* text) const;
    bool isNumber() const;
    bool isName() const;

    // Matching; each reports at the current token.
    void require(TokenKind kind, const char* text, const char* message);
    void expect(TokenKind kind, const char* text);
    std::string expectKind(TokenKind kind, const char* message);
    [[noreturn]] void fail(const std::string& message) const;

    // Recovery and limits.
    template <class IsSync>
    void skipTo(IsSync isSync);
    void enterNesting();

    // File structure.
    std::unique_ptr<GlobalsBlock> parseGlobalsBlock();
    template <class BlockNode>
    std::unique_ptr<BlockNode> parseInitBlock(const char* keyword, const char* missing,
                                              const char* start, const char* end);
    std::unique_ptr<FunctionsBlock> parseFunctionsBlock();
    std::unique_ptr<IntegersBlock> parseIntegersBlock();
    std::unique_ptr<IndexesBlock> parseIndexesBlock();
    std::unique_ptr<RealsBlock> parseRealsBlock();
    std::unique_ptr<StringsBlock> parseStringsBlock();
    std::unique_ptr<ReplacementsBlock> parseReplacementsBlock();
    std::unique_ptr<KeywordsBlock> parseKeywordsBlock();
    template <class BlockNode>
    std::unique_ptr<BlockNode> parseFormatsBlock(bool directives, const char* keyword,
                                                 const char* missing, const char* start,
                                                 const char* end);

    // Lists that recover.
    void parseDeclarations(InterfaceVariableSequence& into);
    void parseCommands(InterfaceCommandSequence& into);
    template <class BlockNode, class ParseEntry>
    void parseSimpleEntries(BlockNode& block, bool (Parser::*more)() const, ParseEntry parse);
    void recoverEntry();

    // Declarations, commands, functions.
    std::vector<std::unique_ptr<Variable>> parseDeclarationStatement();
    std::unique_ptr<VeskCommand> parseCommand();
    std::unique_ptr<VeskCommand> parseNamedCommand();
    std::unique_ptr<SettingsCommandCall> parseSettingsCommand(int line, const std::string& name);
    std::unique_ptr<PrintingFunction> parsePrintingCommand(int line, const std::string& name);
    template <class Append>
    void parseArgumentList(Append append);
    std::unique_ptr<Function> parseFunction();

    // Expressions.
    std::unique_ptr<Expression> parseExpression();
    template <class Node>
    std::unique_ptr<Expression> parseBinaryLevel(std::unique_ptr<Expression> (Parser::*operand)(),
                                                 std::initializer_list<const char*> operators);
    std::unique_ptr<Expression> parseLogOr();
    std::unique_ptr<Expression> parseLogXor();
    std::unique_ptr<Expression> parseLogAnd();
    std::unique_ptr<Expression> parseBitOr();
    std::unique_ptr<Expression> parseBitXor();
    std::unique_ptr<Expression> parseBitAnd();
    std::unique_ptr<Expression> parseRelation();
    std::unique_ptr<Expression> parseShift();
    std::unique_ptr<Expression> parsePlus();
    std::unique_ptr<Expression> parseMultiplication();
    std::unique_ptr<Expression> parsePrefix();
    std::unique_ptr<Expression> parsePrimary();
    BinaryNumber parseNumberLiteral();

    // Replacement families.
    std::unique_ptr<Replacement> parseIntegerEntry();
    std::unique_ptr<Replacement> parseIndexEntry();
    std::unique_ptr<Replacement> parseRealEntry();
    std::unique_ptr<Replacement> parseStringEntry();
    std::unique_ptr<SignReplacement> parseSignReplacement();
    std::unique_ptr<FormatWithTranslation> parseFormatWithTranslation();
    std::unique_ptr<KeywordsGroup> parseKeywordsGroup();
    void parseKeywordItem(KeywordsGroup& group);
    std::unique_ptr<Instruction> parseInstruction(bool inDirectivesBlock);
    void checkFormatString(const Token& format) const;

    // Machine code.
    std::unique_ptr<MachineCode> parseMachineCode();
    std::unique_ptr<BitStream> parsePiece();
    std::unique_ptr<ReplacementName> parseReplacementReference();
    std::unique_ptr<VeskBlock> parseVeskBlock();
    MachineCodeLengthList parseLengthSpecification();

    bool atIdentifier() const { return isKind(TokenKind::Identifier); }
    bool atKeyword() const { return isKind(TokenKind::Keyword); }

    TokenList m_tokens;
    Diagnostics& m_diagnostics;
    std::size_t m_cursor = 0;  // index of the next token to load
    Token m_current;
    int m_depth = 0;
};

}  // namespace valtoris
