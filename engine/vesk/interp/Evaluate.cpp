// Evaluation of expression nodes: the operators, names, calls and replacement references.

#include <algorithm>
#include <type_traits>

#include "vesk/front/Ast.h"
#include "vesk/interp/AssemblingServices.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/BuiltIns.h"
#include "vesk/interp/ExecutionContext.h"
#include "vesk/interp/Interpreter.h"
#include "vesk/interp/MachineCodePieces.h"
#include "vesk/interp/NodeRuntime.h"

namespace valtoris {

namespace {

// Shifts take their count as an int; a refused count is a runtime error of the line. Kept out
// of line with its handler, so that the operators run in a small frame.
[[gnu::noinline]] BinaryNumber shifted(Operator op, const BinaryNumber& l, const BinaryNumber& r,
                                       ExecutionContext& context) {
    try {
        const int32_t count = r.toInt32();
        return op == Operator::ShiftLeft    ? l.shiftLeft(count)
               : op == Operator::ShiftRight ? l.shiftRightArithmetic(count)
                                            : l.shiftRightLogical(count);
    } catch (const ShiftCountError& refusal) {
        context.fail(refusal.message);
    }
}

// Inline in both kinds of operator nodes: it is the whole work of an operator.
[[gnu::always_inline]] inline BinaryNumber applyBinary(Operator op, const BinaryNumber& l,
                                                       const BinaryNumber& r,
                                                       ExecutionContext& context) {
    switch (op) {
        case Operator::LogOr:
            return BinaryNumber::logicalOr(l, r);
        case Operator::LogXor:
            return BinaryNumber::logicalXor(l, r);
        case Operator::LogAnd:
            return BinaryNumber::logicalAnd(l, r);
        case Operator::BitOr:
            return l | r;
        case Operator::BitXor:
            return l ^ r;
        case Operator::BitAnd:
            return l & r;
        case Operator::Equal:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) == 0);
        case Operator::NotEqual:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) != 0);
        case Operator::Less:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) < 0);
        case Operator::LessEqual:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) <= 0);
        case Operator::Greater:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) > 0);
        case Operator::GreaterEqual:
            return BinaryNumber::truth(BinaryNumber::compare(l, r) >= 0);
        case Operator::ShiftLeft:
        case Operator::ShiftRight:
        case Operator::ShiftRightLogical: {
            const int32_t count = r.toInt32();
            if (count < 0 || count > BinaryNumber::kMaxLeftShift) {
                return shifted(op, l, r, context);
            }
            // A count in range is never refused.
            return op == Operator::ShiftLeft    ? l.shiftLeft(count)
                   : op == Operator::ShiftRight ? l.shiftRightArithmetic(count)
                                                : l.shiftRightLogical(count);
        }
        case Operator::Plus:
            return l + r;
        case Operator::Minus:
            return l - r;
        case Operator::Multiply:
            return l * r;
        case Operator::Divide:
            return l / r;
        case Operator::Remainder:
            return l % r;
        case Operator::None:
        case Operator::Not:
        case Operator::Complement:
        case Operator::Negate:
            break;
    }
    return l;
}

// The work of an operator on a number wider than a machine word: a step per 64 bits of the
// longer operand, and for a product or quotient one per eight pairs of 64-bit words. A product
// that is sure to exceed the size limit is refused before it is made.
[[gnu::noinline]] void chargeOperands(Operator op, const BinaryNumber& l, const BinaryNumber& r,
                                      ExecutionContext& context) {
    Interpreter& interpreter = context.interpreter();
    std::uint64_t steps = std::max(l.length(), r.length()) / 64;
    if (op == Operator::Multiply || op == Operator::Divide || op == Operator::Remainder) {
        steps += (l.length() / 64 + 1) * (r.length() / 64 + 1) / 8;
    }
    if (op == Operator::Multiply) {
        // The product needs at least this many bits.
        const std::size_t productBits = l.significantBits() + r.significantBits() - 2;
        if (productBits > interpreter.limits().maxNumberBits) {
            interpreter.chargeWideNumber(productBits, context);
        }
    }
    interpreter.takeSteps(steps, context);
}

