/*
 * Turns operator tokens into the Operator values stored in expression nodes, and defines the
 * out-of-line members of Atom. Each setOperator passes the token and its own level's operator set
 * to matchOperator. matchOperator compares the token text with spellings from kSpellings, which it
 * gets through operatorText. The result is stored with setOp, and a token that matches none of the
 * level's operators goes to throwSyntaxError with the token's line. Atom's setters fix the node's
 * Kind and keep name() equal to the name of the wrapped call or replacement reference. resolveTo
 * and resolveToReplacement record what the checker found the name to be.
 */
#include "vesk/front/AstExpressions.h"

#include <initializer_list>
#include <utility>

#include "vesk/front/AstCommands.h"
#include "vesk/front/AstReplacements.h"
#include "vesk/front/SyntaxError.h"

namespace valtoris {

namespace {

// Pairs an operator with its written form; operatorText searches these entries by operator, in
// table order.
struct OperatorSpelling {
    Operator op;
    const char* text;
};

// Minus and Negate share "-", but no setOperator candidate list holds both, so a match is never
// ambiguous. Operator::None has no entry, which is why operatorText ends with "".
constexpr OperatorSpelling kSpellings[] = {
    {Operator::LogOr, "||"},     {Operator::LogXor, "^^"},     {Operator::LogAnd, "&&"},
    {Operator::BitOr, "|"},      {Operator::BitXor, "^"},      {Operator::BitAnd, "&"},
    {Operator::Equal, "=="},     {Operator::NotEqual, "!="},   {Operator::Less, "<"},
    {Operator::LessEqual, "<="}, {Operator::Greater, ">"},     {Operator::GreaterEqual, ">="},
    {Operator::ShiftLeft, "<<"}, {Operator::ShiftRight, ">>"}, {Operator::ShiftRightLogical, ">>>"},
    {Operator::Plus, "+"},       {Operator::Minus, "-"},       {Operator::Multiply, "*"},
    {Operator::Divide, "/"},     {Operator::Remainder, "%"},   {Operator::Not, "!"},
    {Operator::Complement, "~"}, {Operator::Negate, "-"},
};

// Finds the operator of `token` among `candidates`; Operator::None when it is not one of them.
Operator matchOperator(const Token& token, std::initializer_list<Operator> candidates) {
    // A token of another kind yields None even when its text equals a spelling, so the caller
    // reports a syntax error.
    if (token.kind != TokenKind::Operator) {
        return Operator::None;
    }
    for (Operator candidate : candidates) {
        // The whole text must be equal, so ">>>" against the shift set matches only
        // ShiftRightLogical and never ShiftRight.
        if (token.text == operatorText(candidate)) {
            return candidate;
        }
    }
    return Operator::None;
}

}  // namespace

// A linear search that returns the first entry for op; None, or any operator without an entry,
// gives "".
const char* operatorText(Operator op) {
    for (const OperatorSpelling& spelling : kSpellings) {
        if (spelling.op == op) {
            return spelling.text;
        }
    }
    return "";
}

void RelationExpression::setOperator(const Token& token, Diagnostics& diagnostics) {
    const Operator op =
        matchOperator(token, {Operator::Equal, Operator::NotEqual, Operator::Less,
                              Operator::LessEqual, Operator::Greater, Operator::GreaterEqual});
    if (op == Operator::None) {
        // The diagnostic carries the token's line rather than the node's line.
        throwSyntaxError(diagnostics, token.line,
                         "expected relation symbol (\"==\", \"!=\", \"<\", \"<=\", \">\", "
                         "\">=\",)!");
    }
    setOp(op);
}

void ShiftExpression::setOperator(const Token& token, Diagnostics& diagnostics) {
    const Operator op = matchOperator(
        token, {Operator::ShiftLeft, Operator::ShiftRight, Operator::ShiftRightLogical});
    if (op == Operator::None) {
        throwSyntaxError(diagnostics, token.line,
                         "expected shift symbol (\"<<\", \">>\", \">>>\")!");
    }
    setOp(op);
}

void PlusExpression::setOperator(const Token& token, Diagnostics& diagnostics) {
    const Operator op = matchOperator(token, {Operator::Plus, Operator::Minus});
    if (op == Operator::None) {
        throwSyntaxError(diagnostics, token.line, "expected summation symbol (\"+\", \"-\")!");
    }
    setOp(op);
}

void MultiplicationExpression::setOperator(const Token& token, Diagnostics& diagnostics) {
    const Operator op =
        matchOperator(token, {Operator::Multiply, Operator::Divide, Operator::Remainder});
    if (op == Operator::None) {
        throwSyntaxError(diagnostics, token.line,
                         "expected multiplication symbol (\"*\", \"/\", \"%\")!");
    }
    setOp(op);
}

void PrefixExpression::setOperator(const Token& token, Diagnostics& diagnostics) {
    const Operator op =
        matchOperator(token, {Operator::Not, Operator::Complement, Operator::Negate});
    if (op == Operator::None) {
        throwSyntaxError(diagnostics, token.line, "expected prefix symbol (\"!\", \"~\", \"-\")!");
    }
    setOp(op);
}

// Passing true lets Expression::isAtom answer without a virtual call.
Atom::Atom(int line) : Expression(line, true) {}

// Defaulted here because the header only forward-declares FunctionCall and ReplacementName.
// Destroying their unique_ptr members needs the complete types included above.
Atom::~Atom() = default;

void Atom::accept(Visitor& visitor) {
    visitor.visitAtom(*this);
}

void Atom::setConstant(BinaryNumber constant) {
    m_kind = Kind::Constant;
    m_constant = std::move(constant);
}

void Atom::setName(std::string name) {
    // Only a Constant atom becomes a Name. A Call or IndexedReplacement atom keeps its kind and
    // only its name changes, so setCall followed by setName("f") stays Kind::Call.
    if (m_kind == Kind::Constant) {
        m_kind = Kind::Name;
    }
    m_name = std::move(name);
}

void Atom::setCall(std::unique_ptr<FunctionCall> call) {
    m_kind = Kind::Call;
    // The name is read before the move, which leaves call empty. A null call still marks the atom
    // as a Call, with an empty name.
    m_name = call ? call->name() : std::string();
    m_call = std::move(call);
}

void Atom::setIndexedReplacement(std::unique_ptr<ReplacementName> reference) {
    m_kind = Kind::IndexedReplacement;
    // As in setCall, the name is taken before the move, and a null reference leaves name() empty.
    m_name = reference ? reference->name() : std::string();
    m_indexed = std::move(reference);
}

void Atom::resolveTo(Resolution resolution, Declaration* declaration) {
    m_resolution = resolution;
    m_declaration = declaration;
    // Clearing the replacement means only the pointer set by the latest resolution call remains.
    // runtimeBinding is not touched, so the interpreter's cached lookup is kept.
    m_replacement = nullptr;
}

void Atom::resolveToReplacement(Replacement* replacement) {
    m_resolution = Resolution::Replacement;
    // The declaration is cleared for the same reason in reverse.
    m_declaration = nullptr;
    m_replacement = replacement;
}

}  // namespace valtoris
