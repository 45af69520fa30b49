#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "vesk/front/AstNode.h"
#include "vesk/front/Token.h"
#include "vesk/front/Visitor.h"

namespace valtoris {

class Diagnostics;

class Declaration;
class ExecutionContext;
class FunctionCall;
class Replacement;
class ReplacementName;

// The operators of VESK expressions, fixed when a node is built.
enum class Operator {
    None,  // not an operator node (an Atom)
    LogOr,
    LogXor,
    LogAnd,
    BitOr,
    BitXor,
    BitAnd,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    ShiftLeft,
    ShiftRight,
    ShiftRightLogical,
    Plus,
    Minus,
    Multiply,
    Divide,
    Remainder,
    Not,
    Complement,
    Negate,
};

// The operator as written in the definition ("||", ">>>", ...); empty for None.
const char* operatorText(Operator op);

// What a name in VESK code stands for at run time. The interpreter finds it on the node's first
// run and keeps it here so that later runs skip the lookup; a node belongs to one body, so the
// answer never changes.
struct RuntimeBinding {
    int kind = 0;                   // the interpreter's own code; 0: not looked up yet
    int index = 0;                  // a local slot or a built-in number
    Declaration* target = nullptr;  // a global Variable or a Function, not owned
};

// Base of expressions.
class Expression : public AST {
public:
    using AST::AST;

    // Whether this is an Atom, known without a virtual call: the interpreter reads constant and
    // local operands in place.
    bool isAtom() const { return m_isAtom; }

    // Uniform access for walkers, so that the one visitor operation shared by all operator
    // classes can reach the operands: two for binary levels, one for prefixes, none for atoms.
    virtual Operator op() const { return Operator::None; }
    virtual std::size_t operandCount() const { return 0; }
    virtual Expression* operand(std::size_t) const { return nullptr; }

    // The value for the running VESK code. Defined by the interpreter (definition/interp).
    virtual BinaryNumber evaluate(ExecutionContext& context) = 0;

protected:
    Expression(int line, bool isAtom) : AST(line), m_isAtom(isAtom) {}

private:
    bool m_isAtom = false;
};

// Left and right operand of a binary level; `Base` is Expression or ComplexExpression.
template <class Base>
class BinaryOperands : public Base {
public:
    using Base::Base;

    void accept(Visitor& visitor) override { visitor.visitOperatorExpression(*this); }
    // Evaluates both operands (always both: there is no short-circuit), the left first, and
    // applies op(). Defined by the interpreter, for both bases.
    BinaryNumber evaluate(ExecutionContext& context) override;
    std::size_t operandCount() const override { return 2; }
    Expression* operand(std::size_t index) const override {
        return index == 0 ? m_left.get() : index == 1 ? m_right.get() : nullptr;
    }

    Expression* left() const { return m_left.get(); }
    Expression* right() const { return m_right.get(); }
    void setLeft(std::unique_ptr<Expression> left) { m_left = std::move(left); }
    void setRight(std::unique_ptr<Expression> right) { m_right = std::move(right); }

private:
    std::unique_ptr<Expression> m_left;
    std::unique_ptr<Expression> m_right;
};

class LogOrExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::LogOr; }
};

class LogXorExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::LogXor; }
};

class LogAndExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::LogAnd; }
};

class BitOrExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::BitOr; }
};

class BitXorExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::BitXor; }
};

class BitAndExpression final : public BinaryOperands<Expression> {
public:
    using BinaryOperands::BinaryOperands;
    Operator op() const override { return Operator::BitAnd; }
};

// An expression level with several operators; the operator is kept in the node.
class ComplexExpression : public Expression {
public:
    using Expression::Expression;

    Operator op() const override { return m_op; }
    // Takes the operator from an operator token of this level; any other token is a syntax
    // error naming the level's operators.
    virtual void setOperator(const Token& token, Diagnostics& diagnostics) = 0;

protected:
    void setOp(Operator op) { m_op = op; }

private:
    Operator m_op = Operator::None;
};

