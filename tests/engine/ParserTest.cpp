/*
 * Runs the VESK definition parser over lexed or hand-built token lists and checks both the syntax
 * tree it builds and how it reports faults. Every test goes through parse, which lexes a string,
 * or parseTokens, which runs Parser::parseProgram with a fresh Diagnostics and gathers the
 * program, the syntax log, the error count and any SyntaxException or FatalError into one Outcome.
 * Expression tests place a text as the only assignment of an init block and print it through
 * render, so grouping is compared as a fully parenthesised string. Error tests tell apart logged
 * errors after which a program is still returned, structural errors that throw a SyntaxException
 * carrying the same text as the log and leave no program, and fatal errors raised at the end of
 * the tokens or after the tenth logged error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"

using namespace valtoris;

namespace {

// What one parse of a definition text left behind.
struct Outcome {
    // Stays null whenever parseProgram throws, because the assignment never happens; tests use
    // this to tell a finished parse from a structural or fatal stop.
    std::unique_ptr<Program> program;
    std::string log;                       // the syntax-error log
    int count = 0;                         // the syntax-error count
    std::optional<std::string> exception;  // text of an uncaught SyntaxException
    // A copy of the caught error; the tests read its hasMessage, message and endedAtEndOfFile
    // fields.
    std::optional<FatalError> fatal;
};

// Takes the tokens by value so they can be moved into the Parser. The Diagnostics is local, so
// each parse starts with no logged errors and nothing carries over between calls on the same test.
Outcome parseTokens(TokenList tokens) {
    Diagnostics diagnostics;
    Outcome outcome;
    try {
        // The Parser is a temporary, while the program it returns is owned by the Outcome through
        // the unique_ptr and outlives it.
        outcome.program = Parser(std::move(tokens), diagnostics).parseProgram();
    } catch (const SyntaxException& e) {
        outcome.exception = e.text;
    } catch (const FatalError& e) {
        outcome.fatal = e;
    }
    // The log and count are read after the try, so they are filled even when an exception ended
    // the parse; this is how the structural-error test can compare both the exception text and the
    // log.
    outcome.log = diagnostics.syntaxLog();
    outcome.count = diagnostics.syntaxErrorCount();
    return outcome;
}

// The lexer drops the last byte of a file, so every text here ends with a line break.
Outcome parse(const std::string& source) {
    // The string stream stands in for a file, letting each test hand the lexer its source text
    // directly.
    std::istringstream in(source);
    return parseTokens(Lexer().tokenise(in));
}

std::string error(int line, const std::string& message) {
    return "VESK-Syntax error, line " + std::to_string(line) + ": " + message + "\n";
}

// The smallest instructions block, appended after the blocks under test because a definition needs
// one at its end; its own trailing line break keeps the lexer's last-byte rule satisfied.
const char* const kInstructions = "instructions { \"nop\" = 0 }\n";

// Renders an expression with every operator node in parentheses.
std::string render(const Expression* e) {
    // A missing operand shows up as text inside the compared string instead of crashing the test.
    if (e == nullptr) {
        return "<null>";
    }
    // Atoms are the leaves; every other node is printed from its operator and operands below.
    if (const auto* atom = dynamic_cast<const Atom*>(e)) {
        switch (atom->kind()) {
            case Atom::Kind::Constant:
                // Constants are printed in decimal, so literals compare by value whatever base
                // they were written in: 0x10 shows as 16.
                return atom->constant().toDecimal();
            case Atom::Kind::Name:
                return atom->name();
            case Atom::Kind::IndexedReplacement:
                // The translation index is also printed in decimal, so r[0x1F] renders as r[31].
                return atom->name() + "[" +
                       atom->indexedReplacement()->translationIndex().toDecimal() + "]";
            case Atom::Kind::Call: {
                std::string text = atom->name() + "(";
                const auto& arguments = atom->call()->arguments();
                for (std::size_t i = 0; i < arguments.size(); ++i) {
                    // Arguments are joined with a comma and a space; a trailing comma in the
                    // source adds no empty argument, so f(a, b + 1, ) renders as f(a, (b + 1)).
                    text += (i ? ", " : "") + render(arguments[i].get());
                }
                return text + ")";
            }
        }
    }
    // One operand means a prefix operator, written directly before its operand with no space: -(c)
    // renders as (-c) and - - ~x as (-(-(~x))).
    if (e->operandCount() == 1) {
        return std::string("(") + operatorText(e->op()) + render(e->operand(0)) + ")";
    }
    // Any other node is treated as binary and printed with its operator between the two operands.
    return "(" + render(e->operand(0)) + " " + operatorText(e->op()) + " " + render(e->operand(1)) +
           ")";
}

// The init block's commands of a definition whose init block holds `body`.
Outcome parseInit(const std::string& body) {
    return parse("init {\n" + body + "\n}\n" + kInstructions);
}

// The expression of `x = <text>;`.
std::string shapeOf(const std::string& text) {
    // Always returns a string, so a failed parse shows up as a mismatch carrying the log or
    // exception text rather than as a crash.
    Outcome outcome = parseInit("x = " + text + ";");
    if (!outcome.program) {
        return "no program: " + outcome.log + outcome.exception.value_or("");
    }
    if (!outcome.log.empty()) {
        return "errors: " + outcome.log;
    }
    // at(0) throws if the init block came out with no commands, instead of reading past the end.
    const auto& commands = outcome.program->init()->commands();
    const auto* assignment = dynamic_cast<const Assignment*>(commands.at(0).get());
    return assignment ? render(assignment->expression()) : "not an assignment";
}

// The cases fix the levels from loosest to tightest: ||, ^^, &&, |, ^, &, then equality and
// relations together, shifts, plus and minus, times, divide and modulo, and prefix operators. Each
// binary level groups to the left, so a - b - c gives ((a - b) - c) and a < b == c gives ((a < b)
// == c).
TEST(ParserExpression, GroupingAndPrecedence) {
    // The two long cases walk every level in both directions: in the first each operator binds
    // tighter than the one before and the tree nests to the right, in the second it binds looser
    // and the tree nests to the left.
    const std::pair<const char*, const char*> cases[] = {
        {"a - b - c", "((a - b) - c)"},
        {"a < b == c", "((a < b) == c)"},
        {"!x == y", "((!x) == y)"},
        {"!a && b", "((!a) && b)"},
        {"- - ~x", "(-(-(~x)))"},
        {"-a * b", "((-a) * b)"},
        {"a % b / c * d", "(((a % b) / c) * d)"},
        {"a >>> 2 >> 1 << 3", "(((a >>> 2) >> 1) << 3)"},
        {"a || b ^^ c && d | e ^ f & g == h << i + j * k",
         "(a || (b ^^ (c && (d | (e ^ (f & (g == (h << (i + (j * k))))))))))"},
        {"a * b + c << d == e & f ^ g | h && i ^^ j || k",
         "((((((((((a * b) + c) << d) == e) & f) ^ g) | h) && i) ^^ j) || k)"},
        {"(a - b) * -(c)", "((a - b) * (-c))"},
        {"a - (b - c)", "(a - (b - c))"},
        {"a != b >= c", "((a != b) >= c)"},
        {"f(a, b + 1, ) + g()", "(f(a, (b + 1)) + g())"},
        {"setBit(x, 1)", "setBit(x, 1)"},
        {"r[-1] + r[0x1F]", "(r[-1] + r[31])"},
        {"0b101 + 0x10 + 12", "((5 + 16) + 12)"},
    };
    // Each case pairs a source expression with its expected parenthesised rendering.
    for (const auto& [text, shape] : cases) {
        EXPECT_EQ(shapeOf(text), shape) << text;
    }
}

// Every level builds its own node class, and the operators of one level share it: a - b gives a
// PlusExpression, a % b a MultiplicationExpression and a <= b a RelationExpression.
TEST(ParserExpression, EachLevelBuildsItsOwnNodeClass) {
    struct Case {
        const char* text;
        // The captureless lambdas in the table convert to this plain function pointer.
        bool (*isExpected)(const Expression*);
    };
    const Case cases[] = {
        {"a || b", [](const Expression* e) { return !!dynamic_cast<const LogOrExpression*>(e); }},
        {"a ^^ b", [](const Expression* e) { return !!dynamic_cast<const LogXorExpression*>(e); }},
        {"a && b", [](const Expression* e) { return !!dynamic_cast<const LogAndExpression*>(e); }},
        {"a | b", [](const Expression* e) { return !!dynamic_cast<const BitOrExpression*>(e); }},
        {"a ^ b", [](const Expression* e) { return !!dynamic_cast<const BitXorExpression*>(e); }},
        {"a & b", [](const Expression* e) { return !!dynamic_cast<const BitAndExpression*>(e); }},
        {"a <= b",
         [](const Expression* e) { return !!dynamic_cast<const RelationExpression*>(e); }},
        {"a >> b", [](const Expression* e) { return !!dynamic_cast<const ShiftExpression*>(e); }},
        {"a - b", [](const Expression* e) { return !!dynamic_cast<const PlusExpression*>(e); }},
        {"a % b",
         [](const Expression* e) { return !!dynamic_cast<const MultiplicationExpression*>(e); }},
        {"~a", [](const Expression* e) { return !!dynamic_cast<const PrefixExpression*>(e); }},
    };
    for (const Case& c : cases) {
        // The expression is wrapped as the first command of an init block, the same way shapeOf
        // does it.
        Outcome outcome = parseInit(std::string("x = ") + c.text + ";");
        ASSERT_TRUE(outcome.program) << c.text;
        const auto* assignment =
            dynamic_cast<const Assignment*>(outcome.program->init()->commands().at(0).get());
        ASSERT_NE(assignment, nullptr);
        EXPECT_TRUE(c.isExpected(assignment->expression())) << c.text;
    }
}

TEST(ParserExpression, ConstantsKeepTheirBitsAndNodesTheirLines) {
    Outcome outcome = parseInit("x = 5 +\n  -8;");
    ASSERT_TRUE(outcome.program);
    const auto* assignment =
        dynamic_cast<const Assignment*>(outcome.program->init()->commands().at(0).get());
    const Expression* sum = assignment->expression();
    EXPECT_EQ(sum->line(), 2);
    const auto* five = dynamic_cast<const Atom*>(sum->operand(0));
    ASSERT_NE(five, nullptr);
    // The constant keeps a bit string, and for 5 the test expects the string 0101.
    EXPECT_EQ(five->constant().bits(), "0101");
    // A minus before a constant in an expression is a prefix operator, not part of the number.
    EXPECT_EQ(sum->operand(1)->op(), Operator::Negate);
    EXPECT_EQ(sum->operand(1)->line(), 3);
}

// Only the init and instructions blocks are required. An absent optional block leaves its accessor
// null, while an empty init block still gives a non-null block whose command list is empty.
TEST(ParserProgram, MinimalDefinitionHasOnlyInitAndInstructions) {
    Outcome outcome = parse("init { }\ninstructions {\n  \"nop\" = 0\n}\n");
    ASSERT_TRUE(outcome.program) << outcome.log << outcome.exception.value_or("");
    EXPECT_EQ(outcome.log, "");
    const Program& program = *outcome.program;
    EXPECT_FALSE(program.isDebug());
    EXPECT_EQ(program.globals(), nullptr);
    EXPECT_EQ(program.firstPassInit(), nullptr);
    EXPECT_EQ(program.secondPassInit(), nullptr);
    EXPECT_EQ(program.functions(), nullptr);
    EXPECT_EQ(program.integers(), nullptr);
    EXPECT_EQ(program.indexes(), nullptr);
    EXPECT_EQ(program.reals(), nullptr);
    EXPECT_EQ(program.strings(), nullptr);
    EXPECT_EQ(program.replacements(), nullptr);
    EXPECT_EQ(program.keywords(), nullptr);
    EXPECT_EQ(program.directives(), nullptr);
    ASSERT_NE(program.init(), nullptr);
    EXPECT_TRUE(program.init()->commands().empty());
    ASSERT_NE(program.instructions(), nullptr);
    ASSERT_EQ(program.instructions()->instructions().size(), 1u);
    const Instruction& nop = *program.instructions()->instructions()[0];
    EXPECT_EQ(nop.format(), "nop");
    // The format line is that of the "nop" string, the third line of the source.
    EXPECT_EQ(nop.formatLine(), 3);
    EXPECT_FALSE(nop.isDirective());
    ASSERT_EQ(nop.machineCode()->pieces().size(), 1u);
    EXPECT_EQ(nop.machineCode()->pieces()[0]->constant(), "0");
    // A single constant piece with no # in it holds no word boundaries.
    EXPECT_FALSE(nop.machineCode()->containsWordBoundaries());
}

// The list has no end-of-transmission token, yet parsing completes when the tokens stop right
// after the last brace.
TEST(ParserProgram, HandMadeTokenListWithoutEndOfTransmission) {
    auto t = [](TokenKind kind, const char* text) { return Token{kind, text, 1}; };
    TokenList tokens = {
        t(TokenKind::Keyword, "init"), t(TokenKind::LeftBrace, "{"),
        t(TokenKind::RightBrace, "}"), t(TokenKind::Keyword, "instructions"),
        t(TokenKind::LeftBrace, "{"),  t(TokenKind::String, "nop"),
        t(TokenKind::Operator, "="),   t(TokenKind::Number, "0"),
        t(TokenKind::RightBrace, "}"),
    };
    // The complete list must parse with nothing logged before the shortened one is tried.
    Outcome outcome = parseTokens(tokens);
    ASSERT_TRUE(outcome.program);
    EXPECT_EQ(outcome.log, "");

    tokens.pop_back();  // the instructions block now runs into the end of the list
    outcome = parseTokens(tokens);
    // A block cut off by the end of the list ends the parse with a fatal error carrying a message,
    // not with a logged error.
    ASSERT_TRUE(outcome.fatal);
    EXPECT_TRUE(outcome.fatal->hasMessage);
    EXPECT_EQ(outcome.fatal->message, "Instructions block must end with curly brackets!");
}

// Every block with the forms the later stages read.
const char* const kFullDefinition = R"(VESK_debug
globals { int a = 1, b; int c; }
init {
  int t = a + 2;
  setProcessorName("Z80");
  setAddressWidth(-0x10, 0b11, 7);
  setIgnoreCase();
  t += 1;
  if (t > 2) { print("a", "b"); } else print(t, t + 1);
  while (t) t -= 1;
  error();
  f(1, 2);
}
init_1st_pass { asmLC = 0; }
init_2nd_pass { }
functions {
  int f(p, q) { int z; return p + q; }
  void g() { return; }
}
integers { free signed label imm(8); unsigned nolabel addr(16); big(0x20); }
indexes { r(4); }
reals { ieee_32 f32; ieee_64 f64; }
strings { terminated doubleQuoted s; freeQuoted t; }
replacements {
  reg, greg, xreg [lo, hi] (8) (# 4 # 4 #) { "A" = 0001 = 10  "B" = , = 11 "" = 0 = 1 }
  two [3] { "x" = 1 = 0 = 1 }
}
reserved_words { registers { "A", , "B" } mine { , "C" } }
directives { "org `addr`" = { asmLC = addr; }  ! "halt" = 1111 }
instructions {
  "add `reg`,`r`" = 0101 # reg[hi](0, 3), (8 # 8) { int k = 1; emitNumber(r, 8); }
  ! "db" = 0b11, xreg[1](5)
}
)";

// Walks the tree built from kFullDefinition block by block, checking the node classes and flags
// the later stages read.
TEST(ParserProgram, FullDefinition) {
    Outcome outcome = parse(kFullDefinition);
    ASSERT_TRUE(outcome.program) << outcome.log << outcome.exception.value_or("");
    ASSERT_EQ(outcome.log, "");
    const Program& program = *outcome.program;
    // The leading VESK_debug word sets the debug flag.
    EXPECT_TRUE(program.isDebug());

    ASSERT_NE(program.globals(), nullptr);
    const auto& globals = program.globals()->variables();
    // The two declarations give three variables, because each comma-separated name gets its own
    // node; b has no initialiser and so a null one.
    ASSERT_EQ(globals.size(), 3u);
    EXPECT_EQ(globals[0]->name(), "a");
    EXPECT_TRUE(globals[0]->isDeclaredByInt());
    EXPECT_NE(globals[0]->initialiser(), nullptr);
    EXPECT_EQ(globals[1]->initialiser(), nullptr);
    EXPECT_EQ(globals[2]->name(), "c");

    const InitBlock& init = *program.init();
    // The declaration int t = a + 2 lands in the variables list rather than the commands, leaving
    // eight commands from the nine statements.
    ASSERT_EQ(init.variables().size(), 1u);
    const auto& commands = init.commands();
    ASSERT_EQ(commands.size(), 8u);
    // setProcessorName becomes a settings call because the parser knows it by name; the test below
    // shows that setFoo, which is not known, stays an ordinary call.
    const auto* name = dynamic_cast<const SettingsCommandCall*>(commands[0].get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->name(), "setProcessorName");
    EXPECT_EQ(name->arguments()->kind(), ConstantArguments::Kind::Strings);
    EXPECT_EQ(name->arguments()->strings(), std::vector<std::string>{"Z80"});
    const auto* width = dynamic_cast<const SettingsCommandCall*>(commands[1].get());
    ASSERT_EQ(width->arguments()->numbers().size(), 3u);
    // In settings arguments a minus directly before a number is part of the constant, so -0x10
    // reads as -16; the error cases show that a plus there is refused.
    EXPECT_EQ(width->arguments()->numbers()[0].toInt32(), -16);
    EXPECT_EQ(width->arguments()->numbers()[1].toInt32(), 3);
    EXPECT_EQ(width->arguments()->numbers()[2].toInt32(), 7);
    const auto* ignore = dynamic_cast<const SettingsCommandCall*>(commands[2].get());
    // Empty parentheses give the Empty kind rather than an empty list of strings or numbers.
    EXPECT_EQ(ignore->arguments()->kind(), ConstantArguments::Kind::Empty);
    const auto* add = dynamic_cast<const Assignment*>(commands[3].get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->target(), "t");
    // t += 1 keeps its operator as the Add kind; the loop body t -= 1 below gives Subtract.
    EXPECT_EQ(add->kind(), Assignment::Kind::Add);
    const auto* branch = dynamic_cast<const IfCommand*>(commands[4].get());
    ASSERT_NE(branch, nullptr);
    // A braced branch is a VeskCommandsBlock, while an unbraced else branch is the command node
    // itself.
    const auto* thenBlock = dynamic_cast<const VeskCommandsBlock*>(branch->thenCommand());
    ASSERT_NE(thenBlock, nullptr);
    const auto* printStrings =
        dynamic_cast<const PrintingFunction*>(thenBlock->commands()[0].get());
    ASSERT_NE(printStrings, nullptr);
    // String literal arguments and expression arguments are stored apart and flagged apart.
    EXPECT_TRUE(printStrings->hasStringArguments());
    EXPECT_EQ(printStrings->stringArguments(), (std::vector<std::string>{"a", "b"}));
    const auto* printValues = dynamic_cast<const PrintingFunction*>(branch->elseCommand());
    ASSERT_NE(printValues, nullptr);
    EXPECT_TRUE(printValues->hasExpressionArguments());
    EXPECT_EQ(printValues->expressionArguments().size(), 2u);
    const auto* loop = dynamic_cast<const WhileCommand*>(commands[5].get());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(dynamic_cast<const Assignment*>(loop->body())->kind(), Assignment::Kind::Subtract);
    const auto* bareError = dynamic_cast<const PrintingFunction*>(commands[6].get());
    // A bare error() counts as having string arguments, with an empty list.
    ASSERT_NE(bareError, nullptr);
    EXPECT_TRUE(bareError->hasStringArguments());
    EXPECT_TRUE(bareError->stringArguments().empty());
    // f(1, 2) written as a statement becomes a FunctionCall node with two arguments.
    const auto* call = dynamic_cast<const FunctionCall*>(commands[7].get());
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->name(), "f");
    EXPECT_EQ(call->arguments().size(), 2u);

    ASSERT_NE(program.firstPassInit(), nullptr);
    // The one command is the assignment asmLC = 0.
    EXPECT_EQ(program.firstPassInit()->commands().size(), 1u);
    ASSERT_NE(program.secondPassInit(), nullptr);

    const auto& functions = program.functions()->functions();
    ASSERT_EQ(functions.size(), 2u);
    // An int function returns a value and a void one does not. Parameters are variable nodes
    // flagged as parameters and are kept apart from the one local variable z.
    EXPECT_TRUE(functions[0]->returnsValue());
    EXPECT_EQ(functions[0]->name(), "f");
    ASSERT_EQ(functions[0]->parameters().size(), 2u);
    EXPECT_TRUE(functions[0]->parameters()[1]->isParameter());
    EXPECT_EQ(functions[0]->parameters()[1]->name(), "q");
    EXPECT_EQ(functions[0]->variables().size(), 1u);
    EXPECT_TRUE(functions[0]->commands()[0]->alwaysLeaves());
    EXPECT_FALSE(functions[1]->returnsValue());
    // A bare return stores a null expression.
    EXPECT_EQ(dynamic_cast<const ReturnCommand*>(functions[1]->commands()[0].get())->expression(),
              nullptr);

    const auto& integers = program.integers()->replacements();
    ASSERT_EQ(integers.size(), 3u);
    const auto* imm = dynamic_cast<const Integer*>(integers[0].get());
    // Each modifier word sets its own flag, and the opposite flags stay false.
    EXPECT_TRUE(imm->isFree() && imm->isSigned() && imm->isLabel());
    EXPECT_FALSE(imm->isUnsigned() || imm->isNoLabel());
    EXPECT_EQ(imm->width().toInt32(), 8);
    const auto* addr = dynamic_cast<const Integer*>(integers[1].get());
    EXPECT_TRUE(addr->isUnsigned() && addr->isNoLabel());
    EXPECT_FALSE(addr->isFree() || addr->isSigned() || addr->isLabel());
    // The width of big is written in hex, so 0x20 reads as 32.
    EXPECT_EQ(dynamic_cast<const Integer*>(integers[2].get())->width().toInt32(), 32);

    EXPECT_EQ(dynamic_cast<const IndexReplacement*>(program.indexes()->replacements()[0].get())
                  ->width()
                  .toInt32(),
              4);
    const auto& reals = program.reals()->replacements();
    EXPECT_TRUE(dynamic_cast<const RealNumber*>(reals[0].get())->isIeee32());
    EXPECT_TRUE(dynamic_cast<const RealNumber*>(reals[1].get())->isIeee64());
    const auto& strings = program.strings()->replacements();
    const auto* s = dynamic_cast<const StringReplacement*>(strings[0].get());
    EXPECT_TRUE(s->isTerminated() && s->isDoubleQuoted());
    const auto* t = dynamic_cast<const StringReplacement*>(strings[1].get());
    // freeQuoted without terminated leaves the terminated flag off.
    EXPECT_TRUE(!t->isTerminated() && t->isFreeQuoted());

    const auto& replacements = program.replacements()->replacements();
    ASSERT_EQ(replacements.size(), 2u);
    // reg, greg and xreg share one SignReplacement node. The two names in brackets set two
    // translations, and the two bracketed lengths give one length list per translation.
    const auto* reg = dynamic_cast<const SignReplacement*>(replacements[0].get());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->names(), (std::vector<std::string>{"reg", "greg", "xreg"}));
    EXPECT_EQ(reg->translationNames(), (std::vector<std::string>{"lo", "hi"}));
    EXPECT_EQ(reg->translationCount(), 2);
    ASSERT_EQ(reg->lengths().size(), 2u);
    ASSERT_EQ(reg->lengths()[0].size(), 1u);
    // The first length, (8), is a single entry with no boundary before it.
    EXPECT_FALSE(reg->lengths()[0][0]->hasWordBoundaryBefore());
    // (# 4 # 4 #): boundary before each number and a final boundary without one.
    const MachineCodeLengthList& split = reg->lengths()[1];
    ASSERT_EQ(split.size(), 3u);
    EXPECT_TRUE(split[0]->hasWordBoundaryBefore() && split[0]->hasNumber());
    EXPECT_EQ(split[0]->bits().toInt32(), 4);
    EXPECT_TRUE(split[1]->hasWordBoundaryBefore() && split[1]->hasNumber());
    EXPECT_TRUE(split[2]->hasWordBoundaryBefore());
    EXPECT_FALSE(split[2]->hasNumber());
    // Three formats, "A", "B" and the empty one, each with two machine codes, one per translation.
    ASSERT_EQ(reg->formats().size(), 3u);
    for (const auto& format : reg->formats()) {
        EXPECT_EQ(format->machineCodes().size(), 2u) << format->format();
    }
    EXPECT_EQ(reg->formats()[0]->machineCodes()[1]->pieces()[0]->constant(), "10");
    // `= ,` is a machine code with no pieces.
    EXPECT_TRUE(reg->formats()[1]->machineCodes()[0]->pieces().empty());
    // The empty format string comes last, which the error cases show is the only place it is
    // allowed.
    EXPECT_EQ(reg->formats()[2]->format(), "");
    const auto* two = dynamic_cast<const SignReplacement*>(replacements[1].get());
    // [3] sets the translation count without names, and "x" = 1 = 0 = 1 supplies three machine
    // codes.
    EXPECT_EQ(two->translationCount(), 3);
    EXPECT_TRUE(two->translationNames().empty());
    EXPECT_EQ(two->formats()[0]->machineCodes().size(), 3u);

    const auto& groups = program.keywords()->replacements();
    ASSERT_EQ(groups.size(), 2u);
    const auto* registers = dynamic_cast<const KeywordsGroup*>(groups[0].get());
    EXPECT_EQ(registers->name(), "registers");
    // In "A", , "B" the empty slot adds no keyword; the group named mine also skips its leading
    // comma and keeps only "C". A trailing comma before the closing brace is an error instead.
    ASSERT_EQ(registers->keywords().size(), 2u);
    EXPECT_EQ(registers->keywords()[1]->format(), "B");
    EXPECT_EQ(dynamic_cast<const KeywordsGroup*>(groups[1].get())->keywords().size(), 1u);

    // A `!` turns an entry into the other kind than its block's.
    const auto& directives = program.directives()->instructions();
    ASSERT_EQ(directives.size(), 2u);
    EXPECT_TRUE(directives[0]->isDirective());
    EXPECT_FALSE(directives[1]->isDirective());
    const auto& instructions = program.instructions()->instructions();
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_FALSE(instructions[0]->isDirective());
    EXPECT_TRUE(instructions[1]->isDirective());

    // 0101 # reg[hi](0, 3), (8 # 8) { ... }: four pieces, the boundary among them.
    const MachineCode& code = *instructions[0]->machineCode();
    ASSERT_EQ(code.pieces().size(), 4u);
    EXPECT_TRUE(code.containsWordBoundaries());
    EXPECT_EQ(code.pieces()[0]->constant(), "0101");
    EXPECT_TRUE(code.pieces()[1]->isWordBoundary());
    const ReplacementName* reference = code.pieces()[2]->replacement();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->name(), "reg");
    // reg[hi] picks the translation by its name, and (0, 3) picks a bit range from bit 0 to bit 3.
    EXPECT_EQ(reference->translation(), ReplacementName::Translation::ByName);
    EXPECT_EQ(reference->translationName(), "hi");
    EXPECT_EQ(reference->bits(), ReplacementName::Bits::Range);
    EXPECT_EQ(reference->lowerBit().toInt32(), 0);
    EXPECT_EQ(reference->higherBit().toInt32(), 3);
    const VeskBlock* block = code.pieces()[3]->veskBlock();
    ASSERT_NE(block, nullptr);
    // The block's length (8 # 8) has two entries, the second with a boundary before it; its int k
    // is a variable and emitNumber its one command.
    EXPECT_TRUE(block->hasLength());
    ASSERT_EQ(block->length().size(), 2u);
    EXPECT_FALSE(block->length()[0]->hasWordBoundaryBefore());
    EXPECT_TRUE(block->length()[1]->hasWordBoundaryBefore());
    EXPECT_EQ(block->variables().size(), 1u);
    EXPECT_EQ(block->commands().size(), 1u);

    const MachineCode& db = *instructions[1]->machineCode();
    ASSERT_EQ(db.pieces().size(), 2u);
    EXPECT_EQ(db.pieces()[0]->constant(), "11");
    EXPECT_FALSE(db.containsWordBoundaries());
    const ReplacementName* indexed = db.pieces()[1]->replacement();
    // xreg[1](5) picks the translation by index 1 and a single bit, stored as the lower bit 5.
    EXPECT_EQ(indexed->translation(), ReplacementName::Translation::ByIndex);
    EXPECT_EQ(indexed->translationIndex().toInt32(), 1);
    EXPECT_EQ(indexed->bits(), ReplacementName::Bits::One);
    EXPECT_EQ(indexed->lowerBit().toInt32(), 5);

    const VeskBlock* org = directives[0]->machineCode()->pieces()[0]->veskBlock();
    ASSERT_NE(org, nullptr);
    // The org directive's block is written without a length.
    EXPECT_FALSE(org->hasLength());
}

TEST(ParserCommand, SettingsPrintingAndCallForms) {
    // setBit as a statement is a settings command; inside an expression it is a call.
    Outcome outcome = parseInit("y = setBit(x, 1);\nsetMaxLabelLength();\nsetFoo(1);");
    ASSERT_TRUE(outcome.program);
    EXPECT_EQ(outcome.log, "");
    const auto& commands = outcome.program->init()->commands();
    ASSERT_EQ(commands.size(), 3u);
    const auto* assignment = dynamic_cast<const Assignment*>(commands[0].get());
    const auto* atom = dynamic_cast<const Atom*>(assignment->expression());
    ASSERT_NE(atom, nullptr);
    EXPECT_EQ(atom->kind(), Atom::Kind::Call);
    EXPECT_NE(dynamic_cast<const SettingsCommandCall*>(commands[1].get()), nullptr);
    // A user name starting with "set" is an ordinary call.
    EXPECT_NE(dynamic_cast<const FunctionCall*>(commands[2].get()), nullptr);
}

struct ErrorCase {
    const char* source;
    std::string log;
};

// Definitions with one fault each, all on line 1, after which parsing resumes cleanly.
TEST(ParserErrors, OneRecoveredErrorEach) {
    // Appended after each case so that a case needs only the text of its fault.
    const std::string i = " instructions { \"nop\" = 0 }\n";
    // Each case pairs a definition with the one message it should log; the expected log holds that
    // message alone, so any follow-on error after recovery fails the test.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"init { int if; }", "keyword in place of variable name!"},
        {"init { int setBit; }", "keyword in place of variable name!"},
        {"init { int 5; }", "expected variable name!"},
        {"init { x = \"s\"; }",
         "expected a number or variable, or function call or replacement in the expression!"},
        {"init { error(x); }", "expected string argument!"},
        {"init { warning(\"a\" \"b\"); }", "expected ), but got b"},
        {"init { setBit(x, 1); }", "expected string or int argumets, or empty parenthesis"},
        {"init { setMacroBegin(\"a\", 1); }",
         "expected string or int argumets, or empty parenthesis"},
        {"init { setAddressWidth(1, \"a\"); }", "expected a number"},
        {"init { setAddressWidth(+1); }", "expected string or int argumets, or empty parenthesis"},
        {"init { x = f(\"s\"); }", "expected function call!"},
        {"init { x = 1 }", "expected ;, but got }"},
        {"init { x; }", "expected function call, settings change, assignment or VESK command!"},
        {"init { 5; }", "expected VESK command!"},
        {"init { if x; }", "expected (, but got x"},
        {"init { x = r[+1]; }", "expected a number, not expression!"},
        {"init { x = r[- -1]; }", "expected a number, not expression!"},
        {"init { x = r[y]; }", "expected a number"},
        {"init { x = (1; }", "expected ), but got ;"},
        {"globals { int 5; } init { }", "expected variable name!"},
        {"init { } functions { void 5() { } }", "expected function name!"},
        {"init { } functions { void f(a, 5) { } }", "expected parameter after \",\""},
        {"init { } functions { int f() x = 1; } }", "Function body must start with curly bracket!"},
        {"init { } integers { if x(8); }",
         "keyword in place of integer replacement name(before end of integers block)!"},
        {"init { } integers { 5(8); }", "name of the integers replacement expected!"},
        {"init { } integers { a(x); }", "expected a number"},
        {"init { } indexes { a 4; }", "expected (, but got 4"},
        {"init { } reals { free x; }", "expected \"ieee_32\" or \"ieee_64\""},
        {"init { } reals { ieee_32 5; }", "expected name of the reals replacement!"},
        {"init { } strings { terminated x; }",
         "expected \"single\", \"double\" of \"freeQuoted\" keyword!"},
        {"init { } strings { singleQuoted 5; }", "expected name of the string replacement!"},
        {"init { } replacements { r [1] { \"a\" = 0 } }",
         "if explicitly set, number of translations must be greater than 1!"},
        {"init { } replacements { r [a, 5] { \"a\" = 0 = 1 } }", "expected name of translation!"},
        {"init { } replacements { r [\"x\"] { \"a\" = 0 } }",
         "expected number of translations or translation names!"},
        {"init { } replacements { r, 5 { \"a\" = 0 } }", "expected replacement name after \",\"!"},
        {"init { } replacements { r { 0 } }", "there must be at least one format in replacement!"},
        {"init { } replacements { r { \"\" = 0 \"a\" = 1 } }",
         "empty format string is not at the end of replacement!"},
        {"init { } replacements { r { \"a\" 0 } }", "expected '=' followed by machine code"},
        {"init { } replacements { r { \"a\" = 0 5 } }", "expected format string, but got '5'!"},
        {"init { } replacements { if { \"a\" = 0 } }",
         "keyword in place of replacement name(before end of replacements block)!"},
        {"init { } replacements { r (-8) { \"a\" = 0 } }",
         "length of the machine code cannot be negative value or expression!"},
        {"init { } reserved_words { init { \"a\" } }",
         "expected different keyword ('instructions', 'directives', 'registers', 'macro', "
         "'base' or 'other')"},
        {"init { } reserved_words { other { 5 } }", "expected keyword string, but got '5'!"},
        {"init { } reserved_words { other { \"a\", } }", "expected keyword string, but got '}'!"},
        {"init { } directives { \"a\" = 0 ! 5 = 1 }", "expected Command name"},
        {"init { }", "expected Command name"},  // the instructions block needs a first entry
        {"init { } directives { \"a\" = }", "expected at least one bit sequence"},
        {"init { } directives { \"a\" 0 }", "expected =, but got 0"},
        {"init { } directives { \"a\" = r[-1] }", "cannot select negative translation mode!"},
        {"init { } directives { \"a\" = r(-1) }", "cannot select negative bit!"},
        {"init { } directives { \"a\" = r(0, -2) }", "cannot select negative bit!"},
        {"init { } directives { \"a\" = (-8) \"b\" = 1 }",
         "length of the machine code cannot be negative value or expression!"},
        {"init { } directives { \"a\" = (8 8) \"b\" = 1 }", "expected ), but got 8"},
        {"init { } directives { \"a\" = { x = ; } }",
         "expected a number or variable, or function call or replacement in the expression!"},
    };
    // Each definition is parsed with an instructions block added after it, unless it already ends
    // at the init block.
    for (const auto& [definition, message] : cases) {
        // The bare "init { }" case gets an empty instructions block, whose missing first entry is
        // the fault under test.
        const std::string source =
            definition + (definition == "init { }" ? " instructions { }\n" : i);
        Outcome outcome = parse(source);
        // Exactly one line-1 entry is expected, showing the parser resumed without further errors.
        EXPECT_EQ(outcome.log, error(1, message)) << source;
        // A null program here means parsing stopped instead of recovering; the stream prints the
        // exception text, or the fatal case when there is none.
        EXPECT_TRUE(outcome.program != nullptr)
            << source << " ended with: " << outcome.exception.value_or("a fatal error");
    }
}

// Inside a format string a backslash-n pair may only close the string, backslash-t and backslash-r
// are refused, and an escaped backslash followed by a letter forms no pair.
TEST(ParserErrors, FormatStringCheck) {
    // The messages name the pair as written: a backslash and the letter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("a\nb")", "combination \\n is allowed only at the end of format string!"},
        {R"("a\t")", "combination \\t is not allowed in format string!"},
        {R"("a\n")", ""},
        {R"("a\\t")", ""},  // an escaped backslash followed by a letter t
        {R"("\"\n")", ""},
    };
    for (const auto& [format, message] : cases) {
        // The same check runs in all three places that take format strings: directives,
        // replacement formats and reserved words.
        for (const std::string& wrap : {"directives { " + format + " = 0 \"b\" = 1 }",
                                        "replacements { x { " + format + " = 0 \"b\" = 1 } }",
                                        "reserved_words { other { " + format + ", \"b\" } }"}) {
            const std::string source = "init { } " + wrap + " instructions { \"c\" = 1 }\n";
            Outcome outcome = parse(source);
            // An empty expected message means no entry at all, and in every case the program must
            // still be returned.
            EXPECT_EQ(outcome.log, message.empty() ? "" : error(1, message)) << source;
            ASSERT_TRUE(outcome.program) << source;
        }
    }
    // The lexer lets no \r through; a hand-made list can still carry one.
    TokenList tokens = {
        {TokenKind::Keyword, "init", 1}, {TokenKind::LeftBrace, "{", 1},
        {TokenKind::RightBrace, "}", 1}, {TokenKind::Keyword, "instructions", 2},
        {TokenKind::LeftBrace, "{", 2},  {TokenKind::String, "a\\r", 3},
        {TokenKind::Operator, "=", 3},   {TokenKind::Number, "0", 3},
        {TokenKind::String, "b", 4},     {TokenKind::Operator, "=", 4},
        {TokenKind::Number, "1", 4},     {TokenKind::RightBrace, "}", 4},
    };
    Outcome outcome = parseTokens(tokens);
    // The error takes the line of the faulty string token, 3.
    EXPECT_EQ(outcome.log, error(3, "combination \\r is not allowed in format string!"));
    ASSERT_TRUE(outcome.program);
    ASSERT_EQ(outcome.program->instructions()->instructions().size(), 1u);
    EXPECT_EQ(outcome.program->instructions()->instructions()[0]->format(), "b");
}

// Five faults in three blocks; the expected log shows each recovered in order and reported on the
// line of the token where it was found.
TEST(ParserErrors, SeveralErrorsRecoveredInOrder) {
    const char* source = R"(init {
  x = ;
  y = 1
  z = 2;
  w = 3;
  error(v);
}
integers { 7(8); a(4); }
instructions { "nop" = 0 ! 5 = 1 "b" = 1 }
)";
    Outcome outcome = parse(source);
    EXPECT_EQ(outcome.log,
              error(2,
                    "expected a number or variable, or function call or replacement in the "
                    "expression!") +
                  error(4, "expected ;, but got z") + error(6, "expected string argument!") +
                  error(8, "name of the integers replacement expected!") +
                  error(9, "expected Command name"));
    // The count matches the five logged entries, below the limit at which parsing stops.
    EXPECT_EQ(outcome.count, 5);
    ASSERT_TRUE(outcome.program);
    // Failed elements leave no nodes; the rest of each list is kept.
    const auto& commands = outcome.program->init()->commands();
    // x, y and z are gone and error(v) is dropped, leaving only w = 3.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(dynamic_cast<const Assignment*>(commands[0].get())->target(), "w");
    // 7(8) is dropped and a(4) kept.
    ASSERT_EQ(outcome.program->integers()->replacements().size(), 1u);
    const auto& instructions = outcome.program->instructions()->instructions();
    // The entry with ! 5 is dropped, leaving nop and b.
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_EQ(instructions[1]->format(), "b");
}

TEST(ParserErrors, RecoveryAroundBraces) {
    // The failed if skips up to the brace of its inner block, which is passed because the
    // init block's own brace follows.
    Outcome outcome = parseInit("x = 1;\nif (a b) { }");
    EXPECT_EQ(outcome.log, error(3, "expected ), but got b"));
    ASSERT_TRUE(outcome.program);
    // Only x = 1 is kept; the failed if leaves no node.
    EXPECT_EQ(outcome.program->init()->commands().size(), 1u);

    // A failed declaration inside a function body resumes with the next declaration.
    outcome = parse(std::string("init { } functions { int f() { int 1; int k; return k; } }\n") +
                    kInstructions);
    // int 1 fails and the skip stops at its semicolon, so int k is still declared.
    EXPECT_EQ(outcome.log, error(1, "expected variable name!"));
    ASSERT_TRUE(outcome.program);
    const Function& f = *outcome.program->functions()->functions()[0];
    ASSERT_EQ(f.variables().size(), 1u);
    EXPECT_EQ(f.variables()[0]->name(), "k");

    // A failed function header: the body's closing brace is passed, the next function parsed.
    outcome = parse(std::string("init { }\nfunctions {\nvoid f(1) { }\nvoid g() { }\n}\n") +
                    kInstructions);
    EXPECT_EQ(outcome.log, error(3, "expected ), but got 1"));
    ASSERT_TRUE(outcome.program);
    // f is dropped as a whole, and only g is kept.
    ASSERT_EQ(outcome.program->functions()->functions().size(), 1u);
    EXPECT_EQ(outcome.program->functions()->functions()[0]->name(), "g");

    // A group that fails before its brace is skipped with its items.
    outcome = parse(std::string("init { } reserved_words { base \"x\" } other { \"y\" } }\n") +
                    kInstructions);
    // The base group fails at "x"; its items and its closing brace are skipped, so the other group
    // is parsed normally.
    EXPECT_EQ(outcome.log, error(1, "expected {, but got x"));
    ASSERT_TRUE(outcome.program);
    ASSERT_EQ(outcome.program->keywords()->replacements().size(), 1u);
    EXPECT_EQ(
        dynamic_cast<const KeywordsGroup*>(outcome.program->keywords()->replacements()[0].get())
            ->name(),
        "other");
}

// Structural faults end parsing: the thrown text and the log both hold one line-1 entry, and no
// program is returned.
TEST(ParserErrors, FileStructureErrorsEndParsing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"instructions { \"a\" = 0 }\n", "Init block is missing (or blocks are in wrong order)!"},
        {"globals int a; } init { }\n", "Globals block must start with curly brackets!"},
        {"globals { x } init { }\n", "Globals block must end with curly brackets!"},
        {"init ;\n", "Init block must start with curly brackets!"},
        {"init { } init_1st_pass x\n", "Init 1st pass block must start with curly brackets!"},
        {"init { } init_2nd_pass x\n", "Init 2nd pass block must start with curly brackets!"},
        {"init { } functions x\n", "Functions block must start with curly brackets!"},
        {"init { } functions { int f() { } x }\n", "Functions block must end with curly brackets!"},
        {"init { } integers x\n", "Integers block must start with curly bracket!"},
        {"init { } indexes x\n", "Indexes block must start with curly bracket!"},
        {"init { } indexes { 5 }\n", "Indexes block must end with curly bracket!"},
        {"init { } reals x\n", "Reals block must start with curly bracket!"},
        {"init { } reals { x }\n", "Reals block must end with curly bracket!"},
        {"init { } strings x\n", "Strings block must start with curly bracket!"},
        {"init { } strings { x }\n", "Strings block must end with curly bracket!"},
        {"init { } replacements x\n", "Replacements block must start with curly bracket!"},
        {"init { } replacements { 5 }\n", "Replacements block must end with curly bracket!"},
        {"init { } reserved_words x\n", "Reserved words block must start with curly bracket!"},
        {"init { } reserved_words { 5 }\n", "Reserved words block must end with curly bracket!"},
        {"init { } directives x\n", "Directives block must start with curly bracket!"},
        {"init { } directives { \"a\" = 0 5 }\n", "Directives block must end with curly bracket!"},
        {"init { } instructions x\n", "Instructions block must start with curly brackets!"},
        {"init { } instructions { \"a\" = 0 5 }\n",
         "Instructions block must end with curly brackets!"},
        // A block out of its place is reported by the next mandatory test.
        {"init { } integers { } functions { }\n",
         "Instructions block is missing (or blocks are in wrong order or '}' is missing "
         "somewhere)!"},
        {"init { } instructions { \"a\" = 0 } int\n",
         "Nothing can come after the instructions block!"},
    };
    for (const auto& [source, message] : cases) {
        Outcome outcome = parse(source);
        // The optional exception text is compared with the expected entry directly, so a missing
        // exception fails the check.
        EXPECT_EQ(outcome.exception, error(1, message)) << source;
        EXPECT_EQ(outcome.log, error(1, message)) << source;
        EXPECT_FALSE(outcome.program) << source;
    }
}

// Unlike the structural cases above, a brace missing at the very end is not logged; only the fatal
// error carries the message.
TEST(ParserErrors, EndOfFile) {
    // A structural brace missing at the end of the file: a fatal error carrying the message.
    Outcome outcome = parse("init { }\ninstructions {\n  \"a\" = 0\n");
    ASSERT_TRUE(outcome.fatal);
    EXPECT_TRUE(outcome.fatal->hasMessage);
    EXPECT_EQ(outcome.fatal->message, "Instructions block must end with curly brackets!");
    EXPECT_EQ(outcome.log, "");

    // Empty input fails at the first required block.
    outcome = parse("");
    ASSERT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.fatal->message, "Init block is missing (or blocks are in wrong order)!");

    // An error inside a list near the end: logged at the end-of-transmission line, then the
    // skip runs into the end of the file.
    outcome = parse("init { }\ninit_2nd_pass {\n  x = 1;\n");
    EXPECT_EQ(outcome.log, error(25, "expected VESK command!"));
    ASSERT_TRUE(outcome.fatal);
    // This fatal error comes from the skip reaching the end of the file, so it has no message of
    // its own and its end-of-file flag is set.
    EXPECT_TRUE(outcome.fatal->endedAtEndOfFile);
    EXPECT_FALSE(outcome.fatal->hasMessage);

    outcome = parse("init { x = (1 + \n");
    EXPECT_EQ(outcome.log,
              error(25,
                    "expected a number or variable, or function call or replacement in the "
                    "expression!"));
    ASSERT_TRUE(outcome.fatal);
    EXPECT_TRUE(outcome.fatal->endedAtEndOfFile);
}

TEST(ParserErrors, TenthErrorEndsParsing) {
    std::string body;
    for (int i = 0; i < 12; ++i) {
        body += "5;\n";
    }
    Outcome outcome = parseInit(body);
    std::string expected;
    for (int line = 2; line <= 11; ++line) {
        expected += error(line, "expected VESK command!");
    }
    EXPECT_EQ(outcome.log, expected);
    EXPECT_EQ(outcome.count, 10);
    ASSERT_TRUE(outcome.fatal);
    // The stop after the tenth error carries no message and is not tied to the end of the file.
    EXPECT_FALSE(outcome.fatal->hasMessage);
    EXPECT_FALSE(outcome.fatal->endedAtEndOfFile);

    // Nine errors: all logged, and parsing finishes.
    outcome = parseInit(std::string(body, 0, 9 * 3));
    EXPECT_EQ(outcome.count, 9);
    // Nine errors stay below the limit, so a program is returned.
    EXPECT_TRUE(outcome.program);
}

// Builds the long nested inputs for the nesting-limit test.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// 400 nested parentheses pass while 600 are refused, so the limit lies between. Every kind of
// nesting counts, including left-leaning chains of binary operators, calls, and unbraced if and
// while commands; each refused command logs the message once and the program is still returned.
TEST(ParserErrors, NestingLimit) {
    // The message is taken from the Parser's own constant, so the test does not spell it out.
    const std::string tooDeep = error(1, Parser::kTooDeepMessage);
    // One line each: the init block and the faulty command are on line 1.
    auto parseLine = [](const std::string& command) {
        return parse("init { " + command + " }\n" + kInstructions);
    };

    // Deep but allowed.
    Outcome outcome = parseLine("x = " + repeat("(", 400) + "1" + repeat(")", 400) + ";");
    EXPECT_EQ(outcome.log, "");
    EXPECT_TRUE(outcome.program);

    const std::vector<std::string> refused = {
        "x = " + repeat("(", 600) + "1" + repeat(")", 600) + ";",
        "x = " + repeat("-", 600) + "1;",
        "x = 1" + repeat(" + 1", 2000) + ";",
        "x = 1" + repeat(" * 1 - 1", 2000) + ";",
        "x = " + repeat("f(", 600) + repeat(")", 600) + ";",
        repeat("if (a) ", 600) + "x = 1;",
        repeat("while (a) ", 600) + "x = 1;",
    };
    for (const std::string& command : refused) {
        outcome = parseLine(command);
        // Only the first 40 characters of the command are printed on failure, to keep the output
        // readable.
        EXPECT_EQ(outcome.log, tooDeep) << command.substr(0, 40);
        EXPECT_TRUE(outcome.program) << command.substr(0, 40);
    }

    // Deeply nested braces: refused without exhausting the stack.
    outcome = parseLine(repeat("{", 100000) + repeat("}", 100000));
    // Only the first log entry is compared with the nesting message.
    EXPECT_EQ(outcome.log.substr(0, tooDeep.size()), tooDeep);
}

}  // namespace
