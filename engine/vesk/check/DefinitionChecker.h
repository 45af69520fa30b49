#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vesk/check/SemanticIdentificationTable.h"
#include "vesk/check/SemanticReplacementsTable.h"
#include "vesk/check/SignReplacementLengths.h"
#include "vesk/front/Visitor.h"

namespace valtoris {

class AST;
class DefinitionContext;
class Diagnostics;
class Declaration;
class Expression;
class FormatString;
class InterfaceCommandSequence;
class InterfaceVariableSequence;
class Replacement;
class ProcessorSyntax;
class SettingsLoadChecks;
struct BuiltInInfo;

// The semantic checker of a processor definition: one walk over the syntax tree that applies
// the static rules of VESK, writes the settings of the `init` block into the settings record,
// resolves the names of expressions and the replacement calls of format strings, and brings
// the top-level format strings into the shape that format matching expects.
//
// Every refused rule is a SemanticException, logged and counted when it is made. Inside lists
// (functions, replacement declarations, sign replacements, keyword groups, formats, settings
// commands) the walk goes on with the next element while fewer than ten semantic errors have
// been counted; an error anywhere else, and the tenth error, leaves check() as the exception.
// Assigning currentLabelValue in the globals or an init block leaves check() as a FatalError
// carrying "Variable currentLabelValue cannot be used in initialization blocks!": it is not a
// semantic error and is not counted; the driver prints it as "VESK-Fatal error: ...".
class DefinitionChecker : public Visitor {
public:
    static constexpr int kSemanticErrorLimit = 10;

    // Semantic errors go to the definition error log of `diagnostics`.
    DefinitionChecker(DefinitionContext& definition, Diagnostics& diagnostics);
    DefinitionChecker(Program& tree, ProcessorSyntax& settings, Diagnostics& diagnostics);
    ~DefinitionChecker() override;
    DefinitionChecker(const DefinitionChecker&) = delete;
    DefinitionChecker& operator=(const DefinitionChecker&) = delete;

    // Resets the settings record and checks the whole tree once.
    void check();

    void visitProgram(Program& node) override;
    void visitGlobalsBlock(GlobalsBlock& node) override;
    void visitInitBlock(InitBlock& node) override;
    void visitFirstPassInitBlock(FirstPassInitBlock& node) override;
    void visitSecondPassInitBlock(SecondPassInitBlock& node) override;
    void visitFunctionsBlock(FunctionsBlock& node) override;
    void visitIntegersBlock(IntegersBlock& node) override;
    void visitIndexesBlock(IndexesBlock& node) override;
    void visitRealsBlock(RealsBlock& node) override;
    void visitStringsBlock(StringsBlock& node) override;
    void visitReplacementsBlock(ReplacementsBlock& node) override;
    void visitKeywordsBlock(KeywordsBlock& node) override;
    void visitDirectivesBlock(DirectivesBlock& node) override;
    void visitInstructionsBlock(InstructionsBlock& node) override;
    void visitVariable(Variable& node) override;
    void visitOperatorExpression(Expression& node) override;
    void visitAtom(Atom& node) override;
    void visitIfCommand(IfCommand& node) override;
    void visitWhileCommand(WhileCommand& node) override;
    void visitReturnCommand(ReturnCommand& node) override;
    void visitFunctionCall(FunctionCall& node) override;
    void visitPrintingFunction(PrintingFunction& node) override;
    void visitAssignment(Assignment& node) override;
    void visitSettingsCommandCall(SettingsCommandCall& node) override;
    void visitVeskCommandsBlock(VeskCommandsBlock& node) override;
    void visitFunction(Function& node) override;
    void visitInteger(Integer& node) override;
    void visitIndexReplacement(IndexReplacement& node) override;
    void visitRealNumber(RealNumber& node) override;
    void visitStringReplacement(StringReplacement& node) override;
    void visitSignReplacement(SignReplacement& node) override;
    void visitFormatWithTranslation(FormatWithTranslation& node) override;
    void visitMachineCode(MachineCode& node) override;
    void visitBitStream(BitStream& node) override;
    void visitVeskBlock(VeskBlock& node) override;
    void visitReplacementName(ReplacementName& node) override;
    void visitKeywordsGroup(KeywordsGroup& node) override;
    void visitInstruction(Instruction& node) override;

private:
    // Which part of the definition is being walked; the rules on built-ins depend on it.
    enum class BlockContext {
        None,
        Globals,
        Init,
        FirstPassInit,
        SecondPassInit,
        Function,
        MachineCode,
    };

