/*
 * Gives each node its half of the visitor's double dispatch, and gives the list-holding nodes a
 * way to take ownership of their children. Every accept hands the node, under its most derived
 * type, to the one Visitor method for that type. Every append moves an owned child onto the end of
 * its list, so the list keeps the order of the appends.
 */
#include "vesk/front/Ast.h"

namespace valtoris {

// The call is resolved by the static type of *this, so the visitor receives a Function, not a
// Declaration; each accept below does the same for its own class.
void Function::accept(Visitor& visitor) {
    visitor.visitFunction(*this);
}

// The parameter is moved into the list, so the Function owns it; the caller's pointer is left
// empty.
void Function::appendParameter(std::unique_ptr<Variable> parameter) {
    m_parameters.push_back(std::move(parameter));
}

void GlobalsBlock::accept(Visitor& visitor) {
    visitor.visitGlobalsBlock(*this);
}

void InitBlock::accept(Visitor& visitor) {
    visitor.visitInitBlock(*this);
}

void FirstPassInitBlock::accept(Visitor& visitor) {
    visitor.visitFirstPassInitBlock(*this);
}

void SecondPassInitBlock::accept(Visitor& visitor) {
    visitor.visitSecondPassInitBlock(*this);
}

void FunctionsBlock::accept(Visitor& visitor) {
    visitor.visitFunctionsBlock(*this);
}

void FunctionsBlock::appendFunction(std::unique_ptr<Function> function) {
    m_functions.push_back(std::move(function));
}

void DirectivesBlock::accept(Visitor& visitor) {
    visitor.visitDirectivesBlock(*this);
}

void DirectivesBlock::appendInstruction(std::unique_ptr<Instruction> instruction) {
    m_instructions.push_back(std::move(instruction));
}

// InstructionsBlock overrides the accept of DirectivesBlock, so an instructions block reaches
// visitInstructionsBlock and never visitDirectivesBlock.
void InstructionsBlock::accept(Visitor& visitor) {
    visitor.visitInstructionsBlock(*this);
}

// Only the derived blocks below define accept; this base only owns the shared list of
// replacements.
void AbstractReplacementsBlock::appendReplacement(std::unique_ptr<Replacement> replacement) {
    m_replacements.push_back(std::move(replacement));
}

void IntegersBlock::accept(Visitor& visitor) {
    visitor.visitIntegersBlock(*this);
}

void IndexesBlock::accept(Visitor& visitor) {
    visitor.visitIndexesBlock(*this);
}

void RealsBlock::accept(Visitor& visitor) {
    visitor.visitRealsBlock(*this);
}

void StringsBlock::accept(Visitor& visitor) {
    visitor.visitStringsBlock(*this);
}

void ReplacementsBlock::accept(Visitor& visitor) {
    visitor.visitReplacementsBlock(*this);
}

void KeywordsBlock::accept(Visitor& visitor) {
    visitor.visitKeywordsBlock(*this);
}

void Program::accept(Visitor& visitor) {
    visitor.visitProgram(*this);
}

}  // namespace valtoris
