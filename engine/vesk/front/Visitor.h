/*
 * Declares the interface for walking the definition's syntax tree by double dispatch. A concrete
 * walker implements one operation per node kind, and each node routes itself to the matching
 * operation. Operator nodes are the exception: they all reach a single operation. The forward
 * declarations let this header name every node class without including the tree's definitions.
 */
#pragma once

namespace valtoris {

// Only references to these classes appear below, so incomplete declarations suffice; a new node
// class needs a declaration here as well as an operation.
class Program;
class GlobalsBlock;
class InitBlock;
class FirstPassInitBlock;
class SecondPassInitBlock;
class FunctionsBlock;
class IntegersBlock;
class IndexesBlock;
class RealsBlock;
class StringsBlock;
class ReplacementsBlock;
class KeywordsBlock;
class DirectivesBlock;
class InstructionsBlock;
class Variable;
class Expression;
class Atom;
class IfCommand;
class WhileCommand;
class ReturnCommand;
class FunctionCall;
class PrintingFunction;
class Assignment;
class SettingsCommandCall;
class VeskCommandsBlock;
class Function;
class Integer;
class IndexReplacement;
class RealNumber;
class StringReplacement;
class SignReplacement;
class FormatWithTranslation;
class MachineCode;
class BitStream;
class VeskBlock;
class ReplacementName;
class KeywordsGroup;
class Instruction;

// A walker of the definition's syntax tree. Every node's accept() calls the operation of its
// own class; the twelve operator-expression classes share one operation and are told apart by
// Expression::op(). ConstantArguments, MachineCodeLength, ProcessorSyntax and the built-in
// declarations have no operation: their owners handle them.
class Visitor {
public:
    // Virtual, so that a walker destroyed through a Visitor pointer runs its own destructor.
    virtual ~Visitor() = default;

    // The operations take non-const references, so an operation may change the node it visits.
    // Every operation is pure, so a concrete walker must define all of them, and adding one here
    // breaks every walker until it defines the new one.
    virtual void visitProgram(Program& node) = 0;
    virtual void visitGlobalsBlock(GlobalsBlock& node) = 0;
    virtual void visitInitBlock(InitBlock& node) = 0;
    virtual void visitFirstPassInitBlock(FirstPassInitBlock& node) = 0;
    virtual void visitSecondPassInitBlock(SecondPassInitBlock& node) = 0;
    virtual void visitFunctionsBlock(FunctionsBlock& node) = 0;
    virtual void visitIntegersBlock(IntegersBlock& node) = 0;
    virtual void visitIndexesBlock(IndexesBlock& node) = 0;
    virtual void visitRealsBlock(RealsBlock& node) = 0;
    virtual void visitStringsBlock(StringsBlock& node) = 0;
    virtual void visitReplacementsBlock(ReplacementsBlock& node) = 0;
    virtual void visitKeywordsBlock(KeywordsBlock& node) = 0;
    virtual void visitDirectivesBlock(DirectivesBlock& node) = 0;
    virtual void visitInstructionsBlock(InstructionsBlock& node) = 0;
    virtual void visitVariable(Variable& node) = 0;
    // Each operator node arrives typed as its Expression base, so this one operation must handle
    // every operator, choosing by node.op().
    virtual void visitOperatorExpression(Expression& node) = 0;
    virtual void visitAtom(Atom& node) = 0;
    virtual void visitIfCommand(IfCommand& node) = 0;
    virtual void visitWhileCommand(WhileCommand& node) = 0;
    virtual void visitReturnCommand(ReturnCommand& node) = 0;
    virtual void visitFunctionCall(FunctionCall& node) = 0;
    virtual void visitPrintingFunction(PrintingFunction& node) = 0;
    virtual void visitAssignment(Assignment& node) = 0;
    virtual void visitSettingsCommandCall(SettingsCommandCall& node) = 0;
    virtual void visitVeskCommandsBlock(VeskCommandsBlock& node) = 0;
    virtual void visitFunction(Function& node) = 0;
    virtual void visitInteger(Integer& node) = 0;
    virtual void visitIndexReplacement(IndexReplacement& node) = 0;
    virtual void visitRealNumber(RealNumber& node) = 0;
    virtual void visitStringReplacement(StringReplacement& node) = 0;
    virtual void visitSignReplacement(SignReplacement& node) = 0;
    virtual void visitFormatWithTranslation(FormatWithTranslation& node) = 0;
    virtual void visitMachineCode(MachineCode& node) = 0;
    virtual void visitBitStream(BitStream& node) = 0;
    virtual void visitVeskBlock(VeskBlock& node) = 0;
    virtual void visitReplacementName(ReplacementName& node) = 0;
    virtual void visitKeywordsGroup(KeywordsGroup& node) = 0;
    virtual void visitInstruction(Instruction& node) = 0;
};

}  // namespace valtoris
