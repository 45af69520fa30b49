/*
 * Defines the out-of-line members of Variable and of the two sequence mixins, whose vectors of
 * unique_ptr keep nodes in the order they were appended. commandList and variableList return
 * raw-pointer copies. Those copies stay valid only until the owning list is cleared or replaced.
 */
#include "vesk/front/AstNode.h"

#include "vesk/front/AstCommands.h"
#include "vesk/front/AstExpressions.h"
#include "vesk/front/Visitor.h"

namespace valtoris {

Variable::Variable(int line, std::string name) : Declaration(line), m_name(std::move(name)) {}

// Defaulted here because the header only forward-declares Expression, and destroying the
// initialiser's unique_ptr needs the complete type.
Variable::~Variable() = default;

void Variable::accept(Visitor& visitor) {
    visitor.visitVariable(*this);
}

void Variable::setInitialiser(std::unique_ptr<Expression> initialiser) {
    m_initialiser = std::move(initialiser);
}

InterfaceCommandSequence::InterfaceCommandSequence() = default;

// Out of line so that VeskCommand is complete, through AstCommands.h, where the owned commands are
// destroyed.
InterfaceCommandSequence::~InterfaceCommandSequence() = default;

void InterfaceCommandSequence::appendCommand(std::unique_ptr<VeskCommand> command) {
    m_commands.push_back(std::move(command));
}

std::vector<VeskCommand*> InterfaceCommandSequence::commandList() const {
    std::vector<VeskCommand*> list;
    // Reserving the full size lets the copy be built with one allocation.
    list.reserve(m_commands.size());
    for (const auto& command : m_commands) {
        list.push_back(command.get());
    }
    return list;
}

void InterfaceCommandSequence::destroyCommands() {
    // Destroys every owned command; pointers taken earlier from commandList dangle after this
    // call.
    m_commands.clear();
}

void InterfaceCommandSequence::setCommands(std::vector<std::unique_ptr<VeskCommand>> commands) {
    // The commands held before are destroyed when the vector is replaced.
    m_commands = std::move(commands);
}

InterfaceVariableSequence::InterfaceVariableSequence() = default;

InterfaceVariableSequence::~InterfaceVariableSequence() = default;

std::vector<Variable*> InterfaceVariableSequence::variableList() const {
    std::vector<Variable*> list;
    list.reserve(m_variables.size());
    for (const auto& variable : m_variables) {
        list.push_back(variable.get());
    }
    return list;
}

void InterfaceVariableSequence::appendVariable(std::unique_ptr<Variable> variable) {
    m_variables.push_back(std::move(variable));
}

void InterfaceVariableSequence::destroyVariables() {
    // Destroys every owned variable; pointers from variableList dangle after this call.
    m_variables.clear();
}

void InterfaceVariableSequence::setVariables(std::vector<std::unique_ptr<Variable>> variables) {
    m_variables = std::move(variables);
}

}  // namespace valtoris
