/*
 * Defines the out-of-line parts of the command nodes: visitor dispatch, setters and appenders that
 * take ownership of child expressions and commands, and two alwaysLeaves rules that combine the
 * answers of child commands. Setters replace and destroy any child held before, and appenders keep
 * the children in call order.
 */
#include "vesk/front/AstCommands.h"

#include <algorithm>

#include "vesk/front/Visitor.h"

namespace valtoris {

// Each append sets the kind to the kind of that append, so the kind follows the last value added.
void ConstantArguments::appendNumber(BinaryNumber number) {
    m_kind = Kind::Numbers;
    m_numbers.push_back(std::move(number));
}

void ConstantArguments::appendString(std::string text) {
    m_kind = Kind::Strings;
    m_strings.push_back(std::move(text));
}

void Assignment::accept(Visitor& visitor) {
    visitor.visitAssignment(*this);
}

// The switch covers every Kind, and Assign breaks out to the "=" after it. That final return also
// gives "=" for a value outside the enum.
const char* Assignment::operatorText() const {
    switch (m_kind) {
        case Kind::Add:
            return "+=";
        case Kind::Subtract:
            return "-=";
        case Kind::Assign:
            break;
    }
    return "=";
}

void Assignment::setExpression(std::unique_ptr<Expression> expression) {
    m_expression = std::move(expression);
}

void FunctionCall::accept(Visitor& visitor) {
    visitor.visitFunctionCall(*this);
}

// Arguments keep the order of the appends, left to right as they were added.
void FunctionCall::appendArgument(std::unique_ptr<Expression> argument) {
    m_arguments.push_back(std::move(argument));
}

void IfCommand::accept(Visitor& visitor) {
    visitor.visitIfCommand(*this);
}

// Both branches must exist and both must always leave. For example, if (c) return; with no else
// gives false, because the path where c is false goes on.
bool IfCommand::alwaysLeaves() const {
    return m_then && m_else && m_then->alwaysLeaves() && m_else->alwaysLeaves();
}

void IfCommand::setCondition(std::unique_ptr<Expression> condition) {
    m_condition = std::move(condition);
}

void IfCommand::setThenCommand(std::unique_ptr<VeskCommand> command) {
    m_then = std::move(command);
}

void IfCommand::setElseCommand(std::unique_ptr<VeskCommand> command) {
    m_else = std::move(command);
}

void WhileCommand::accept(Visitor& visitor) {
    visitor.visitWhileCommand(*this);
}

void WhileCommand::setCondition(std::unique_ptr<Expression> condition) {
    m_condition = std::move(condition);
}

void WhileCommand::setBody(std::unique_ptr<VeskCommand> body) {
    m_body = std::move(body);
}

void ReturnCommand::accept(Visitor& visitor) {
    visitor.visitReturnCommand(*this);
}

void ReturnCommand::setExpression(std::unique_ptr<Expression> expression) {
    m_expression = std::move(expression);
}

void PrintingFunction::accept(Visitor& visitor) {
    visitor.visitPrintingFunction(*this);
}

// Only the expression list grows here; which form the node reports depends only on setStringForm.
void PrintingFunction::appendExpressionArgument(std::unique_ptr<Expression> argument) {
    m_expressions.push_back(std::move(argument));
}

void SettingsCommandCall::accept(Visitor& visitor) {
    visitor.visitSettingsCommandCall(*this);
}

void SettingsCommandCall::setArguments(std::unique_ptr<ConstantArguments> arguments) {
    m_arguments = std::move(arguments);
}

void VeskCommandsBlock::accept(Visitor& visitor) {
    visitor.visitVeskCommandsBlock(*this);
}

// any_of stops at the first command that always leaves, and an empty block gives false. For
// example, { x = 1; return; } gives true through its second command. A block whose only return
// sits inside an if without an else gives false.
bool VeskCommandsBlock::alwaysLeaves() const {
    return std::any_of(commands().begin(), commands().end(),
                       [](const auto& command) { return command->alwaysLeaves(); });
}

}  // namespace valtoris