// == != < <= > >=
class RelationExpression final : public BinaryOperands<ComplexExpression> {
public:
    using BinaryOperands::BinaryOperands;
    void setOperator(const Token& token, Diagnostics& diagnostics) override;
};

// << >> >>>
class ShiftExpression final : public BinaryOperands<ComplexExpression> {
public:
    using BinaryOperands::BinaryOperands;
    void setOperator(const Token& token, Diagnostics& diagnostics) override;
};

// + -
class PlusExpression final : public BinaryOperands<ComplexExpression> {
public:
    using BinaryOperands::BinaryOperands;
    void setOperator(const Token& token, Diagnostics& diagnostics) override;
};

// * / %
class MultiplicationExpression final : public BinaryOperands<ComplexExpression> {
public:
    using BinaryOperands::BinaryOperands;
    void setOperator(const Token& token, Diagnostics& diagnostics) override;
};

// ! ~ - before one operand.
class PrefixExpression final : public ComplexExpression {
public:
    using ComplexExpression::ComplexExpression;

    void accept(Visitor& visitor) override { visitor.visitOperatorExpression(*this); }
    BinaryNumber evaluate(ExecutionContext& context) override;
    void setOperator(const Token& token, Diagnostics& diagnostics) override;
    std::size_t operandCount() const override { return 1; }
    Expression* operand(std::size_t index) const override {
        return index == 0 ? m_operand.get() : nullptr;
    }

    Expression* operandExpression() const { return m_operand.get(); }
    void setOperand(std::unique_ptr<Expression> operand) { m_operand = std::move(operand); }

private:
    std::unique_ptr<Expression> m_operand;
};

// A primary expression: a constant, a name, a call, or `name[index]` (a replacement with a
// selected translation).
class Atom final : public Expression {
public:
    enum class Kind { Constant, Name, Call, IndexedReplacement };

    // What the checker found the name to be; the interpreter reads it instead of looking the
    // name up again.
    enum class Resolution {
        Unresolved,
        Variable,         // declaration(): the Variable
        BuiltInVariable,  // declaration(): the checker's built-in node
        Function,         // declaration(): the Function
        BuiltInFunction,  // declaration(): the checker's built-in node
        Replacement,      // replacement(): the declaring Replacement
    };

    explicit Atom(int line = 0);
    ~Atom() override;

    void accept(Visitor& visitor) override;
    BinaryNumber evaluate(ExecutionContext& context) override;

    Kind kind() const { return m_kind; }

    const BinaryNumber& constant() const { return m_constant; }
    void setConstant(BinaryNumber constant);

    // The name of a Name, Call or IndexedReplacement atom.
    const std::string& name() const { return m_name; }
    void setName(std::string name);

    // Call atoms: the call with its arguments (its name equals name()).
    FunctionCall* call() const { return m_call.get(); }
    void setCall(std::unique_ptr<FunctionCall> call);

    // IndexedReplacement atoms: the name with its constant translation index.
    ReplacementName* indexedReplacement() const { return m_indexed.get(); }
    void setIndexedReplacement(std::unique_ptr<ReplacementName> reference);

    Resolution resolution() const { return m_resolution; }
    Declaration* declaration() const { return m_declaration; }
    Replacement* replacement() const { return m_replacement; }
    void resolveTo(Resolution resolution, Declaration* declaration);
    void resolveToReplacement(Replacement* replacement);

    // The interpreter's own lookup of name(), independent of the checker's resolution.
    RuntimeBinding& runtimeBinding() { return m_binding; }

private:
    Kind m_kind = Kind::Constant;
    BinaryNumber m_constant;
    std::string m_name;
    std::unique_ptr<FunctionCall> m_call;
    std::unique_ptr<ReplacementName> m_indexed;
    Resolution m_resolution = Resolution::Unresolved;
    Declaration* m_declaration = nullptr;  // not owned
    Replacement* m_replacement = nullptr;  // not owned
    RuntimeBinding m_binding;
};

}  // namespace valtoris
