#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class Expression;
class Variable;
class VeskCommand;
class Visitor;

// Base of every node of the definition's syntax tree. A node owns its children; child
// pointers that were not written in the definition are null. The line is the definition-file
// line of the token the parser stood on when it made the node.
class AST {
public:
    explicit AST(int line = 0) : m_line(line) {}
    virtual ~AST() = default;
    AST(const AST&) = delete;
    AST& operator=(const AST&) = delete;

    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

    // Calls the visitor's operation for this node's class; nodes without an operation of
    // their own do nothing.
    virtual void accept(Visitor& visitor) = 0;

private:
    int m_line;
};

// A named thing the scope tables can hold.
class Declaration : public AST {
public:
    using AST::AST;
    // Display text: "Built in Variable", "Built in Function", "Settings", or the declared name.
    virtual std::string kindName() const = 0;
};

// A declared variable: global, local (declared by `int`) or a function parameter.
class Variable final : public Declaration {
public:
    explicit Variable(int line = 0, std::string name = {});
    ~Variable() override;

    void accept(Visitor& visitor) override;
    std::string kindName() const override { return m_name; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    bool isDeclaredByInt() const { return m_declaredByInt; }
    void setDeclaredByInt(bool value) { m_declaredByInt = value; }
    bool isParameter() const { return m_parameter; }
    void setParameter(bool value) { m_parameter = value; }

    const BinaryNumber& value() const { return m_value; }
    void setValue(BinaryNumber value) { m_value = std::move(value); }

    // Null when the declaration has no `= expression`.
    Expression* initialiser() const { return m_initialiser.get(); }
    void setInitialiser(std::unique_ptr<Expression> initialiser);

private:
    std::string m_name;
    bool m_declaredByInt = false;
    bool m_parameter = false;
    BinaryNumber m_value;
    std::unique_ptr<Expression> m_initialiser;
};

// Stands for every built-in variable in the scope tables.
class BuiltInVariables final : public Declaration {
public:
    using Declaration::Declaration;
    void accept(Visitor&) override {}
    std::string kindName() const override { return "Built in Variable"; }
};

// Stands for every built-in function in the scope tables.
class BuiltInFunctions final : public Declaration {
public:
    using Declaration::Declaration;
    void accept(Visitor&) override {}
    std::string kindName() const override { return "Built in Function"; }
};

// Mixin of nodes that own an ordered list of commands (init blocks, functions, VESK blocks,
// braced command blocks). The order is the file's and is the order of execution.
class InterfaceCommandSequence {
public:
    InterfaceCommandSequence();
    virtual ~InterfaceCommandSequence();
    InterfaceCommandSequence(const InterfaceCommandSequence&) = delete;
    InterfaceCommandSequence& operator=(const InterfaceCommandSequence&) = delete;

    void appendCommand(std::unique_ptr<VeskCommand> command);
    const std::vector<std::unique_ptr<VeskCommand>>& commands() const { return m_commands; }
    // A non-owning copy of the list, for walkers that keep their own cursor.
    std::vector<VeskCommand*> commandList() const;
    void destroyCommands();
    void setCommands(std::vector<std::unique_ptr<VeskCommand>> commands);

private:
    std::vector<std::unique_ptr<VeskCommand>> m_commands;
};

// Mixin of nodes that own an ordered list of declared variables.
class InterfaceVariableSequence {
public:
    InterfaceVariableSequence();
    virtual ~InterfaceVariableSequence();
    InterfaceVariableSequence(const InterfaceVariableSequence&) = delete;
    InterfaceVariableSequence& operator=(const InterfaceVariableSequence&) = delete;

    const std::vector<std::unique_ptr<Variable>>& variables() const { return m_variables; }
    // A non-owning copy of the list.
    std::vector<Variable*> variableList() const;
    void appendVariable(std::unique_ptr<Variable> variable);
    void destroyVariables();
    void setVariables(std::vector<std::unique_ptr<Variable>> variables);

private:
    std::vector<std::unique_ptr<Variable>> m_variables;
};

}  // namespace valtoris
