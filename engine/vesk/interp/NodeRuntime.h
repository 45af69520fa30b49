#pragma once

// Shared by the interpreter's node operations (Evaluate.cpp, Execute.cpp, BuiltIns.cpp); not
// for other users.

#include <string>

#include "base/BinaryNumber.h"
#include "vesk/front/AstExpressions.h"
#include "vesk/interp/ExecutionContext.h"

namespace valtoris {

class ExecutionContext;
class FunctionCall;
class MachineCodeBase;

// The codes kept in RuntimeBinding::kind.
enum RuntimeBindingKind : int {
    kUnbound = 0,
    kBoundLocal,            // index: the slot
    kBoundGlobal,           // target: the Variable
    kBoundBuiltinVariable,  // index: the BuiltinVariable
    kBoundReplacement,      // looked up by name among the current line's pieces on every run
    kBoundFunction,         // target: the Function
    kBoundBuiltinFunction,  // index: the BuiltinFunction
    kBoundCommand,          // index: the node's own kind of printing or settings command
};

// A constant or an already bound local, read where it is without the virtual call; null for
// an operand that evaluates itself. A local's reference is only good until the next evaluation.
inline const BinaryNumber* operandInPlace(Expression& operand, ExecutionContext& context) {
    if (operand.isAtom()) {
        auto& atom = static_cast<Atom&>(operand);
        if (atom.kind() == Atom::Kind::Constant) {
            return &atom.constant();
        }
        if (atom.kind() == Atom::Kind::Name && atom.runtimeBinding().kind == kBoundLocal) {
            return &context.local(atom.runtimeBinding().index);
        }
    }
    return nullptr;
}

// The value of an expression.
inline BinaryNumber operandValue(Expression& operand, ExecutionContext& context) {
    if (const BinaryNumber* value = operandInPlace(operand, context)) {
        return *value;
    }
    return operand.evaluate(context);
}

// Runs a call; `inExpression` asks for a value, which a void function cannot give.
BinaryNumber runCall(FunctionCall& call, ExecutionContext& context, bool inExpression);

// The current line's piece called `name`, or a runtime error.
const MachineCodeBase& findCurrentPiece(const std::string& name, ExecutionContext& context);

}  // namespace valtoris
