/*
 * Recursive-descent parser that turns the lexer's token list into a Program tree. Every method
 * works on one current token, m_current, and a cursor into the list: advance moves one token
 * forward and peek looks one ahead. parseProgram reads the top-level blocks in a fixed order, and
 * only the init and instructions blocks are mandatory. Most lists of entries parse in a loop that
 * catches SyntaxException, skips to a synchronising token with skipTo and goes on, so several
 * errors are reported in one run until the error limit raises FatalError. Nesting of commands and
 * expressions is counted in m_depth through NestingGuard and enterNesting, which fails once
 * kMaxNesting is reached.
 */
#include "vesk/front/Parser.h"

#include <type_traits>
#include <utility>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/SyntaxError.h"

namespace valtoris {

namespace {

bool tokenIs(const Token& token, TokenKind kind, const char* text) {
    return token.kind == kind && token.text == text;
}

// These six keywords may name a group of reserved words; the lexer marks them as keywords, so they
// never arrive as identifiers.
bool isGroupKeyword(const Token& token) {
    if (token.kind != TokenKind::Keyword) {
        return false;
    }
    for (const char* name : {"instructions", "directives", "registers", "macro", "base", "other"}) {
        if (token.text == name) {
            return true;
        }
    }
    return false;
}

bool startsGroup(const Token& token) {
    return token.kind == TokenKind::Identifier || isGroupKeyword(token);
}

// Any other kind, Number included, is read as decimal.
int baseOf(TokenKind kind) {
    switch (kind) {
        case TokenKind::BinaryNumber:
            return 2;
        case TokenKind::HexadecimalNumber:
            return 16;
        default:
            return 10;
    }
}

}  // namespace

// Counts one level of nesting for as long as it lives.
class Parser::NestingGuard {
public:
    // If enterNesting throws, the guard is never constructed and its destructor does not run, so
    // m_depth is not decremented for a level it never gained.
    explicit NestingGuard(Parser& parser) : m_parser(parser) { m_parser.enterNesting(); }
    // Runs both on normal return and during unwinding, so m_depth drops again however the parse of
    // the level ends.
    ~NestingGuard() { --m_parser.m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    Parser& m_parser;
};

Parser::Parser(TokenList tokens, Diagnostics& diagnostics)
    : m_tokens(std::move(tokens)), m_diagnostics(diagnostics) {
    // Makes the list end with an end-of-transmission token, which the loops here need to stop. An
    // empty list becomes one with only that token, and parseProgram then throws FatalError at the
    // missing init block.
    if (m_tokens.empty() || m_tokens.back().kind != TokenKind::EndOfTransmission) {
        m_tokens.push_back(Token{TokenKind::EndOfTransmission, Lexer::kEndOfTransmissionText,
                                 Lexer::kEndOfTransmissionLine});
    }
}

void Parser::advance() {
    // Copies the token at the cursor into m_current and moves past it. When the end token has been
    // read, m_current stays on it for the callers' end checks, and the cursor points at the list's
    // first token.
    m_current = m_tokens[m_cursor++];
    // Reading past the end starts over instead of running off the list.
    if (m_current.kind == TokenKind::EndOfTransmission || m_cursor >= m_tokens.size()) {
        m_cursor = 0;
    }
}

// The token after m_current. It is always inside the list, because advance keeps the cursor below
// its size.
const Token& Parser::peek() const {
    return m_tokens[m_cursor];
}

bool Parser::isKeyword(const char* text) const {
    return tokenIs(m_current, TokenKind::Keyword, text);
}

bool Parser::isOperator(const char* text) const {
    return tokenIs(m_current, TokenKind::Operator, text);
}

bool Parser::isNumber() const {
    return isKind(TokenKind::Number) || isKind(TokenKind::BinaryNumber) ||
           isKind(TokenKind::HexadecimalNumber);
}

bool Parser::isName() const {
    return isKind(TokenKind::Identifier) || isKind(TokenKind::BuiltInName);
}

void Parser::require(TokenKind kind, const char* text, const char* message) {
    if (tokenIs(m_current, kind, text)) {
        advance();
        return;
    }
    // Unlike expect, a mismatch at the end of the input is not a recoverable syntax error:
    // FatalError carries the message instead. Callers pass an empty message where they have
    // already checked the keyword.
    if (isKind(TokenKind::EndOfTransmission)) {
        throw FatalError{true, true, message};
    }
    fail(message);
}

void Parser::expect(TokenKind kind, const char* text) {
    if (!tokenIs(m_current, kind, text)) {
        // The message names the expected text and the text found, for example 'expected ;, but got
        // }'.
        fail(std::string("expected ") + text + ", but got " + m_current.text);
    }
    advance();
}

std::string Parser::expectKind(TokenKind kind, const char* message) {
    if (!isKind(kind)) {
        fail(message);
    }
    // Copied before advance replaces m_current.
    std::string text = m_current.text;
    advance();
    return text;
}

void Parser::fail(const std::string& message) const {
    // Reports at the current token's line.
    throwSyntaxError(m_diagnostics, m_current.line, message);
}

// Called from a list's handler after a SyntaxException (already logged and counted).
template <class IsSync>
void Parser::skipTo(IsSync isSync) {
    // The count is checked first, so once kSyntaxErrorLimit errors have been counted, the next
    // recovery ends parsing instead of skipping.
    if (m_diagnostics.syntaxErrorCount() >= kSyntaxErrorLimit) {
        throw FatalError{false, false, {}};
    }
    // If the current token already synchronises, nothing is skipped; reaching end-of-input while
    // searching is fatal.
    while (!isSync(m_current)) {
        if (isKind(TokenKind::EndOfTransmission)) {
            throw FatalError{true, false, {}};
        }
        advance();
    }
}

void Parser::enterNesting() {
    // Fails before incrementing, so a rejected level leaves m_depth unchanged; the SyntaxException
    // is recovered like any other by the enclosing list.
    if (m_depth >= kMaxNesting) {
        fail(kTooDeepMessage);
    }
    ++m_depth;
}

std::unique_ptr<Program> Parser::parseProgram() {
    // Cursor and depth are reset, so parsing starts at the list's first token whatever state an
    // earlier run left. The program takes that token's line.
    m_cursor = 0;
    m_depth = 0;
    advance();
    auto program = std::make_unique<Program>(m_current.line);

    // Each optional block is tested by its keyword only at its place in this sequence. A block
    // written out of order is not recognised there: a globals block after init, for example, stops
    // at the instructions requirement with its 'missing' message.
    if (isKeyword("VESK_debug")) {
        program->setDebug(true);
        advance();
    }
    if (isKeyword("globals")) {
        program->setGlobals(parseGlobalsBlock());
    }
    // Mandatory: any token other than 'init' here is an error, and at end-of-input it is fatal.
    program->setInit(parseInitBlock<InitBlock>("init",
                                               "Init block is missing (or blocks are in wrong "
                                               "order)!",
                                               "Init block must start with curly brackets!",
                                               "Init block must end with curly brackets!"));
    // The 'missing' messages are empty because the keyword was just checked.
    if (isKeyword("init_1st_pass")) {
        program->setFirstPassInit(parseInitBlock<FirstPassInitBlock>(
            "init_1st_pass", "", "Init 1st pass block must start with curly brackets!",
            "Init 1st pass block must end with curly brackets!"));
    }
    if (isKeyword("init_2nd_pass")) {
        program->setSecondPassInit(parseInitBlock<SecondPassInitBlock>(
            "init_2nd_pass", "", "Init 2nd pass block must start with curly brackets!",
            "Init 2nd pass block must end with curly brackets!"));
    }
    if (isKeyword("functions")) {
        program->setFunctions(parseFunctionsBlock());
    }
    if (isKeyword("integers")) {
        program->setIntegers(parseIntegersBlock());
    }
    if (isKeyword("indexes")) {
        program->setIndexes(parseIndexesBlock());
    }
    if (isKeyword("reals")) {
        program->setReals(parseRealsBlock());
    }
    if (isKeyword("strings")) {
        program->setStrings(parseStringsBlock());
    }
    if (isKeyword("replacements")) {
        program->setReplacements(parseReplacementsBlock());
    }
    if (isKeyword("reserved_words")) {
        program->setKeywords(parseKeywordsBlock());
    }
    if (isKeyword("directives")) {
        program->setDirectives(parseFormatsBlock<DirectivesBlock>(
            true, "directives", "", "Directives block must start with curly bracket!",
            "Directives block must end with curly bracket!"));
    }
    // The first argument is false, so entries default to instructions and the block needs at least
    // one.
    program->setInstructions(parseFormatsBlock<InstructionsBlock>(
        false, "instructions",
        "Instructions block is missing (or blocks are in wrong order or '}' is missing "
        "somewhere)!",
        "Instructions block must start with curly brackets!",
        "Instructions block must end with curly brackets!"));

    // Anything left, such as a second instructions block, is reported once here.
    if (!isKind(TokenKind::EndOfTransmission)) {
        fail("Nothing can come after the instructions block!");
    }
    return program;
}

std::unique_ptr<GlobalsBlock> Parser::parseGlobalsBlock() {
    auto block = std::make_unique<GlobalsBlock>(m_current.line);
    require(TokenKind::Keyword, "globals", "");
    require(TokenKind::LeftBrace, "{", "Globals block must start with curly brackets!");
    // Globals hold declarations only; any command there fails at the closing-brace requirement.
    parseDeclarations(*block);
    require(TokenKind::RightBrace, "}", "Globals block must end with curly brackets!");
    return block;
}

template <class BlockNode>
std::unique_ptr<BlockNode> Parser::parseInitBlock(const char* keyword, const char* missing,
                                                  const char* start, const char* end) {
    auto block = std::make_unique<BlockNode>(m_current.line);
    require(TokenKind::Keyword, keyword, missing);
    require(TokenKind::LeftBrace, "{", start);
    // Declarations must come before commands. An 'int' after the first command is not a
    // declaration, and parseCommand rejects it as 'expected VESK command!'.
    parseDeclarations(*block);
    parseCommands(*block);
    require(TokenKind::RightBrace, "}", end);
    return block;
}

std::unique_ptr<FunctionsBlock> Parser::parseFunctionsBlock() {
    auto block = std::make_unique<FunctionsBlock>(m_current.line);
    require(TokenKind::Keyword, "functions", "");
    require(TokenKind::LeftBrace, "{", "Functions block must start with curly brackets!");
    // Each definition starts with 'int' or 'void'; any other token ends the list and must be the
    // block's brace.
    while (isKeyword("int") || isKeyword("void")) {
        try {
            block->appendFunction(parseFunction());
        } catch (const SyntaxException&) {
            skipTo([](const Token& t) {
                return t.kind == TokenKind::RightBrace || tokenIs(t, TokenKind::Keyword, "int") ||
                       tokenIs(t, TokenKind::Keyword, "void");
            });
            // A brace followed by another definition or by the block's own brace closed the
            // failed function's body; any other brace is the block's and stays.
            if (isKind(TokenKind::RightBrace)) {
                // For example, in 'void f( { x; } int g() {...}', the error at '{' skips to the
                // body's '}'; the next token is 'int', so that brace is consumed and g is parsed.
                const Token& next = peek();
                if (next.kind == TokenKind::RightBrace ||
                    tokenIs(next, TokenKind::Keyword, "int") ||
                    tokenIs(next, TokenKind::Keyword, "void")) {
                    advance();
                }
            }
        }
    }
    require(TokenKind::RightBrace, "}", "Functions block must end with curly brackets!");
    return block;
}

void Parser::recoverEntry() {
    // Skips to the end of the failed entry: past its semicolon, or up to a brace, which is left
    // for the block's closing require.
    skipTo([](const Token& t) {
        return t.kind == TokenKind::Semicolon || t.kind == TokenKind::RightBrace;
    });
    if (isKind(TokenKind::Semicolon)) {
        advance();
    }
}

template <class BlockNode, class ParseEntry>
void Parser::parseSimpleEntries(BlockNode& block, bool (Parser::*more)() const, ParseEntry parse) {
    // more decides whether another entry starts at the current token, and parse is the member
    // function that reads one entry.
    while ((this->*more)()) {
        try {
            block.appendReplacement((this->*parse)());
        } catch (const SyntaxException&) {
            recoverEntry();
        }
    }
}

std::unique_ptr<IntegersBlock> Parser::parseIntegersBlock() {
    auto block = std::make_unique<IntegersBlock>(m_current.line);
    require(TokenKind::Keyword, "integers", "");
    require(TokenKind::LeftBrace, "{", "Integers block must start with curly bracket!");
    // Runs until '}' rather than testing for an entry's start, since an entry may begin with a
    // modifier keyword or a name. At end-of-input the entry fails and recovery's skipTo ends
    // parsing.
    while (!isKind(TokenKind::RightBrace)) {
        try {
            block->appendReplacement(parseIntegerEntry());
        } catch (const SyntaxException&) {
            recoverEntry();
        }
    }
    require(TokenKind::RightBrace, "}", "Integers block must end with curly bracket!");
    return block;
}

std::unique_ptr<IndexesBlock> Parser::parseIndexesBlock() {
    auto block = std::make_unique<IndexesBlock>(m_current.line);
    require(TokenKind::Keyword, "indexes", "");
    require(TokenKind::LeftBrace, "{", "Indexes block must start with curly bracket!");
    parseSimpleEntries(*block, &Parser::atIdentifier, &Parser::parseIndexEntry);
    require(TokenKind::RightBrace, "}", "Indexes block must end with curly bracket!");
    return block;
}

std::unique_ptr<RealsBlock> Parser::parseRealsBlock() {
    auto block = std::make_unique<RealsBlock>(m_current.line);
    require(TokenKind::Keyword, "reals", "");
    require(TokenKind::LeftBrace, "{", "Reals block must start with curly bracket!");
    parseSimpleEntries(*block, &Parser::atKeyword, &Parser::parseRealEntry);
    require(TokenKind::RightBrace, "}", "Reals block must end with curly bracket!");
    return block;
}

std::unique_ptr<StringsBlock> Parser::parseStringsBlock() {
    auto block = std::make_unique<StringsBlock>(m_current.line);
    require(TokenKind::Keyword, "strings", "");
    require(TokenKind::LeftBrace, "{", "Strings block must start with curly bracket!");
    parseSimpleEntries(*block, &Parser::atKeyword, &Parser::parseStringEntry);
    require(TokenKind::RightBrace, "}", "Strings block must end with curly bracket!");
    return block;
}

std::unique_ptr<ReplacementsBlock> Parser::parseReplacementsBlock() {
    auto block = std::make_unique<ReplacementsBlock>(m_current.line);
    require(TokenKind::Keyword, "replacements", "");
    require(TokenKind::LeftBrace, "{", "Replacements block must start with curly bracket!");
    for (;;) {
        // Keywords and built-in names are let into the loop only to be reported as misused names;
        // without this they would end the block early.
        const bool entry = isKind(TokenKind::Identifier);
        if (!entry && !isKind(TokenKind::Keyword) && !isKind(TokenKind::BuiltInName)) {
            break;
        }
        try {
            if (!entry) {
                fail("keyword in place of replacement name(before end of replacements block)!");
            }
            block->appendReplacement(parseSignReplacement());
        } catch (const SyntaxException&) {
            // Skips to the next '}', which normally closes the failed replacement's format list.
            // It is consumed when an identifier or another brace follows; for example, in 'A { 5 =
            // 1 } B ...' parsing goes on at B.
            skipTo([](const Token& t) { return t.kind == TokenKind::RightBrace; });
            const Token& next = peek();
            if (next.kind == TokenKind::Identifier || next.kind == TokenKind::RightBrace) {
                advance();
            }
        }
    }
    require(TokenKind::RightBrace, "}", "Replacements block must end with curly bracket!");
    return block;
}

std::unique_ptr<KeywordsBlock> Parser::parseKeywordsBlock() {
    auto block = std::make_unique<KeywordsBlock>(m_current.line);
    require(TokenKind::Keyword, "reserved_words", "");
    require(TokenKind::LeftBrace, "{", "Reserved words block must start with curly bracket!");
    while (isKind(TokenKind::Identifier) || isKind(TokenKind::Keyword)) {
        try {
            block->appendReplacement(parseKeywordsGroup());
        } catch (const SyntaxException&) {
            // Recovery stops at a token that can start a group or at a brace; a brace followed by
            // a group start or by another brace closed the failed group and is consumed.
            skipTo(
                [](const Token& t) { return startsGroup(t) || t.kind == TokenKind::RightBrace; });
            if (isKind(TokenKind::RightBrace)) {
                const Token& next = peek();
                if (startsGroup(next) || next.kind == TokenKind::RightBrace) {
                    advance();
                }
            }
        }
    }
    require(TokenKind::RightBrace, "}", "Reserved words block must end with curly bracket!");
    return block;
}

template <class BlockNode>
std::unique_ptr<BlockNode> Parser::parseFormatsBlock(bool directives, const char* keyword,
                                                     const char* missing, const char* start,
                                                     const char* end) {
    auto block = std::make_unique<BlockNode>(m_current.line);
    require(TokenKind::Keyword, keyword, missing);
    require(TokenKind::LeftBrace, "{", start);
    // The instructions block needs a first entry; its absence is the entry's own error.
    bool more = !directives || isKind(TokenKind::String) || isOperator("!");
    while (more) {
        try {
            block->appendInstruction(parseInstruction(directives));
        } catch (const SyntaxException&) {
            // Recovery stops at the next string or '!', where another entry may begin, or at '}',
            // which ends the loop. A string that failed its format check has already been
            // consumed, so recovery does not stop on it again.
            skipTo([](const Token& t) {
                return t.kind == TokenKind::String || t.kind == TokenKind::RightBrace ||
                       tokenIs(t, TokenKind::Operator, "!");
            });
        }
        more = isKind(TokenKind::String) || isOperator("!");
    }
    require(TokenKind::RightBrace, "}", end);
    return block;
}

void Parser::parseDeclarations(InterfaceVariableSequence& into) {
    // Each statement starting with 'int' declares one or more variables. A failed statement is
    // skipped to its ';', which is consumed, or to a brace or the next 'int', which are left.
    while (isKeyword("int")) {
        try {
            for (auto& variable : parseDeclarationStatement()) {
                into.appendVariable(std::move(variable));
            }
        } catch (const SyntaxException&) {
            skipTo([](const Token& t) {
                return t.kind == TokenKind::Semicolon || t.kind == TokenKind::RightBrace ||
                       tokenIs(t, TokenKind::Keyword, "int");
            });
            if (isKind(TokenKind::Semicolon)) {
                advance();
            }
        }
    }
}

// A statement is kept whole or not at all, so a failed one leaves no half-declared names.
std::vector<std::unique_ptr<Variable>> Parser::parseDeclarationStatement() {
    std::vector<std::unique_ptr<Variable>> variables;
    // Consumes the 'int' that the caller's loop found.
    advance();  // int
    for (;;) {
        // Keywords and built-in names are rejected before the general name check, so the message
        // says which mistake it is.
        if (isKind(TokenKind::Keyword) || isKind(TokenKind::BuiltInName)) {
            fail("keyword in place of variable name!");
        }
        if (!isKind(TokenKind::Identifier)) {
            fail("expected variable name!");
        }
        auto variable = std::make_unique<Variable>(m_current.line, m_current.text);
        variable->setDeclaredByInt(true);
        advance();
        if (isOperator("=")) {
            advance();
            variable->setInitialiser(parseExpression());
        }
        variables.push_back(std::move(variable));
        // A comma continues the statement, so 'int a = 1, b;' declares a with an initialiser and b
        // without one.
        if (!isOperator(",")) {
            break;
        }
        advance();
    }
    expect(TokenKind::Semicolon, ";");
    return variables;
}

void Parser::parseCommands(InterfaceCommandSequence& into) {
    // At end-of-input parseCommand fails and skipTo throws FatalError, so the loop cannot run past
    // the list.
    while (!isKind(TokenKind::RightBrace)) {
        try {
            into.appendCommand(parseCommand());
        } catch (const SyntaxException&) {
            skipTo([](const Token& t) {
                return t.kind == TokenKind::Semicolon || t.kind == TokenKind::RightBrace;
            });
            if (isKind(TokenKind::Semicolon)) {
                advance();
            } else if (peek().kind == TokenKind::RightBrace) {
                // Two braces in a row: the first closed an inner block of the failed command.
                advance();
            }
        }
    }
}

std::unique_ptr<VeskCommand> Parser::parseCommand() {
    // Each command level, including each nested if, while and braced block, deepens m_depth until
    // kMaxNesting.
    NestingGuard nesting(*this);
    const int line = m_current.line;

    if (isKeyword("if")) {
        auto command = std::make_unique<IfCommand>(line);
        advance();
        expect(TokenKind::LeftParen, "(");
        command->setCondition(parseExpression());
        expect(TokenKind::RightParen, ")");
        // The inner parseCommand takes any 'else' first, so an else binds to the nearest if.
        command->setThenCommand(parseCommand());
        if (isKeyword("else")) {
            advance();
            command->setElseCommand(parseCommand());
        }
        return command;
    }
    if (isKeyword("while")) {
        auto command = std::make_unique<WhileCommand>(line);
        advance();
        expect(TokenKind::LeftParen, "(");
        command->setCondition(parseExpression());
        expect(TokenKind::RightParen, ")");
        command->setBody(parseCommand());
        return command;
    }
    if (isKeyword("return")) {
        auto command = std::make_unique<ReturnCommand>(line);
        advance();
        // The expression is optional: 'return;' has none.
        if (!isKind(TokenKind::Semicolon)) {
            command->setExpression(parseExpression());
        }
        expect(TokenKind::Semicolon, ";");
        return command;
    }
    if (isKind(TokenKind::LeftBrace)) {
        auto block = std::make_unique<VeskCommandsBlock>(line);
        advance();
        parseCommands(*block);
        expect(TokenKind::RightBrace, "}");
        return block;
    }
    // Only an identifier or a built-in name can start the remaining command forms; anything else
    // falls through to the error below.
    if (isName()) {
        auto command = parseNamedCommand();
        expect(TokenKind::Semicolon, ";");
        return command;
    }
    fail("expected VESK command!");
}

// Calls, printing and settings commands, and assignments: all start with a name.
std::unique_ptr<VeskCommand> Parser::parseNamedCommand() {
    const int line = m_current.line;
    const bool builtIn = isKind(TokenKind::BuiltInName);
    const std::string name = m_current.text;
    advance();

    if (isKind(TokenKind::LeftParen)) {
        // setBit and setBits fall under this rule too: as statements they are settings
        // commands, which the checker then refuses.
        if (builtIn && name.compare(0, 3, "set") == 0) {
            return parseSettingsCommand(line, name);
        }
        if (name == "print" || name == "warning" || name == "error" || name == "exit") {
            return parsePrintingCommand(line, name);
        }
        auto call = std::make_unique<FunctionCall>(line);
        call->setName(name);
        // The '(' is consumed here, while parseSettingsCommand and parsePrintingCommand consume it
        // themselves.
        advance();
        parseArgumentList(
            [&](std::unique_ptr<Expression> e) { call->appendArgument(std::move(e)); });
        expect(TokenKind::RightParen, ")");
        return call;
    }
    if (isOperator("=") || isOperator("+=") || isOperator("-=")) {
        auto assignment = std::make_unique<Assignment>(line);
        assignment->setTarget(name);
        // The operator token is still current here, and it picks the kind before advance consumes
        // it.
        assignment->setKind(isOperator("=")    ? Assignment::Kind::Assign
                            : isOperator("+=") ? Assignment::Kind::Add
                                               : Assignment::Kind::Subtract);
        advance();
        assignment->setExpression(parseExpression());
        return assignment;
    }
    fail("expected function call, settings change, assignment or VESK command!");
}

std::unique_ptr<SettingsCommandCall> Parser::parseSettingsCommand(int line,
                                                                  const std::string& name) {
    static const char* const kWrongArguments =
        "expected string or int argumets, or empty parenthesis";
    auto command = std::make_unique<SettingsCommandCall>(line);
    command->setName(name);
    expect(TokenKind::LeftParen, "(");
    auto arguments = std::make_unique<ConstantArguments>(m_current.line);
    // The first argument decides between all numbers and all strings: 'setCodeAlign(2, 4)' gives
    // two numbers, and a string after a number fails in parseNumberLiteral. Numbers are literals
    // with an optional minus, not expressions.
    if (isNumber() || isOperator("-")) {
        arguments->appendNumber(parseNumberLiteral());
        while (isOperator(",")) {
            advance();
            arguments->appendNumber(parseNumberLiteral());
        }
    } else if (isKind(TokenKind::String)) {
        arguments->appendString(m_current.text);
        advance();
        while (isOperator(",")) {
            advance();
            arguments->appendString(expectKind(TokenKind::String, kWrongArguments));
        }
    } else if (!isKind(TokenKind::RightParen)) {
        fail(kWrongArguments);
    }
    expect(TokenKind::RightParen, ")");
    command->setArguments(std::move(arguments));
    return command;
}

std::unique_ptr<PrintingFunction> Parser::parsePrintingCommand(int line, const std::string& name) {
    auto command = std::make_unique<PrintingFunction>(line);
    command->setName(name);
    // The caller has just seen '(' here, so it is consumed unchecked.
    advance();  // (
    // 'print' followed by anything other than a string takes expressions. 'print' with a string
    // first, and warning, error and exit, take only string arguments separated by commas.
    if (name == "print" && !isKind(TokenKind::String)) {
        command->setStringForm(false);
        parseArgumentList([&](std::unique_ptr<Expression> e) {
            command->appendExpressionArgument(std::move(e));
        });
    } else {
        // An empty list is accepted, and a comma just before ')' also ends the list, because the
        // loop test sees ')'.
        while (!isKind(TokenKind::RightParen)) {
            command->appendStringArgument(
                expectKind(TokenKind::String, "expected string argument!"));
            if (!isOperator(",")) {
                break;
            }
            advance();
        }
    }
    expect(TokenKind::RightParen, ")");
    return command;
}

// Expressions separated by commas up to the `)`, which the caller expects; a trailing comma
// is accepted.
template <class Append>
void Parser::parseArgumentList(Append append) {
    while (!isKind(TokenKind::RightParen)) {
        append(parseExpression());
        if (!isOperator(",")) {
            break;
        }
        advance();
    }
}

std::unique_ptr<Function> Parser::parseFunction() {
    auto function = std::make_unique<Function>(m_current.line);
    if (isKeyword("int")) {
        function->setReturnKind(Function::ReturnKind::Int);
    } else if (isKeyword("void")) {
        function->setReturnKind(Function::ReturnKind::Void);
    } else {
        fail("expected return type(int or void) of the function!");
    }
    advance();
    // A built-in name is accepted as the function name, as well as an identifier.
    if (!isName()) {
        fail("expected function name!");
    }
    function->setName(m_current.text);
    advance();

    expect(TokenKind::LeftParen, "(");
    // Parameters are bare names with no type, and may also be built-in names; 'f(a, )' fails after
    // the comma.
    if (isName()) {
        for (;;) {
            auto parameter = std::make_unique<Variable>(m_current.line, m_current.text);
            parameter->setParameter(true);
            function->appendParameter(std::move(parameter));
            advance();
            if (!isOperator(",")) {
                break;
            }
            advance();
            if (!isName()) {
                fail("expected parameter after \",\"");
            }
        }
    }
    expect(TokenKind::RightParen, ")");

    require(TokenKind::LeftBrace, "{", "Function body must start with curly bracket!");
    // As in init blocks, the body's declarations must precede its commands.
    parseDeclarations(*function);
    parseCommands(*function);
    require(TokenKind::RightBrace, "}", "Function body must end with curly bracket!");
    return function;
}

std::unique_ptr<Expression> Parser::parseExpression() {
    // Adds one nesting level for each whole or parenthesised expression, on top of the levels that
    // binary operators and prefix operators count.
    NestingGuard nesting(*this);
    return parseLogOr();
}

// One left-associative level: operand (op operand)*. Each node folded in counts as a level of
// nesting while the level is parsed, so long chains cannot build trees deeper than the limit.
template <class Node>
std::unique_ptr<Expression> Parser::parseBinaryLevel(
    std::unique_ptr<Expression> (Parser::*operand)(),
    std::initializer_list<const char*> operators) {
    auto atOperator = [&] {
        for (const char* text : operators) {
            if (isOperator(text)) {
                return true;
            }
        }
        return false;
    };

    auto left = (this->*operand)();
    // Counts the levels entered in this call, so exactly that many are given back, whether the
    // call returns or an exception passes through.
    int folded = 0;
    try {
        while (atOperator()) {
            enterNesting();
            ++folded;
            auto node = std::make_unique<Node>(m_current.line);
            // Only node types derived from ComplexExpression record which operator was used;
            // setOperator receives the token and the diagnostics.
            if constexpr (std::is_base_of_v<ComplexExpression, Node>) {
                node->setOperator(m_current, m_diagnostics);
            }
            advance();
            // Left-associative: 'a - b - c' builds ((a - b) - c), with the tree built so far
            // becoming the new node's left side.
            node->setLeft(std::move(left));
            node->setRight((this->*operand)());
            left = std::move(node);
        }
    } catch (...) {
        m_depth -= folded;
        throw;
    }
    m_depth -= folded;
    return left;
}

std::unique_ptr<Expression> Parser::parseLogOr() {
    // The levels run from loosest to tightest: ||, ^^, &&, |, ^, &, relations, shifts, + and -,
    // then * / %, then prefix operators. For example, 'a | b & c' groups as a | (b & c).
    return parseBinaryLevel<LogOrExpression>(&Parser::parseLogXor, {"||"});
}

std::unique_ptr<Expression> Parser::parseLogXor() {
    return parseBinaryLevel<LogXorExpression>(&Parser::parseLogAnd, {"^^"});
}

std::unique_ptr<Expression> Parser::parseLogAnd() {
    return parseBinaryLevel<LogAndExpression>(&Parser::parseBitOr, {"&&"});
}

std::unique_ptr<Expression> Parser::parseBitOr() {
    return parseBinaryLevel<BitOrExpression>(&Parser::parseBitXor, {"|"});
}

std::unique_ptr<Expression> Parser::parseBitXor() {
    return parseBinaryLevel<BitXorExpression>(&Parser::parseBitAnd, {"^"});
}

std::unique_ptr<Expression> Parser::parseBitAnd() {
    return parseBinaryLevel<BitAndExpression>(&Parser::parseRelation, {"&"});
}

std::unique_ptr<Expression> Parser::parseRelation() {
    // Relations also chain left to right, so 'a < b < c' groups as (a < b) < c.
    return parseBinaryLevel<RelationExpression>(&Parser::parseShift,
                                                {"==", "!=", "<", "<=", ">", ">="});
}

std::unique_ptr<Expression> Parser::parseShift() {
    return parseBinaryLevel<ShiftExpression>(&Parser::parsePlus, {"<<", ">>", ">>>"});
}

std::unique_ptr<Expression> Parser::parsePlus() {
    return parseBinaryLevel<PlusExpression>(&Parser::parseMultiplication, {"+", "-"});
}

std::unique_ptr<Expression> Parser::parseMultiplication() {
    return parseBinaryLevel<MultiplicationExpression>(&Parser::parsePrefix, {"*", "/", "%"});
}

std::unique_ptr<Expression> Parser::parsePrefix() {
    // Recursion lets prefixes stack, as in '- - x' or '!~x', each counting one nesting level. In
    // an expression '-5' becomes a prefix node over the atom 5, not a negative literal.
    if (isOperator("!") || isOperator("~") || isOperator("-")) {
        NestingGuard nesting(*this);
        auto node = std::make_unique<PrefixExpression>(m_current.line);
        node->setOperator(m_current, m_diagnostics);
        advance();
        node->setOperand(parsePrefix());
        return node;
    }
    // Parentheses add no node of their own; the inner expression is returned unchanged.
    if (isKind(TokenKind::LeftParen)) {
        advance();
        auto inner = parseExpression();
        expect(TokenKind::RightParen, ")");
        return inner;
    }
    return parsePrimary();
}

std::unique_ptr<Expression> Parser::parsePrimary() {
    auto atom = std::make_unique<Atom>(m_current.line);
    if (isNumber()) {
        // The token text carries no '0x' or '0b' prefix, so the base comes from the token's kind.
        atom->setConstant(BinaryNumber::fromText(m_current.text, baseOf(m_current.kind)));
        advance();
        return atom;
    }
    if (!isName()) {
        fail("expected a number or variable, or function call or replacement in the expression!");
    }
    const int line = m_current.line;
    const std::string name = m_current.text;
    advance();

    if (isKind(TokenKind::LeftParen)) {
        advance();
        // After 'name(' only a token that can start an expression, or ')', is allowed, so 'f(;'
        // and a string argument fail here.
        if (!isNumber() && !isKind(TokenKind::Operator) && !isKind(TokenKind::LeftParen) &&
            !isKind(TokenKind::RightParen) && !isName()) {
            fail("expected function call!");
        }
        auto call = std::make_unique<FunctionCall>(line);
        call->setName(name);
        parseArgumentList(
            [&](std::unique_ptr<Expression> e) { call->appendArgument(std::move(e)); });
        expect(TokenKind::RightParen, ")");
        atom->setCall(std::move(call));
    } else if (isKind(TokenKind::LeftBracket)) {
        // 'name[n]' selects a translation of a replacement by a literal number, not by an
        // expression.
        advance();
        auto reference = std::make_unique<ReplacementName>(line);
        reference->setName(name);
        reference->selectTranslation(parseNumberLiteral());
        expect(TokenKind::RightBracket, "]");
        atom->setIndexedReplacement(std::move(reference));
    } else {
        atom->setName(name);
    }
    return atom;
}

// [-] number, in base 10, 2 or 16 by the token's kind.
BinaryNumber Parser::parseNumberLiteral() {
    // A '-' followed by a number gives a negative literal. A '-' followed by another operator, as
    // in '- -1', is reported as an expression rather than a number.
    bool negative = false;
    if (isOperator("-")) {
        negative = true;
        advance();
    }
    if (isKind(TokenKind::Operator)) {
        fail("expected a number, not expression!");
    }
    if (!isNumber()) {
        fail("expected a number");
    }
    BinaryNumber value = BinaryNumber::fromText(m_current.text, baseOf(m_current.kind), negative);
    advance();
    return value;
}

// Modifiers come in a fixed order: optional 'free', then 'signed' or 'unsigned', then 'nolabel' or
// 'label', as in 'free unsigned label addr(16);'. A modifier out of order sits where the name
// belongs and is reported as a keyword.
std::unique_ptr<Replacement> Parser::parseIntegerEntry() {
    auto integer = std::make_unique<Integer>(m_current.line);
    if (isKeyword("free")) {
        integer->setFree(true);
        advance();
    }
    if (isKeyword("signed")) {
        integer->setSigned(true);
        advance();
    } else if (isKeyword("unsigned")) {
        integer->setUnsigned(true);
        advance();
    }
    if (isKeyword("nolabel")) {
        integer->setNoLabel(true);
        advance();
    } else if (isKeyword("label")) {
        integer->setLabel(true);
        advance();
    }
    if (isKind(TokenKind::Keyword) || isKind(TokenKind::BuiltInName)) {
        fail("keyword in place of integer replacement name(before end of integers block)!");
    }
    integer->setName(
        expectKind(TokenKind::Identifier, "name of the integers replacement expected!"));
    expect(TokenKind::LeftParen, "(");
    integer->setWidth(parseNumberLiteral());
    expect(TokenKind::RightParen, ")");
    expect(TokenKind::Semicolon, ";");
    return integer;
}

std::unique_ptr<Replacement> Parser::parseIndexEntry() {
    auto index = std::make_unique<IndexReplacement>(m_current.line);
    // The name is taken without a check; the block's start test decides which tokens reach here.
    index->setName(m_current.text);
    advance();
    expect(TokenKind::LeftParen, "(");
    index->setWidth(parseNumberLiteral());
    expect(TokenKind::RightParen, ")");
    expect(TokenKind::Semicolon, ";");
    return index;
}

std::unique_ptr<Replacement> Parser::parseRealEntry() {
    auto real = std::make_unique<RealNumber>(m_current.line);
    // The format keyword comes first and the name second, as in 'ieee_64 value;'.
    if (isKeyword("ieee_32")) {
        real->setFormat(RealNumber::Format::Ieee32);
    } else if (isKeyword("ieee_64")) {
        real->setFormat(RealNumber::Format::Ieee64);
    } else {
        fail("expected \"ieee_32\" or \"ieee_64\"");
    }
    advance();
    real->setName(expectKind(TokenKind::Identifier, "expected name of the reals replacement!"));
    expect(TokenKind::Semicolon, ";");
    return real;
}

std::unique_ptr<Replacement> Parser::parseStringEntry() {
    auto string = std::make_unique<StringReplacement>(m_current.line);
    // An optional 'terminated' comes before the required quoting keyword, as in 'terminated
    // doubleQuoted msg;'.
    if (isKeyword("terminated")) {
        string->setTerminated(true);
        advance();
    }
    if (isKeyword("singleQuoted")) {
        string->setQuotes(StringReplacement::Quotes::Single);
    } else if (isKeyword("doubleQuoted")) {
        string->setQuotes(StringReplacement::Quotes::Double);
    } else if (isKeyword("freeQuoted")) {
        string->setQuotes(StringReplacement::Quotes::Free);
    } else {
        fail("expected \"single\", \"double\" of \"freeQuoted\" keyword!");
    }
    advance();
    string->setName(expectKind(TokenKind::Identifier, "expected name of the string replacement!"));
    expect(TokenKind::Semicolon, ";");
    return string;
}

std::unique_ptr<SignReplacement> Parser::parseSignReplacement() {
    auto replacement = std::make_unique<SignReplacement>(m_current.line);
    // The first name was checked as an identifier by the block's loop. Further names after commas
    // share the same definition, as in 'A, B'.
    replacement->appendName(m_current.text);
    advance();
    while (isOperator(",")) {
        advance();
        replacement->appendName(
            expectKind(TokenKind::Identifier, "expected replacement name after \",\"!"));
    }

    // The optional bracket holds either an explicit translation count, which must be at least 2,
    // or a list of translation names.
    if (isKind(TokenKind::LeftBracket)) {
        advance();
        if (isNumber() || isOperator("-")) {
            const int count = parseNumberLiteral().toInt32();
            // '[1]' and '[-3]' both fail here; the count is converted to a 32-bit int before the
            // test.
            if (count < 2) {
                fail("if explicitly set, number of translations must be greater than 1!");
            }
            replacement->setTranslationCount(count);
        } else if (isKind(TokenKind::Identifier)) {
            replacement->appendTranslationName(m_current.text);
            advance();
            while (isOperator(",")) {
                advance();
                replacement->appendTranslationName(
                    expectKind(TokenKind::Identifier, "expected name of translation!"));
            }
        } else {
            fail("expected number of translations or translation names!");
        }
        expect(TokenKind::RightBracket, "]");
    }

    // Any number of length specifications may precede the format list.
    while (isKind(TokenKind::LeftParen)) {
        replacement->appendLength(parseLengthSpecification());
    }

    expect(TokenKind::LeftBrace, "{");
    if (!isKind(TokenKind::String)) {
        fail("there must be at least one format in replacement!");
    }
    // An empty format string may only come last: in '{ "" = 1 "x" = 2 }' the second format fails.
    bool previousEmpty = false;
    while (!isKind(TokenKind::RightBrace)) {
        if (previousEmpty) {
            fail("empty format string is not at the end of replacement!");
        }
        auto format = parseFormatWithTranslation();
        previousEmpty = format->format().empty();
        replacement->appendFormat(std::move(format));
    }
    expect(TokenKind::RightBrace, "}");
    return replacement;
}

std::unique_ptr<FormatWithTranslation> Parser::parseFormatWithTranslation() {
    if (!isKind(TokenKind::String)) {
        fail("expected format string, but got '" + m_current.text + "'!");
    }
    auto format = std::make_unique<FormatWithTranslation>(m_current.line);
    format->setFormat(m_current);
    // Copied because advance overwrites m_current before the check.
    const Token formatToken = m_current;
    advance();
    checkFormatString(formatToken);
    if (!isOperator("=")) {
        fail("expected '=' followed by machine code");
    }
    advance();
    format->appendMachineCode(parseMachineCode());
    // Each further '=' adds one more machine code, as in '"f" = 1 = 2'.
    while (isOperator("=")) {
        advance();
        format->appendMachineCode(parseMachineCode());
    }
    return format;
}

std::unique_ptr<KeywordsGroup> Parser::parseKeywordsGroup() {
    auto group = std::make_unique<KeywordsGroup>(m_current.line);
    // The two checks give separate messages: first for a keyword that cannot name a group, then
    // for any other token that is not a name.
    if (isKind(TokenKind::Keyword) && !isGroupKeyword(m_current)) {
        fail(
            "expected different keyword ('instructions', 'directives', 'registers', 'macro', "
            "'base' or 'other')");
    }
    if (!startsGroup(m_current)) {
        fail("expected to get the name of the group of reserved words!");
    }
    group->setName(m_current.text);
    advance();
    expect(TokenKind::LeftBrace, "{");
    parseKeywordItem(*group);
    // Items are strings separated by commas; parseKeywordItem also skips one extra comma, so '{
    // "a",, "b" }' is accepted while a trailing comma before '}' fails.
    while (isOperator(",")) {
        advance();
        parseKeywordItem(*group);
    }
    expect(TokenKind::RightBrace, "}");
    return group;
}

// [,] "string"
void Parser::parseKeywordItem(KeywordsGroup& group) {
    if (isOperator(",")) {
        advance();
    }
    if (!isKind(TokenKind::String)) {
        fail("expected keyword string, but got '" + m_current.text + "'!");
    }
    const Token format = m_current;
    advance();
    checkFormatString(format);
    auto keyword = std::make_unique<FormatString>(format.line);
    keyword->setFormat(format);
    group.appendKeyword(std::move(keyword));
}

// [!] "format" = machine code; `!` makes an entry of the other kind than its block's.
std::unique_ptr<Instruction> Parser::parseInstruction(bool inDirectivesBlock) {
    auto instruction = std::make_unique<Instruction>(m_current.line);
    // '!' flips the default: in the instructions block a '!' entry is a directive, and in the
    // directives block it is an instruction.
    bool directive = inDirectivesBlock;
    if (isOperator("!")) {
        directive = !directive;
        advance();
    }
    instruction->setDirective(directive);
    if (!isKind(TokenKind::String)) {
        fail("expected Command name");
    }
    const Token format = m_current;
    advance();
    checkFormatString(format);
    instruction->setFormat(format);
    // The '=' must be an operator token, so 'fmt ==' fails with the text found.
    expect(TokenKind::Operator, "=");
    instruction->setMachineCode(parseMachineCode());
    return instruction;
}

// Checks a format string whose text still holds the lexer's escape pairs. Callers check after
// consuming the token, so that a list whose synchronising token is a string does not meet the
// same faulty string again; the error names the string's line. The messages carry a real line
// break, tab and carriage return where the pair is named.
void Parser::checkFormatString(const Token& format) const {
    const std::string& text = format.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            continue;
        }
        const char next = text[i + 1];
        // A backslash-n pair passes only as the last two characters of the string; in any other
        // place it is rejected.
        if (next == 'n' && i + 2 != text.size()) {
            throwSyntaxError(m_diagnostics, format.line,
                             "combination \\n is allowed only at the end of format string!");
        }
        if (next == 't') {
            throwSyntaxError(m_diagnostics, format.line,
                             "combination \\t is not allowed in format string!");
        }
        if (next == 'r') {
            throwSyntaxError(m_diagnostics, format.line,
                             "combination \\r is not allowed in format string!");
        }
        // Skips the escaped character, so an escaped backslash followed by 'n' is not read as the
        // pair backslash-n.
        ++i;
    }
}