// An operator applied under the run limits.
[[gnu::always_inline]] inline BinaryNumber applyCharged(Operator op, const BinaryNumber& l,
                                                        const BinaryNumber& r,
                                                        ExecutionContext& context) {
    if (__builtin_expect(std::max(l.length(), r.length()) > 64, 0)) {
        chargeOperands(op, l, r, context);
    }
    BinaryNumber result = applyBinary(op, l, r, context);
    context.interpreter().chargeNumber(result, context);
    return result;
}

// Whether machine code spans more than one word. Looked for inline: the codes read here are a
// few bits long, shorter than the call of a library search.
bool hasWordMark(const std::string& bits) {
    return std::find(bits.begin(), bits.end(), '#') != bits.end();
}

// The value of a replacement of the current line; `selection` is the translation chosen by
// name[index], or null. Out of line: its texts would otherwise widen the frame of every atom.
[[gnu::noinline]] BinaryNumber replacementValue(const std::string& name,
                                                const BinaryNumber* selection,
                                                ExecutionContext& context) {
    const MachineCodeBase& piece = findCurrentPiece(name, context);
    if (piece.isStringReplacement()) {
        context.fail(
            "String replacement cannot be used directly (only together with getChar and "
            "lengthOf)!");
    }
    if (piece.isIntegerReplacement() || piece.isIndexReplacement() || piece.isRealReplacement()) {
        if (selection) {
            context.fail("Number replacements only have 1 translation mode!");
        }
        if (piece.isIntegerReplacement()) {
            return static_cast<const MachineCodeIntegerRepl&>(piece).value();
        }
        if (piece.isIndexReplacement()) {
            return static_cast<const MachineCodeIndexRepl&>(piece).value();
        }
        return static_cast<const MachineCodeRealRepl&>(piece).value();
    }

    // The piece's own text, read in place.
    const std::string* bits = nullptr;
    if (piece.isSignReplacement()) {
        const auto& sign = static_cast<const MachineCodeSignRepl&>(piece);
        int translation = 0;
        if (selection) {
            if (sign.translationCount() <= 1) {
                context.fail("Trying to index translation mode, when there is only one mode!");
            }
            translation = selection->toInt32();
        } else if (sign.translationCount() > 1) {
            context.fail(
                "In sign replacement with multiple translations modes, one of the modes "
                "must be selected!");
        }
        if (translation < 0 || translation >= sign.translationCount()) {
            context.fail("Couldn't find machine code for inline replacement!");
        }
        bits = &sign.bits(translation);
        if (hasWordMark(*bits)) {
            context.fail("Selected machine code contains '#' !");
        }
        if (!sign.hasPlainLength(translation)) {
            context.fail("There is no machine code length for selected way of translation!");
        }
    } else {
        bits = &static_cast<const MachineCodeVESKBlock&>(piece).bits();
        if (hasWordMark(*bits)) {
            context.fail("Selected machine code contains '#' !");
        }
    }
    // The machine code read as a number: its first bit is the sign bit.
    return bits->empty() ? BinaryNumber() : BinaryNumber::fromBits(*bits);
}

void bindName(Atom& atom, ExecutionContext& context) {
    RuntimeBinding& binding = atom.runtimeBinding();
    const std::string& name = atom.name();
    const Interpreter& interpreter = context.interpreter();
    BuiltinVariable variable;
    if (const int slot = context.findLocal(name); slot >= 0) {
        binding.index = slot;
        binding.kind = kBoundLocal;
    } else if (Variable* global = interpreter.findGlobal(name)) {
        binding.target = global;
        binding.kind = kBoundGlobal;
    } else if (findBuiltinVariable(name, variable)) {
        binding.index = static_cast<int>(variable);
        binding.kind = kBoundBuiltinVariable;
    } else {
        BuiltinFunction function;
        if (interpreter.findFunction(name) || findBuiltinFunction(name, function)) {
            context.fail("function is trying to be used as an variable!");
        }
        binding.kind = kBoundReplacement;
    }
}

