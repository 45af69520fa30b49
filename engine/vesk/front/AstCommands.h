#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vesk/front/AstExpressions.h"
#include "vesk/front/AstNode.h"

namespace valtoris {

// The arguments of a settings command: integers, strings (escape pairs still in the text), or
// nothing. A list holds one kind only.
class ConstantArguments final : public AST {
public:
    enum class Kind { Empty, Numbers, Strings };

    using AST::AST;
    void accept(Visitor&) override {}

    Kind kind() const { return m_kind; }
    const std::vector<BinaryNumber>& numbers() const { return m_numbers; }
    const std::vector<std::string>& strings() const { return m_strings; }
    void appendNumber(BinaryNumber number);
    void appendString(std::string text);
    std::size_t size() const { return m_numbers.size() + m_strings.size(); }

private:
    Kind m_kind = Kind::Empty;
    std::vector<BinaryNumber> m_numbers;
    std::vector<std::string> m_strings;
};

// Base of VESK commands. The name is the callee of calls, printing and settings commands.
class VeskCommand : public AST {
public:
    using AST::AST;

    // Whether the command ends the enclosing body on every path it can take.
    virtual bool alwaysLeaves() const { return false; }

    // Runs the command for the running VESK code. Defined by the interpreter
    // (definition/interp).
    virtual void execute(ExecutionContext& context) = 0;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // The interpreter's own lookup of the command's callee or target.
    RuntimeBinding& runtimeBinding() { return m_binding; }

private:
    std::string m_name;
    RuntimeBinding m_binding;
};

// target = expression, target += expression, target -= expression
class Assignment final : public VeskCommand {
public:
    enum class Kind { Assign, Add, Subtract };

    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;

    const std::string& target() const { return m_target; }
    void setTarget(std::string target) { m_target = std::move(target); }
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    // "=", "+=" or "-=".
    const char* operatorText() const;
    Expression* expression() const { return m_expression.get(); }
    void setExpression(std::unique_ptr<Expression> expression);

private:
    std::string m_target;
    Kind m_kind = Kind::Assign;
    std::unique_ptr<Expression> m_expression;
};

// A call of a user function or a built-in function, as a command or inside an Atom.
class FunctionCall final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;

    const std::vector<std::unique_ptr<Expression>>& arguments() const { return m_arguments; }
    void appendArgument(std::unique_ptr<Expression> argument);

private:
    std::vector<std::unique_ptr<Expression>> m_arguments;
};

class IfCommand final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;
    // Only an if with an else can leave on every path.
    bool alwaysLeaves() const override;

    Expression* condition() const { return m_condition.get(); }
    void setCondition(std::unique_ptr<Expression> condition);
    VeskCommand* thenCommand() const { return m_then.get(); }
    void setThenCommand(std::unique_ptr<VeskCommand> command);
    // Null without an else branch.
    VeskCommand* elseCommand() const { return m_else.get(); }
    void setElseCommand(std::unique_ptr<VeskCommand> command);

private:
    std::unique_ptr<Expression> m_condition;
    std::unique_ptr<VeskCommand> m_then;
    std::unique_ptr<VeskCommand> m_else;
};

class WhileCommand final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;

    Expression* condition() const { return m_condition.get(); }
    void setCondition(std::unique_ptr<Expression> condition);
    VeskCommand* body() const { return m_body.get(); }
    void setBody(std::unique_ptr<VeskCommand> body);

private:
    std::unique_ptr<Expression> m_condition;
    std::unique_ptr<VeskCommand> m_body;
};

class ReturnCommand final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;
    bool alwaysLeaves() const override { return true; }

    // Null for `return;`.
    Expression* expression() const { return m_expression.get(); }
    void setExpression(std::unique_ptr<Expression> expression);

private:
    std::unique_ptr<Expression> m_expression;
};

// print, warning, error, exit: either string arguments or (print only) expression arguments.
class PrintingFunction final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;
    // `exit` ends the assembling, so nothing after it runs.
    bool alwaysLeaves() const override { return name() == "exit"; }

    bool hasStringArguments() const { return m_stringForm; }
    bool hasExpressionArguments() const { return !m_stringForm; }
    // Chooses the form; the node starts in the string form.
    void setStringForm(bool stringForm) { m_stringForm = stringForm; }

    // Escape pairs are still in the text.
    const std::vector<std::string>& stringArguments() const { return m_strings; }
    void appendStringArgument(std::string text) { m_strings.push_back(std::move(text)); }
    const std::vector<std::unique_ptr<Expression>>& expressionArguments() const {
        return m_expressions;
    }
    void appendExpressionArgument(std::unique_ptr<Expression> argument);

private:
    bool m_stringForm = true;
    std::vector<std::string> m_strings;
    std::vector<std::unique_ptr<Expression>> m_expressions;
};

// A settings command (setAddressWidth(16); ...).
class SettingsCommandCall final : public VeskCommand {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;

    ConstantArguments* arguments() const { return m_arguments.get(); }
    void setArguments(std::unique_ptr<ConstantArguments> arguments);

private:
    std::unique_ptr<ConstantArguments> m_arguments;
};

// { commands }
class VeskCommandsBlock final : public VeskCommand, public InterfaceCommandSequence {
public:
    using VeskCommand::VeskCommand;
    void accept(Visitor& visitor) override;
    void execute(ExecutionContext& context) override;
    // Any command that always leaves makes the rest of the block unreachable.
    bool alwaysLeaves() const override;
};

}  // namespace valtoris
