/*
 * Declares the upper part of the definition tree: the Program root, the block classes it holds and
 * the Function nodes of the functions block. Ownership runs downward through unique_ptr, from
 * Program to its blocks and from each block to its entries, so destroying the Program frees the
 * whole tree. The getters return raw, non-owning pointers that stay valid only while their owner
 * lives. The two sequence mixins give a node its command list, its declaration list or both:
 * GlobalsBlock gets declarations only, while the three init blocks and Function get both. A
 * visitor reaches every node through its accept.
 */
#pragma once

// The whole syntax tree of a processor definition: including this header gives every node.

#include <memory>
#include <string>
#include <vector>

#include "vesk/front/AstCommands.h"
#include "vesk/front/AstExpressions.h"
#include "vesk/front/AstNode.h"
#include "vesk/front/AstReplacements.h"
#include "vesk/front/Visitor.h"

namespace valtoris {

// A function of the functions block: int|void name(parameters) { declarations commands }
class Function final : public InterfaceCommandSequence,
                       public InterfaceVariableSequence,
                       public Declaration {
public:
    enum class ReturnKind { Int, Void };

    using Declaration::Declaration;
    void accept(Visitor& visitor) override;
    // A function reports its own declared name as its kind name, so this is empty until setName is
    // called.
    std::string kindName() const override { return m_name; }

    ReturnKind returnKind() const { return m_returnKind; }
    void setReturnKind(ReturnKind kind) { m_returnKind = kind; }
    // True only for an int function; a void function returns no value.
    bool returnsValue() const { return m_returnKind == ReturnKind::Int; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Parameters come first in the body's scope; local declarations are variables().
    const std::vector<std::unique_ptr<Variable>>& parameters() const { return m_parameters; }
    // Parameters keep the order in which they are appended, which is the order parameters()
    // returns them in.
    void appendParameter(std::unique_ptr<Variable> parameter);

private:
    // A Function whose return kind is never set counts as void, so returnsValue is false.
    ReturnKind m_returnKind = ReturnKind::Void;
    std::string m_name;
    std::vector<std::unique_ptr<Variable>> m_parameters;
};

// Common base of the blocks of a definition file.
class Block : public AST {
public:
    using AST::AST;
};

// Holds declarations only; unlike the init blocks it has no command list.
class GlobalsBlock final : public Block, public InterfaceVariableSequence {
public:
    using Block::Block;
    void accept(Visitor& visitor) override;
};

// Has both a command list and a declaration list.
class InitBlock final : public Block,
                        public InterfaceCommandSequence,
                        public InterfaceVariableSequence {
public:
    using Block::Block;
    void accept(Visitor& visitor) override;
};

class FirstPassInitBlock final : public Block,
                                 public InterfaceCommandSequence,
                                 public InterfaceVariableSequence {
public:
    using Block::Block;
    void accept(Visitor& visitor) override;
};

class SecondPassInitBlock final : public Block,
                                  public InterfaceCommandSequence,
                                  public InterfaceVariableSequence {
public:
    using Block::Block;
    void accept(Visitor& visitor) override;
};

// Owns its functions in the order they were appended.
class FunctionsBlock final : public Block {
public:
    using Block::Block;
    void accept(Visitor& visitor) override;

    const std::vector<std::unique_ptr<Function>>& functions() const { return m_functions; }
    void appendFunction(std::unique_ptr<Function> function);

private:
    std::vector<std::unique_ptr<Function>> m_functions;
};

// Formats are tried in the order of this list, first match winning.
class DirectivesBlock : public Block {
public:
    using Block::Block;
    // Overridden by InstructionsBlock, so this accept runs only for a plain directives block.
    void accept(Visitor& visitor) override;

    const std::vector<std::unique_ptr<Instruction>>& instructions() const { return m_instructions; }
    // The order of appending is the order the first-match search uses, so an earlier instruction
    // wins over a later one.
    void appendInstruction(std::unique_ptr<Instruction> instruction);

private:
    std::vector<std::unique_ptr<Instruction>> m_instructions;
};

// Inherits the instruction list and its first-match order from DirectivesBlock; only the visitor
// method differs.
class InstructionsBlock final : public DirectivesBlock {
public:
    using DirectivesBlock::DirectivesBlock;
    void accept(Visitor& visitor) override;
};

// Base of the six replacement-like blocks; each holds only its own kind of Replacement.
class AbstractReplacementsBlock : public Block {
public:
    using Block::Block;

    const std::vector<std::unique_ptr<Replacement>>& replacements() const { return m_replacements; }
    // Takes ownership of the replacement. Nothing here checks that it is of the block's own kind.
    void appendReplacement(std::unique_ptr<Replacement> replacement);

private:
    std::vector<std::unique_ptr<Replacement>> m_replacements;
};

class IntegersBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    void accept(Visitor& visitor) override;
};

class IndexesBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    void accept(Visitor& visitor) override;
};

class RealsBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    void accept(Visitor& visitor) override;
};

class StringsBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    void accept(Visitor& visitor) override;
};

class ReplacementsBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    void accept(Visitor& visitor) override;
};

// The reserved_words block: its entries are KeywordsGroup nodes.
class KeywordsBlock final : public AbstractReplacementsBlock {
public:
    using AbstractReplacementsBlock::AbstractReplacementsBlock;
    // Dispatches to visitKeywordsBlock even though its entries are held in the shared replacement
    // list.
    void accept(Visitor& visitor) override;
};

// The root: the blocks of the file. init and instructions are always present in a parsed
// tree; every other block is null when the file does not have it.
class Program final : public AST {
public:
    using AST::AST;
    void accept(Visitor& visitor) override;

    // Set by VESK_debug.
    bool isDebug() const { return m_debug; }
    // Stays false until set, so a tree without VESK_debug is not in debug mode.
    void setDebug(bool value) { m_debug = value; }

    // Null when the file has no globals block; each getter below gives a pointer that the Program
    // still owns.
    GlobalsBlock* globals() const { return m_globals.get(); }
    // Each setter replaces the held block, and the block held before is destroyed.
    void setGlobals(std::unique_ptr<GlobalsBlock> block) { m_globals = std::move(block); }
    // Not null in a parsed tree, but null in a Program whose setInit was never called.
    InitBlock* init() const { return m_init.get(); }
    void setInit(std::unique_ptr<InitBlock> block) { m_init = std::move(block); }
    FirstPassInitBlock* firstPassInit() const { return m_firstPassInit.get(); }
    void setFirstPassInit(std::unique_ptr<FirstPassInitBlock> block) {
        m_firstPassInit = std::move(block);
    }
    SecondPassInitBlock* secondPassInit() const { return m_secondPassInit.get(); }
    void setSecondPassInit(std::unique_ptr<SecondPassInitBlock> block) {
        m_secondPassInit = std::move(block);
    }
    FunctionsBlock* functions() const { return m_functions.get(); }
    void setFunctions(std::unique_ptr<FunctionsBlock> block) { m_functions = std::move(block); }
    IntegersBlock* integers() const { return m_integers.get(); }
    void setIntegers(std::unique_ptr<IntegersBlock> block) { m_integers = std::move(block); }
    IndexesBlock* indexes() const { return m_indexes.get(); }
    void setIndexes(std::unique_ptr<IndexesBlock> block) { m_indexes = std::move(block); }
    RealsBlock* reals() const { return m_reals.get(); }
    void setReals(std::unique_ptr<RealsBlock> block) { m_reals = std::move(block); }
    StringsBlock* strings() const { return m_strings.get(); }
    void setStrings(std::unique_ptr<StringsBlock> block) { m_strings = std::move(block); }
    ReplacementsBlock* replacements() const { return m_replacements.get(); }
    void setReplacements(std::unique_ptr<ReplacementsBlock> block) {
        m_replacements = std::move(block);
    }
    KeywordsBlock* keywords() const { return m_keywords.get(); }
    void setKeywords(std::unique_ptr<KeywordsBlock> block) { m_keywords = std::move(block); }
    DirectivesBlock* directives() const { return m_directives.get(); }
    void setDirectives(std::unique_ptr<DirectivesBlock> block) { m_directives = std::move(block); }
    // As with init, not null only once setInstructions has been called.
    InstructionsBlock* instructions() const { return m_instructions.get(); }
    void setInstructions(std::unique_ptr<InstructionsBlock> block) {
        m_instructions = std::move(block);
    }

    // The declaring nodes of every built-in name; the checker resolves built-in names to
    // them, so the tree owns them.
    BuiltInVariables& builtInVariables() { return m_builtInVariables; }
    // The non-const overloads let callers add or change the built-in declarations in place.
    BuiltInFunctions& builtInFunctions() { return m_builtInFunctions; }
    const BuiltInVariables& builtInVariables() const { return m_builtInVariables; }
    const BuiltInFunctions& builtInFunctions() const { return m_builtInFunctions; }

private:
    // Both built-in holders are members held by value, so their declaring nodes live exactly as
    // long as the Program.
    BuiltInVariables m_builtInVariables{0};
    BuiltInFunctions m_builtInFunctions{0};
    bool m_debug = false;
    // Every block pointer starts null and stays null until its setter is called.
    std::unique_ptr<GlobalsBlock> m_globals;
    std::unique_ptr<InitBlock> m_init;
    std::unique_ptr<FirstPassInitBlock> m_firstPassInit;
    std::unique_ptr<SecondPassInitBlock> m_secondPassInit;
    std::unique_ptr<FunctionsBlock> m_functions;
    std::unique_ptr<IntegersBlock> m_integers;
    std::unique_ptr<IndexesBlock> m_indexes;
    std::unique_ptr<RealsBlock> m_reals;
    std::unique_ptr<StringsBlock> m_strings;
    std::unique_ptr<ReplacementsBlock> m_replacements;
    std::unique_ptr<KeywordsBlock> m_keywords;
    std::unique_ptr<DirectivesBlock> m_directives;
    std::unique_ptr<InstructionsBlock> m_instructions;
};

}  // namespace valtoris
