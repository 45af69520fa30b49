#pragma once

// Shared by the interpreter's node operations (Evaluate.cpp, Execute.cpp, BuiltIns.cpp); not
// for other users.

#include <string>

#include "base/BinaryNumber.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/BuiltIns.h"
#include "vesk/interp/ExecutionContext.h"
#include "vesk/interp/Interpreter.h"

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

// The value of an expression; a copy of a wide number read in place is charged as its making.
inline BinaryNumber operandValue(Expression& operand, ExecutionContext& context) {
    if (const BinaryNumber* value = operandInPlace(operand, context)) {
        context.interpreter().chargeNumber(*value, context);
        return *value;
    }
    return operand.evaluate(context);
}

// The calls that runCall leaves out: an unbound callee, or a void one in an expression.
BinaryNumber runOtherCall(FunctionCall& call, ExecutionContext& context, bool inExpression);

// Runs a call; `inExpression` asks for a value, which a void function cannot give. Inline:
// calls are most of the commands of machine-code blocks, and a bound callee is called directly.
inline BinaryNumber runCall(FunctionCall& call, ExecutionContext& context, bool inExpression) {
    const RuntimeBinding& binding = call.runtimeBinding();
    if (binding.kind == kBoundBuiltinFunction) {
        const auto builtin = static_cast<BuiltinFunction>(binding.index);
        if (!inExpression || !isVoidBuiltin(builtin)) {
            return callBuiltin(builtin, call, context);
        }
    } else if (binding.kind == kBoundFunction) {
        auto& function = *static_cast<Function*>(binding.target);
        if (!inExpression || function.returnsValue()) {
            return context.interpreter().callFunction(function, call, context);
        }
    }
    return runOtherCall(call, context, inExpression);
}

// The current line's piece called `name`, or a runtime error.
const MachineCodeBase& findCurrentPiece(const std::string& name, ExecutionContext& context);

}  // namespace valtoris