std::unique_ptr<MachineCode> Parser::parseMachineCode() {
    auto code = std::make_unique<MachineCode>(m_current.line);
    // Pieces are separated by ',' or '#', and '#' also appends a word-boundary piece. A leading
    // separator is accepted, and so is a trailing one before a token that starts no piece: '1,
    // 0b10 #' ends with a boundary piece.
    bool separated = false;
    for (;;) {
        if (isOperator(",")) {
            advance();
            separated = true;
        }
        if (isOperator("#")) {
            auto boundary = std::make_unique<BitStream>(m_current.line);
            boundary->setWordBoundary();
            code->appendPiece(std::move(boundary));
            advance();
            separated = true;
        }
        auto piece = parsePiece();
        if (!piece) {
            // Only the very first piece is mandatory; after a separator the code may end.
            if (!separated) {
                fail("expected at least one bit sequence");
            }
            break;
        }
        code->appendPiece(std::move(piece));
        if (!isOperator(",") && !isOperator("#")) {
            break;
        }
        separated = true;
    }
    return code;
}

// Null when no piece starts at the current token.
std::unique_ptr<BitStream> Parser::parsePiece() {
    auto piece = std::make_unique<BitStream>(m_current.line);
    // Hexadecimal tokens do not start a piece. Only the token's text is stored, not its kind.
    if (isKind(TokenKind::Number) || isKind(TokenKind::BinaryNumber)) {
        piece->setConstant(m_current.text);
        advance();
    } else if (isKind(TokenKind::Identifier)) {
        piece->setReplacement(parseReplacementReference());
    } else if (isKind(TokenKind::LeftParen) || isKind(TokenKind::LeftBrace)) {
        // '(' or '{' starts an embedded VESK block, with '(' opening its length specification.
        piece->setVeskBlock(parseVeskBlock());
    } else {
        return nullptr;
    }
    return piece;
}