    // Who a format string belongs to; the rules on its calls differ.
    enum class FormatRole { Instruction, SignReplacement, KeywordsGroup };

    // Walking.
    [[noreturn]] void fail(int line, const std::string& message) const;
    // Logs and counts one error and goes on, unless it was the tenth.
    void report(int line, const std::string& message) const;
    // Checks one element of a list: its semantic error is already logged, and the walk goes on
    // with the next element below the limit. Returns whether the element passed.
    bool checkElement(const std::function<void()>& check);
    // Runs `walk` in a local scope that is closed again however `walk` ends.
    void inLocalScope(int line, const std::function<void()>& walk);
    void checkDeclarations(const InterfaceVariableSequence& variables);
    void checkCommands(const InterfaceCommandSequence& commands);
    void checkInitBlock(BlockContext context, AST& block,
                        const InterfaceVariableSequence& variables,
                        const InterfaceCommandSequence& commands);
    bool inInitialisation() const;
    bool inInitBlock() const;

    // Names (declarations, commands and expressions).
    const BuiltInInfo* builtInOf(const std::string& name, const Declaration* declaration) const;
    void declareReplacementName(const std::string& name, Replacement& node);
    Replacement* calledReplacement(int line, const std::string& name);
    void checkReplacementInVeskBlock(int line, const std::string& name, Replacement& replacement,
                                     int translation);
    void resolveName(Atom& atom);
    void resolveIndexedReplacement(Atom& atom);
    void checkCallInExpression(Atom& atom);
    void checkBuiltInInExpression(Atom& atom, const BuiltInInfo& builtIn);
    bool replacementArgument(Expression* argument, ReplacementKind kind);
    void checkArguments(const FunctionCall& call);
    void finalNameChecks();

    // ProcessorSyntax.
    void checkSettingsConsistency(int line);
    void finalSettingsChecks();
    std::vector<std::string> markers() const;
    int markersLine() const;

    // Replacements, keyword groups and formats.
    std::set<const Replacement*> unresolvedCalls(const std::vector<Replacement*>& entries) const;
    void declareSignReplacement(SignReplacement& node);
    void declareKeywordsGroup(KeywordsGroup& node, std::set<std::string>& groupNames);
    void checkFormat(FormatString& format, FormatRole role, const KeywordsGroup* group);
    void checkFormatCall(FormatString& format, FormatRole role, const KeywordsGroup* group,
                         const std::string& name, bool strict, int line);
    void checkFormatCharacter(char c, int line) const;
    void checkFormatsBlock(DirectivesBlock& node);

    // Machine code.
    // The lower and higher bit a reference selects, checked for their order and sign.
    std::pair<long long, long long> selectedBits(const ReplacementName& reference) const;
    // Both selected bits inside a value of `width` bits.
    void checkBitsWithin(int line, long long lower, long long higher, long long width) const;
    void checkNumberBits(const ReplacementName& reference, long long width) const;
    void checkSignSelection(const ReplacementName& reference, const SignReplacement& sign,
                            int& translation) const;
    void checkSignBits(const ReplacementName& reference, const SignReplacement& sign,
                       int translation) const;

    Program* m_tree;
    ProcessorSyntax& m_settings;
    Diagnostics& m_diagnostics;
    std::unique_ptr<SemanticIdentificationTable> m_ids;
    std::unique_ptr<SemanticReplacementsTable> m_replacements;
    std::unique_ptr<SettingsLoadChecks> m_settingsChecks;
    std::unique_ptr<SignReplacementLengths> m_lengths;

    BlockContext m_context = BlockContext::None;
    // The function whose body is walked, or null.
    Function* m_function = nullptr;
    // The format whose machine code is walked: its calls are what the machine code may use.
    FormatString* m_format = nullptr;
    // Every local name declared during the check, for the final name-collision rules.
    std::vector<SemIdentificationTableRecord> m_locals;
    std::vector<const Variable*> m_globalVariables;
    // Sign replacements and keyword groups whose calls lead round in a circle.
    std::set<const Replacement*> m_unresolved;
    int m_stringQuoteMode = 0;
};

}  // namespace valtoris