[[noreturn]] void failLineDependent(BuiltinVariable variable, ExecutionContext& context) {
    context.fail(std::string("Forbidden use of const/var ") + builtinVariableName(variable) +
                 " (it is used in function which is called from globals/init blocks)");
}

BinaryNumber nameValue(Atom& atom, ExecutionContext& context) {
    RuntimeBinding& binding = atom.runtimeBinding();
    if (binding.kind == kUnbound) {
        bindName(atom, context);
    }
    switch (binding.kind) {
        case kBoundLocal:
            return context.local(binding.index);
        case kBoundGlobal:
            return static_cast<Variable*>(binding.target)->value();
        case kBoundBuiltinVariable: {
            const auto variable = static_cast<BuiltinVariable>(binding.index);
            if (context.calledFromInit() && isLineDependent(variable)) {
                failLineDependent(variable, context);
            }
            return builtinValue(context.interpreter().builtIns(), variable);
        }
        default:
            return replacementValue(atom.name(), nullptr, context);
    }
}

}  // namespace

const MachineCodeBase& findCurrentPiece(const std::string& name, ExecutionContext& context) {
    Interpreter& interpreter = context.interpreter();
    const PieceList* pieces = interpreter.currentPieces();
    if (const MachineCodeBase* piece = pieces ? findPiece(*pieces, name) : nullptr) {
        return *piece;
    }
    if (interpreter.isReplacementName(name)) {
        context.fail("Couldn't find machine code for inline replacement!");
    }
    context.fail("'" + name + "' is not a variable, a built-in or a replacement of the line!");
}

template <class Base>
BinaryNumber BinaryOperands<Base>::evaluate(ExecutionContext& context) {
    // A level of several operators keeps its operator in a field, read without a virtual call.
    const auto op = [this] {
        if constexpr (std::is_same_v<Base, ComplexExpression>) {
            return this->ComplexExpression::op();
        } else {
            return this->op();
        }
    };
    if (!m_right) {
        return m_left ? operandValue(*m_left, context) : BinaryNumber();
    }
    // The left operand first: both may emit machine code or fail. A local read in place is
    // only good until something else runs, so the left one is read in place only when the
    // right one runs nothing.
    const BinaryNumber* left = m_left ? operandInPlace(*m_left, context) : nullptr;
    if (left) {
        if (const BinaryNumber* right = operandInPlace(*m_right, context)) {
            return applyCharged(op(), *left, *right, context);
        }
    }
    const BinaryNumber l = left ? *left : m_left ? m_left->evaluate(context) : BinaryNumber();
    if (const BinaryNumber* right = operandInPlace(*m_right, context)) {
        return applyCharged(op(), l, *right, context);
    }
    const BinaryNumber r = m_right->evaluate(context);
    return applyCharged(op(), l, r, context);
}

template class BinaryOperands<Expression>;
template class BinaryOperands<ComplexExpression>;

BinaryNumber PrefixExpression::evaluate(ExecutionContext& context) {
    BinaryNumber operand =
        operandExpression() ? operandValue(*operandExpression(), context) : BinaryNumber();
    switch (op()) {
        case Operator::Not:
            return operand.logicalNot();
        case Operator::Complement:
            operand = ~operand;
            break;
        case Operator::Negate:
            operand = -operand;
            break;
        default:
            break;
    }
    context.interpreter().chargeNumber(operand, context);
    return operand;
}

BinaryNumber Atom::evaluate(ExecutionContext& context) {
    if (kind() == Kind::Call) {
        // Charged where the call made its value.
        return runCall(*call(), context, true);
    }
    BinaryNumber value =
        kind() == Kind::Constant ? constant()
        : kind() == Kind::Name
            ? nameValue(*this, context)
            : replacementValue(name(), &indexedReplacement()->translationIndex(), context);
    context.interpreter().chargeNumber(value, context);
    return value;
}

}  // namespace valtoris