// name [ [translation] ] [ (bit) | (lower, higher) ]
std::unique_ptr<ReplacementName> Parser::parseReplacementReference() {
    auto reference = std::make_unique<ReplacementName>(m_current.line);
    reference->setName(
        expectKind(TokenKind::Identifier, "expected an replacement name for the machine code"));
    // A translation is selected by name or by a non-negative literal, as in 'reg[1]' or
    // 'reg[low]'.
    if (isKind(TokenKind::LeftBracket)) {
        advance();
        if (isKind(TokenKind::Identifier)) {
            reference->selectTranslation(m_current.text);
            advance();
        } else {
            BinaryNumber index = parseNumberLiteral();
            if (index.isNegative()) {
                fail("cannot select negative translation mode!");
            }
            reference->selectTranslation(std::move(index));
        }
        expect(TokenKind::RightBracket, "]");
    }
    // One number selects a single bit, as in 'imm(3)'; two select a range, as in 'imm(0, 7)'.
    // Neither may be negative.
    if (isKind(TokenKind::LeftParen)) {
        advance();
        BinaryNumber lower = parseNumberLiteral();
        if (lower.isNegative()) {
            fail("cannot select negative bit!");
        }
        if (isOperator(",")) {
            advance();
            BinaryNumber higher = parseNumberLiteral();
            if (higher.isNegative()) {
                fail("cannot select negative bit!");
            }
            reference->selectBits(std::move(lower), std::move(higher));
        } else {
            reference->selectBit(std::move(lower));
        }
        expect(TokenKind::RightParen, ")");
    }
    return reference;
}

