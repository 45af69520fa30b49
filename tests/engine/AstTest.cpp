/*
 * Checks the VESK syntax-tree classes one behaviour at a time. Each node's `accept` must call the
 * visitor operation of its own class; all operator-expression classes share one operation, and
 * some declaration and helper nodes call none. Command builders feed a table of `alwaysLeaves`
 * results. The expression tests check which operator tokens each precedence level takes and how
 * operands are reached through `Expression`. The rest checks atom kinds and resolution, format
 * strings and their called replacements, machine-code word boundaries, the sign-replacement
 * translation count, and the defaults that `ProcessorSyntax::reset` brings back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/Ast.h"

using namespace valtoris;

namespace {

// Records the name of every visitor operation called.
class RecordingVisitor final : public Visitor {
public:
    // Calls are recorded in the order they happen; each dispatch case uses a new visitor, so a
    // correct node leaves exactly one entry.
    std::vector<std::string> calls;

    void visitProgram(Program&) override { calls.push_back("Program"); }
    void visitGlobalsBlock(GlobalsBlock&) override { calls.push_back("GlobalsBlock"); }
    void visitInitBlock(InitBlock&) override { calls.push_back("InitBlock"); }
    void visitFirstPassInitBlock(FirstPassInitBlock&) override {
        calls.push_back("FirstPassInitBlock");
    }
    void visitSecondPassInitBlock(SecondPassInitBlock&) override {
        calls.push_back("SecondPassInitBlock");
    }
    void visitFunctionsBlock(FunctionsBlock&) override { calls.push_back("FunctionsBlock"); }
    void visitIntegersBlock(IntegersBlock&) override { calls.push_back("IntegersBlock"); }
    void visitIndexesBlock(IndexesBlock&) override { calls.push_back("IndexesBlock"); }
    void visitRealsBlock(RealsBlock&) override { calls.push_back("RealsBlock"); }
    void visitStringsBlock(StringsBlock&) override { calls.push_back("StringsBlock"); }
    void visitReplacementsBlock(ReplacementsBlock&) override {
        calls.push_back("ReplacementsBlock");
    }
    void visitKeywordsBlock(KeywordsBlock&) override { calls.push_back("KeywordsBlock"); }
    void visitDirectivesBlock(DirectivesBlock&) override { calls.push_back("DirectivesBlock"); }
    void visitInstructionsBlock(InstructionsBlock&) override {
        calls.push_back("InstructionsBlock");
    }
    void visitVariable(Variable&) override { calls.push_back("Variable"); }
    void visitOperatorExpression(Expression&) override { calls.push_back("OperatorExpression"); }
    void visitAtom(Atom&) override { calls.push_back("Atom"); }
    void visitIfCommand(IfCommand&) override { calls.push_back("IfCommand"); }
    void visitWhileCommand(WhileCommand&) override { calls.push_back("WhileCommand"); }
    void visitReturnCommand(ReturnCommand&) override { calls.push_back("ReturnCommand"); }
    void visitFunctionCall(FunctionCall&) override { calls.push_back("FunctionCall"); }
    void visitPrintingFunction(PrintingFunction&) override { calls.push_back("PrintingFunction"); }
    void visitAssignment(Assignment&) override { calls.push_back("Assignment"); }
    void visitSettingsCommandCall(SettingsCommandCall&) override {
        // The recorded text differs from the method name; the table below expects this same
        // string, so the two must change together.
        calls.push_back("ZadavanjePostavke");
    }
    void visitVeskCommandsBlock(VeskCommandsBlock&) override {
        calls.push_back("VeskCommandsBlock");
    }
    void visitFunction(Function&) override { calls.push_back("Function"); }
    void visitInteger(Integer&) override { calls.push_back("Integer"); }
    void visitIndexReplacement(IndexReplacement&) override { calls.push_back("IndexReplacement"); }
    void visitRealNumber(RealNumber&) override { calls.push_back("RealNumber"); }
    void visitStringReplacement(StringReplacement&) override {
        calls.push_back("StringReplacement");
    }
    void visitSignReplacement(SignReplacement&) override { calls.push_back("SignReplacement"); }
    void visitFormatWithTranslation(FormatWithTranslation&) override {
        calls.push_back("FormatWithTranslation");
    }
    void visitMachineCode(MachineCode&) override { calls.push_back("MachineCode"); }
    void visitBitStream(BitStream&) override { calls.push_back("BitStream"); }
    void visitVeskBlock(VeskBlock&) override { calls.push_back("VeskBlock"); }
    void visitReplacementName(ReplacementName&) override { calls.push_back("ReplacementName"); }
    void visitKeywordsGroup(KeywordsGroup&) override { calls.push_back("KeywordsGroup"); }
    void visitInstruction(Instruction&) override { calls.push_back("Instruction"); }
};

// `make` builds a new node for each run; an empty `expected` means that `accept` must call no
// visitor operation at all.
struct DispatchCase {
    std::function<std::unique_ptr<AST>()> make;
    const char* expected;  // empty: the node has no operation of its own
};

// Every node class is built with the constructor argument 1, as all nodes are in these tests.
template <class T>
std::function<std::unique_ptr<AST>()> node() {
    return [] { return std::make_unique<T>(1); };
}

// The eleven expression levels from LogOr to Prefix all have to reach `visitOperatorExpression`,
// and the last five classes must record nothing.
TEST(AstVisitor, EveryNodeCallsTheOperationOfItsOwnClass) {
    const std::vector<DispatchCase> cases = {
        {node<Program>(), "Program"},
        {node<GlobalsBlock>(), "GlobalsBlock"},
        {node<InitBlock>(), "InitBlock"},
        {node<FirstPassInitBlock>(), "FirstPassInitBlock"},
        {node<SecondPassInitBlock>(), "SecondPassInitBlock"},
        {node<FunctionsBlock>(), "FunctionsBlock"},
        {node<IntegersBlock>(), "IntegersBlock"},
        {node<IndexesBlock>(), "IndexesBlock"},
        {node<RealsBlock>(), "RealsBlock"},
        {node<StringsBlock>(), "StringsBlock"},
        {node<ReplacementsBlock>(), "ReplacementsBlock"},
        {node<KeywordsBlock>(), "KeywordsBlock"},
        {node<DirectivesBlock>(), "DirectivesBlock"},
        {node<InstructionsBlock>(), "InstructionsBlock"},
        {node<Variable>(), "Variable"},
        {node<LogOrExpression>(), "OperatorExpression"},
        {node<LogXorExpression>(), "OperatorExpression"},
        {node<LogAndExpression>(), "OperatorExpression"},
        {node<BitOrExpression>(), "OperatorExpression"},
        {node<BitXorExpression>(), "OperatorExpression"},
        {node<BitAndExpression>(), "OperatorExpression"},
        {node<RelationExpression>(), "OperatorExpression"},
        {node<ShiftExpression>(), "OperatorExpression"},
        {node<PlusExpression>(), "OperatorExpression"},
        {node<MultiplicationExpression>(), "OperatorExpression"},
        {node<PrefixExpression>(), "OperatorExpression"},
        {node<Atom>(), "Atom"},
        {node<IfCommand>(), "IfCommand"},
        {node<WhileCommand>(), "WhileCommand"},
        {node<ReturnCommand>(), "ReturnCommand"},
        {node<FunctionCall>(), "FunctionCall"},
        {node<PrintingFunction>(), "PrintingFunction"},
        {node<Assignment>(), "Assignment"},
        {node<SettingsCommandCall>(), "ZadavanjePostavke"},
        {node<VeskCommandsBlock>(), "VeskCommandsBlock"},
        {node<Function>(), "Function"},
        {node<Integer>(), "Integer"},
        {node<IndexReplacement>(), "IndexReplacement"},
        {node<RealNumber>(), "RealNumber"},
        {node<StringReplacement>(), "StringReplacement"},
        {node<SignReplacement>(), "SignReplacement"},
        {node<FormatWithTranslation>(), "FormatWithTranslation"},
        {node<MachineCode>(), "MachineCode"},
        {node<BitStream>(), "BitStream"},
        {node<VeskBlock>(), "VeskBlock"},
        {node<ReplacementName>(), "ReplacementName"},
        {node<KeywordsGroup>(), "KeywordsGroup"},
        {node<Instruction>(), "Instruction"},
        {node<ConstantArguments>(), ""},
        {node<MachineCodeLength>(), ""},
        {node<FormatString>(), ""},
        {node<BuiltInVariables>(), ""},
        {node<BuiltInFunctions>(), ""},
    };
    // `*c.expected` tests the first character, so an empty string gives an empty expected list and
    // any recorded call fails the case.
    for (const DispatchCase& c : cases) {
        RecordingVisitor visitor;
        std::unique_ptr<AST> n = c.make();
        n->accept(visitor);
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(visitor.calls, expected) << "node expected to call '" << c.expected << "'";
    }
}

// The built-in declaration classes give fixed kind names, while a Variable gives the name it was
// built with.
TEST(AstDeclaration, KindNames) {
    EXPECT_EQ(BuiltInVariables().kindName(), "Built in Variable");
    EXPECT_EQ(BuiltInFunctions().kindName(), "Built in Function");
    EXPECT_EQ(Variable(3, "counter").kindName(), "counter");
}

// Builders for the always-leaves table.
std::unique_ptr<VeskCommand> ret() {
    return std::make_unique<ReturnCommand>(1);
}

std::unique_ptr<VeskCommand> assign() {
    return std::make_unique<Assignment>(1);
}

// The name set here decides the result: in the table "exit" leaves, while "print" and "error" do
// not.
std::unique_ptr<VeskCommand> printing(const char* name) {
    auto command = std::make_unique<PrintingFunction>(1);
    command->setName(name);
    return command;
}

// `otherwise` may be nullptr, which builds an if without an else.
std::unique_ptr<VeskCommand> ifElse(std::unique_ptr<VeskCommand> then,
                                    std::unique_ptr<VeskCommand> otherwise) {
    auto command = std::make_unique<IfCommand>(1);
    command->setThenCommand(std::move(then));
    command->setElseCommand(std::move(otherwise));
    return command;
}

std::unique_ptr<VeskCommand> block(std::vector<std::unique_ptr<VeskCommand>> commands) {
    auto command = std::make_unique<VeskCommandsBlock>(1);
    command->setCommands(std::move(commands));
    return command;
}

// A while whose body is a return; the table expects this not to count as leaving.
std::unique_ptr<VeskCommand> whileReturning() {
    auto command = std::make_unique<WhileCommand>(1);
    command->setBody(ret());
    return command;
}

// `b` is optional; a null `b` gives a list of one command.
std::vector<std::unique_ptr<VeskCommand>> list(std::unique_ptr<VeskCommand> a,
                                               std::unique_ptr<VeskCommand> b = nullptr) {
    std::vector<std::unique_ptr<VeskCommand>> commands;
    commands.push_back(std::move(a));
    if (b) {
        commands.push_back(std::move(b));
    }
    return commands;
}

// Read from the table: return and exit leave. An if leaves only when it has an else and both
// branches leave. A block leaves when any of its commands leaves, in any position, and this
// carries through nested blocks and into if branches. An empty block does not leave.
TEST(AstCommand, AlwaysLeavesTable) {
    struct Case {
        const char* what;
        std::unique_ptr<VeskCommand> command;
        bool leaves;
    };
    Case cases[] = {
        {"assignment", assign(), false},
        {"call", std::make_unique<FunctionCall>(1), false},
        {"settings command", std::make_unique<SettingsCommandCall>(1), false},
        {"while whose body returns", whileReturning(), false},
        {"return", ret(), true},
        {"exit", printing("exit"), true},
        {"print", printing("print"), false},
        {"error", printing("error"), false},
        {"if without else, then returns", ifElse(ret(), nullptr), false},
        {"if/else, both return", ifElse(ret(), printing("exit")), true},
        {"if/else, only then returns", ifElse(ret(), assign()), false},
        {"if/else, only else returns", ifElse(assign(), ret()), false},
        {"empty block", block({}), false},
        {"block with a return before an assignment", block(list(ret(), assign())), true},
        {"block with a return at the end", block(list(assign(), ret())), true},
        {"block of assignments", block(list(assign(), assign())), false},
        {"nested block that returns", block(list(block(list(ret())))), true},
        {"if/else whose branches are leaving blocks",
         ifElse(block(list(ret())), block(list(assign(), ret()))), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.command->alwaysLeaves(), c.leaves) << c.what;
    }
}

// Each level takes only its own operator texts, and only from tokens of the operator kind. A
// refused token throws SyntaxException and logs exactly one syntax message that names the token's
// line.
TEST(AstExpression, SetOperatorTakesOnlyTheOperatorsOfItsLevel) {
    struct Case {
        std::unique_ptr<ComplexExpression> node;
        Token token;
        Operator expected;  // None: refused
        const char* message;
    };
    auto op = [](const char* text) { return Token{TokenKind::Operator, text, 4}; };
    Case cases[] = {
        {std::make_unique<RelationExpression>(1), op("<="), Operator::LessEqual, ""},
        {std::make_unique<RelationExpression>(1), op("<<"), Operator::None,
         "expected relation symbol (\"==\", \"!=\", \"<\", \"<=\", \">\", \">=\",)!"},
        {std::make_unique<ShiftExpression>(1), op(">>>"), Operator::ShiftRightLogical, ""},
        {std::make_unique<ShiftExpression>(1), op(">"), Operator::None,
         "expected shift symbol (\"<<\", \">>\", \">>>\")!"},
        {std::make_unique<PlusExpression>(1), op("-"), Operator::Minus, ""},
        {std::make_unique<PlusExpression>(1), op("*"), Operator::None,
         "expected summation symbol (\"+\", \"-\")!"},
        {std::make_unique<MultiplicationExpression>(1), op("%"), Operator::Remainder, ""},
        {std::make_unique<PrefixExpression>(1), op("-"), Operator::Negate, ""},
        {std::make_unique<PrefixExpression>(1), op("~"), Operator::Complement, ""},
        {std::make_unique<PrefixExpression>(1), op("+"), Operator::None,
         "expected prefix symbol (\"!\", \"~\", \"-\")!"},
        // The right text in a token that is not an operator is refused too.
        {std::make_unique<PlusExpression>(1), Token{TokenKind::String, "+", 4}, Operator::None,
         "expected summation symbol (\"+\", \"-\")!"},
    };
    // Cases with `Operator::None` are the refusals; the rest must set the operator and log
    // nothing.
    for (Case& c : cases) {
        Diagnostics diagnostics;
        if (c.expected != Operator::None) {
            c.node->setOperator(c.token, diagnostics);
            EXPECT_EQ(c.node->op(), c.expected) << c.token.text;
            EXPECT_EQ(diagnostics.syntaxLog(), "");
            continue;
        }
        EXPECT_THROW(c.node->setOperator(c.token, diagnostics), SyntaxException) << c.token.text;
        // The logged text is the fixed prefix with the token's line, then the level's message and
        // a newline.
        EXPECT_EQ(diagnostics.syntaxLog(),
                  std::string("VESK-Syntax error, line 4: ") + c.message + "\n");
        EXPECT_EQ(diagnostics.syntaxErrorCount(), 1);
    }
}

// A sum of an atom and a prefix expression, built through the typed setters and read back through
// the `Expression` base class.
TEST(AstExpression, OperandsAreReachableThroughTheBaseClass) {
    auto sum = std::make_unique<PlusExpression>(1);
    Diagnostics diagnostics;
    sum->setOperator(Token{TokenKind::Operator, "+", 1}, diagnostics);
    auto a = std::make_unique<Atom>(1);
    a->setName("a");
    Atom* left = a.get();
    sum->setLeft(std::move(a));
    auto negation = std::make_unique<PrefixExpression>(1);
    negation->setOperator(Token{TokenKind::Operator, "!", 1}, diagnostics);
    auto b = std::make_unique<Atom>(1);
    b->setConstant(BinaryNumber::fromInt(5));
    Atom* inner = b.get();
    negation->setOperand(std::move(b));
    PrefixExpression* right = negation.get();
    sum->setRight(std::move(negation));

    const Expression& base = *sum;
    // A binary expression has two operands and a prefix expression one; an index past the count
    // gives nullptr instead of failing.
    ASSERT_EQ(base.operandCount(), 2u);
    EXPECT_EQ(base.operand(0), left);
    EXPECT_EQ(base.operand(1), right);
    EXPECT_EQ(base.operand(2), nullptr);
    EXPECT_EQ(right->operandCount(), 1u);
    EXPECT_EQ(right->operand(0), inner);
    // An atom has no operands and no operator.
    EXPECT_EQ(inner->operandCount(), 0u);
    EXPECT_EQ(inner->op(), Operator::None);
    // `operatorText` turns the stored operator back into the text it was set from.
    EXPECT_STREQ(operatorText(base.op()), "+");
    EXPECT_STREQ(operatorText(right->op()), "!");
}

// An atom's kind comes from the setter last used: constant, name, call or indexed replacement.
TEST(AstAtom, KindFollowsWhatWasSet) {
    Atom constant(1);
    constant.setConstant(BinaryNumber::fromText("8", 10, true));
    EXPECT_EQ(constant.kind(), Atom::Kind::Constant);
    // The test expects "11000" as the bits of the constant read from the text "8" in base 10 with
    // the third argument true.
    EXPECT_EQ(constant.constant().bits(), "11000");

    Atom name(1);
    name.setName("x");
    EXPECT_EQ(name.kind(), Atom::Kind::Name);

    Atom call(1);
    auto f = std::make_unique<FunctionCall>(1);
    f->setName("getBit");
    call.setCall(std::move(f));
    EXPECT_EQ(call.kind(), Atom::Kind::Call);
    // For call and indexed-replacement atoms, `name()` gives the name of the inner node.
    EXPECT_EQ(call.name(), "getBit");

    Atom indexed(1);
    auto reference = std::make_unique<ReplacementName>(1);
    reference->setName("reg");
    // Selecting a translation with a number makes the reference translate by index.
    reference->selectTranslation(BinaryNumber::fromInt(2));
    indexed.setIndexedReplacement(std::move(reference));
    EXPECT_EQ(indexed.kind(), Atom::Kind::IndexedReplacement);
    EXPECT_EQ(indexed.name(), "reg");
    EXPECT_EQ(indexed.indexedReplacement()->translation(), ReplacementName::Translation::ByIndex);

    // Resolution is one of a declaration or a replacement, never both.
    Variable variable(1, "x");
    Integer replacement(1);
    // Resolving to the variable right after a replacement has to clear that replacement.
    name.resolveToReplacement(&replacement);
    name.resolveTo(Atom::Resolution::Variable, &variable);
    EXPECT_EQ(name.resolution(), Atom::Resolution::Variable);
    EXPECT_EQ(name.declaration(), &variable);
    EXPECT_EQ(name.replacement(), nullptr);
    // And resolving to a replacement afterwards clears the declaration again.
    name.resolveToReplacement(&replacement);
    EXPECT_EQ(name.declaration(), nullptr);
    EXPECT_EQ(name.replacement(), &replacement);
}

TEST(AstFormat, SetFormatTakesOnlyStringTokens) {
    FormatString format(1);
    // An identifier token is refused and leaves the format empty.
    EXPECT_FALSE(format.setFormat(Token{TokenKind::Identifier, "add", 3}));
    EXPECT_EQ(format.format(), "");
    // A string token is kept as written, with its escape text unchanged, and its line becomes the
    // format line.
    EXPECT_TRUE(format.setFormat(Token{TokenKind::String, "add `r`\\n", 7}));
    EXPECT_EQ(format.format(), "add `r`\\n");
    EXPECT_EQ(format.formatLine(), 7);

    Integer r(1);
    IndexReplacement i(1);
    // Called replacements can be found by name, an unknown name gives nullptr, and `calledNames`
    // keeps the order in which they were added.
    format.addCalledReplacement("r", &r);
    format.addCalledReplacement("i", &i);
    EXPECT_EQ(format.findCalledReplacement("i"), &i);
    EXPECT_EQ(format.findCalledReplacement("x"), nullptr);
    EXPECT_EQ(format.calledNames(), (std::vector<std::string>{"r", "i"}));
}

// The flag is false while only constant pieces are present and turns true once a word-boundary
// piece is appended.
TEST(AstMachineCode, WordBoundaryFlagFollowsThePieces) {
    MachineCode code(1);
    auto constant = std::make_unique<BitStream>(1);
    constant->setConstant("0101");
    code.appendPiece(std::move(constant));
    EXPECT_FALSE(code.containsWordBoundaries());
    auto boundary = std::make_unique<BitStream>(1);
    boundary->setWordBoundary();
    code.appendPiece(std::move(boundary));
    EXPECT_TRUE(code.containsWordBoundaries());
    EXPECT_EQ(code.pieces().size(), 2u);
}

TEST(AstSignReplacement, TranslationNamesSetTheCount) {
    SignReplacement replacement(1);
    // With no names the count is 1, and three names give 3, not 4, so names replace that default
    // instead of adding to it.
    EXPECT_EQ(replacement.translationCount(), 1);
    replacement.appendTranslationName("lo");
    replacement.appendTranslationName("hi");
    replacement.appendTranslationName("mid");
    EXPECT_EQ(replacement.translationCount(), 3);
}

// One lambda checks every default, both on a new object and after `reset`, so the two states must
// match field by field, the recorded definition lines included.
TEST(AstSettings, DefaultsAndReset) {
    ProcessorSyntax settings;
    auto expectDefaults = [](const ProcessorSyntax& s) {
        EXPECT_EQ(s.processorName, "");
        EXPECT_EQ(s.addressWidth, 0);
        EXPECT_EQ(s.memoryWordWidth, 0);
        EXPECT_EQ(s.codeAlign, 0);
        EXPECT_EQ(s.commentSign, ';');
        EXPECT_EQ(s.separators, " \t");
        EXPECT_FALSE(s.ignoreCase);
        EXPECT_EQ(s.maxLabelLength, 8);
        EXPECT_EQ(s.binaryMarkers, (std::vector<std::string>{"%B ", "%b ", "%B", "%b"}));
        EXPECT_EQ(s.decimalMarkers, (std::vector<std::string>{"%D ", "%d ", "%D", "%d"}));
        EXPECT_EQ(s.hexadecimalMarkers, (std::vector<std::string>{"%H ", "%h ", "%H", "%h"}));
        EXPECT_TRUE(s.defaultMarkers);
        EXPECT_FALSE(s.markersArePrefixes);
        EXPECT_FALSE(s.markersAreSuffixes);
        EXPECT_EQ(s.macroBegin, "");
        EXPECT_EQ(s.macroEnd, "");
        EXPECT_EQ(s.macroParameterPrefix, '\0');
        EXPECT_EQ(s.wordsPerLine, 1);
        EXPECT_EQ(s.processorNameLine, 0);
        EXPECT_EQ(s.separatorsLine, 0);
        EXPECT_EQ(s.binaryMarkersLine, 0);
        EXPECT_EQ(s.wordsPerLineLine, 0);
    };
    expectDefaults(settings);

    // At least one field from each group is changed, markers, macro settings and line records
    // included, so that `reset` has something to undo everywhere.
    settings.processorName = "Z80";
    settings.processorNameLine = 3;
    settings.addressWidth = 16;
    settings.commentSign = '#';
    settings.separators += ",";
    settings.separatorsLine = 5;
    settings.ignoreCase = true;
    settings.binaryMarkers = {"0b"};
    settings.binaryMarkersLine = 6;
    settings.defaultMarkers = false;
    settings.markersArePrefixes = true;
    settings.macroBegin = "MACRO";
    settings.macroParameterPrefix = '&';
    settings.wordsPerLine = 4;
    settings.wordsPerLineLine = 9;
    settings.reset();
    expectDefaults(settings);
}

}  // namespace