// [(length)] { declarations commands }
std::unique_ptr<VeskBlock> Parser::parseVeskBlock() {
    auto block = std::make_unique<VeskBlock>(m_current.line);
    // The length specification is optional; without it the block must start directly with '{'.
    if (isKind(TokenKind::LeftParen)) {
        block->setLength(parseLengthSpecification());
    }
    expect(TokenKind::LeftBrace, "{");
    parseDeclarations(*block);
    parseCommands(*block);
    expect(TokenKind::RightBrace, "}");
    return block;
}

// ( ) or ( [#] n # n ... [#] ): a `#` separates items and marks a word boundary before the
// next item; one directly before `)` is a final boundary without a number.
MachineCodeLengthList Parser::parseLengthSpecification() {
    MachineCodeLengthList items;
    expect(TokenKind::LeftParen, "(");
    // '()' gives an empty list.
    if (isKind(TokenKind::RightParen)) {
        advance();
        return items;
    }
    for (;;) {
        auto item = std::make_unique<MachineCodeLength>(m_current.line);
        // The '#' after an item is consumed by the next iteration, which marks the new item. '(8 #
        // 16)' yields 8 and then 16 with a boundary before it, and '(8 #)' yields 8 and then a
        // boundary item with no bits.
        if (isOperator("#")) {
            item->setWordBoundaryBefore(true);
            advance();
            if (isKind(TokenKind::RightParen)) {
                items.push_back(std::move(item));
                break;
            }
        }
        BinaryNumber bits = parseNumberLiteral();
        if (bits.isNegative()) {
            fail("length of the machine code cannot be negative value or expression!");
        }
        item->setBits(std::move(bits));
        items.push_back(std::move(item));
        if (!isOperator("#")) {
            break;
        }
    }
    expect(TokenKind::RightParen, ")");
    return items;
}

}  // namespace valtoris
