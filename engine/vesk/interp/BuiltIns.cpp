/*
 * Implements VESK's built-in variables and functions: name tables that mirror the BuiltinVariable
 * and BuiltinFunction enums, access to the BuiltInValues record, and the running of calls.
 * callBuiltin sends emitNumber and emitNextWord to their own routines and every other function
 * through otherBuiltin, then charges that result against the interpreter's limits. Each function
 * evaluates its arguments with operandValue in its own order and rejects bad input with
 * context.fail. Machine code reaches the context's output buffer only through makeRoom, which caps
 * it at kMaxMachineCodeLength bits. Functions that need a program line are refused inside
 * globals/init blocks, and the label functions fall back to no effect or zero without assembling
 * services.
 */
#include "vesk/interp/BuiltIns.h"

#include <cstring>
#include <typeinfo>

#include "vesk/front/Ast.h"
#include "vesk/interp/AssemblingServices.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/ExecutionContext.h"
#include "vesk/interp/Interpreter.h"
#include "vesk/interp/MachineCodePieces.h"
#include "vesk/interp/NodeRuntime.h"

namespace valtoris {

namespace {

// Indexed by BuiltinVariable: findBuiltinVariable casts a position to the enum and
// builtinVariableName reads the entry back, so the entries must keep the enum's order.
const char* const kVariableNames[] = {
    "asmLC",      "defaultBase", "currentLineNumber",   "currentMacroLineNumber", "errorCounter",
    "passNumber", "insideMacro", "currentLineHasLabel", "currentLabelValue",
};

// One row of kFunctions: the exact argument count that checkArgumentCount demands, and whether
// isVoidBuiltin reports the function as producing nothing.
struct FunctionInfo {
    const char* name;
    size_t arguments;
    bool isVoid;
};

// Rows are in BuiltinFunction order, since infoOf and findBuiltinFunction map between row position
// and enum value; findPrecedingLabels is the one row that takes no arguments yet returns a value.
const FunctionInfo kFunctions[] = {
    {"emitNumber", 2, true},
    {"emitBits", 3, true},
    {"emitNextWord", 0, true},
    {"updatePrecedingLabels", 1, true},
    {"findPrecedingLabels", 0, false},
    {"setBit", 2, false},
    {"setBits", 3, false},
    {"clearBit", 2, false},
    {"clearBits", 3, false},
    {"notBit", 2, false},
    {"notBits", 3, false},
    {"getBit", 2, false},
    {"getBits", 3, false},
    {"getBitAsInt", 2, false},
    {"getBitsAsInt", 3, false},
    {"lengthOf", 1, false},
    {"getChar", 2, false},
    {"isNumber", 1, false},
    {"isLabel", 1, false},
    {"hasKnownValue", 1, false},
    {"hasUnknownValue", 1, false},
};

// Precondition: function is one of the declared enumerators, since the table has exactly one row
// for each and the index is not checked.
const FunctionInfo& infoOf(BuiltinFunction function) {
    return kFunctions[static_cast<size_t>(function)];
}

// The emit functions and the preceding-label functions need a program line.
void forbidFromInit(BuiltinFunction function, const ExecutionContext& context) {
    if (context.calledFromInit()) {
        context.fail(std::string("Forbidden use of function ") + infoOf(function).name +
                     " (it is used in other function which is called from globals/init blocks)");
    }
}

// Accepts 0 through kMaxBitIndex (16777215); for example, -1 gets the lower-bound message and
// 16777216 the upper-bound one.
int32_t oneIndex(const BinaryNumber& value, const ExecutionContext& context) {
    const int32_t index = value.toInt32();
    if (index < 0) {
        context.fail("Index must be number greater or equal to 0!");
    }
    if (index > kMaxBitIndex) {
        context.fail("Index must not be greater than " + std::to_string(kMaxBitIndex) + "!");
    }
    return index;
}

struct IndexRange {
    int32_t first;
    int32_t second;
};

IndexRange twoIndexes(const BinaryNumber& firstValue, const BinaryNumber& secondValue,
                      const ExecutionContext& context) {
    // No upper check on first is needed: once first <= second <= kMaxBitIndex holds, first is in
    // range too. For example, (5, 2) passes both sign checks and fails on order, while (2, 5)
    // returns {2, 5}.
    const int32_t first = firstValue.toInt32();
    const int32_t second = secondValue.toInt32();
    if (first < 0) {
        context.fail("Index (1st) must be number greater or equal to 0!");
    }
    if (second < 0) {
        context.fail("Index must be number greater or equal to 0!");
    }
    if (first > second) {
        context.fail("2nd index must be greater or equal to 1st index!");
    }
    if (second > kMaxBitIndex) {
        context.fail("Index must not be greater than " + std::to_string(kMaxBitIndex) + "!");
    }
    return {first, second};
}

enum class BitChange { Set, Clear, Invert };

// Bits first..second changed. A value whose sign bit would be touched (bit `second` at or past
// its last bit) is first sign-extended to second + 2 bits, so that changing a bit of the number
// never flips its sign: setBit(1, 1) is 3, not the -1 that setting the sign bit of 01 would give.
BinaryNumber changeBits(const BinaryNumber& value, IndexRange range, BitChange change) {
    const size_t highest = static_cast<size_t>(range.second);
    // Take a value held as the bits 11 (-1) and clear bits 0..1. Since 1 + 1 >= 2, it becomes 111
    // first and the result is 100, that is -4. Without the widening it would be 00, which is 0 and
    // has lost the sign.
    std::string bits =
        highest + 1 >= value.length() ? value.signExtended(highest + 2).bits() : value.bits();
    // The string runs most significant first, so bit k sits at position last - k: in 0110, bit 0
    // is the final 0 and bit 2 is the first 1.
    const size_t last = bits.size() - 1;
    for (int32_t k = range.first; k <= range.second; ++k) {
        char& bit = bits[last - static_cast<size_t>(k)];
        bit = change == BitChange::Set     ? '1'
              : change == BitChange::Clear ? '0'
              : bit == '1'                 ? '0'
                                           : '1';
    }
    return BinaryNumber::fromBits(std::move(bits));
}

// Bits second down to first, most significant first.
std::string bitsOf(const BinaryNumber& value, IndexRange range) {
    // For example, range 1..2 of 0110 (6) reads k = 2 and then k = 1, giving 11; the result
    // carries no sign bit of its own.
    std::string bits;
    bits.reserve(static_cast<size_t>(range.second - range.first + 1));
    for (int32_t k = range.second; k >= range.first; --k) {
        bits += value.bitAt(static_cast<size_t>(k)) ? '1' : '0';
    }
    return bits;
}

// The piece of the replacement that the argument names, if it is of the kind `isKind` accepts.
template <class Piece>
const Piece& pieceArgument(const Expression& argument, bool (MachineCodeBase::*isKind)() const,
                           const char* refusal, ExecutionContext& context) {
    // Atom is final: comparing the type is the cheap form of the cast.
    const auto* atom =
        typeid(argument) == typeid(Atom) ? static_cast<const Atom*>(&argument) : nullptr;
    if (!atom || atom->kind() != Atom::Kind::Name) {
        context.fail(refusal);
    }
    const PieceList* pieces = context.interpreter().currentPieces();
    const MachineCodeBase* piece = pieces ? findPiece(*pieces, atom->name()) : nullptr;
    if (!piece || !(piece->*isKind)()) {
        context.fail(refusal);
    }
    // The cast holds because isKind accepted the piece; each caller pairs a Piece type with the
    // predicate for that type.
    return static_cast<const Piece&>(*piece);
}

const MachineCodeStringRepl& stringArgument(const Expression& argument, const char* refusal,
                                            ExecutionContext& context) {
    return pieceArgument<MachineCodeStringRepl>(argument, &MachineCodeBase::isStringReplacement,
                                                refusal, context);
}

const MachineCodeIntegerRepl& integerArgument(const Expression& argument,
                                              ExecutionContext& context) {
    return pieceArgument<MachineCodeIntegerRepl>(
        argument, &MachineCodeBase::isIntegerReplacement,
        "function can only receive integer replacement as argument!", context);
}

}  // namespace

// Linear search; on a miss, `variable` is left as it was.
bool findBuiltinVariable(const std::string& name, BuiltinVariable& variable) {
    for (size_t i = 0; i < sizeof kVariableNames / sizeof kVariableNames[0]; ++i) {
        if (name == kVariableNames[i]) {
            variable = static_cast<BuiltinVariable>(i);
            return true;
        }
    }
    return false;
}

bool findBuiltinFunction(const std::string& name, BuiltinFunction& function) {
    for (size_t i = 0; i < sizeof kFunctions / sizeof kFunctions[0]; ++i) {
        if (name == kFunctions[i].name) {
            function = static_cast<BuiltinFunction>(i);
            return true;
        }
    }
    return false;
}

const char* builtinVariableName(BuiltinVariable variable) {
    return kVariableNames[static_cast<size_t>(variable)];
}

const char* builtinFunctionName(BuiltinFunction function) {
    return infoOf(function).name;
}

// CurrentLabelValue breaks out of the switch, so the final return serves it; every path returns a
// reference into `values` itself.
BinaryNumber& builtinValue(BuiltInValues& values, BuiltinVariable variable) {
    switch (variable) {
        case BuiltinVariable::AsmLC:
            return values.asmLC;
        case BuiltinVariable::DefaultBase:
            return values.defaultBase;
        case BuiltinVariable::CurrentLineNumber:
            return values.currentLineNumber;
        case BuiltinVariable::CurrentMacroLineNumber:
            return values.currentMacroLineNumber;
        case BuiltinVariable::ErrorCounter:
            return values.errorCounter;
        case BuiltinVariable::PassNumber:
            return values.passNumber;
        case BuiltinVariable::InsideMacro:
            return values.insideMacro;
        case BuiltinVariable::CurrentLineHasLabel:
            return values.currentLineHasLabel;
        case BuiltinVariable::CurrentLabelValue:
            break;
    }
    return values.currentLabelValue;
}

// asmLC, defaultBase and errorCounter are not listed, so they stay readable from globals/init
// blocks.
bool isLineDependent(BuiltinVariable variable) {
    switch (variable) {
        case BuiltinVariable::CurrentLineNumber:
        case BuiltinVariable::CurrentMacroLineNumber:
        case BuiltinVariable::PassNumber:
        case BuiltinVariable::InsideMacro:
        case BuiltinVariable::CurrentLineHasLabel:
        case BuiltinVariable::CurrentLabelValue:
            return true;
        default:
            return false;
    }
}

bool isVoidBuiltin(BuiltinFunction function) {
    return infoOf(function).isVoid;
}

namespace {

// Fails when `more` bits would take the context's machine code beyond kMaxMachineCodeLength.
void makeRoom(ExecutionContext& context, std::size_t more) {
    // Written as a subtraction so that outputSize() + more cannot wrap, while the output stays
    // within the limit. For example, with 16777200 bits already out, 16 more fit and 17 fail.
    if (more > kMaxMachineCodeLength - context.outputSize()) {
        context.fail(kMachineCodeTooLongMessage);
    }
}

}  // namespace

void appendMachineCode(ExecutionContext& context, const std::string& code) {
    makeRoom(context, code.size());
    context.outputBuffer() += code;
}

namespace {

// Counts the unevaluated argument expressions against the table; every caller does this before any
// argument runs, so a wrong count fails without any argument's side effects.
void checkArgumentCount(BuiltinFunction function, const FunctionCall& call,
                        const ExecutionContext& context) {
    if (call.arguments().size() != infoOf(function).arguments) {
        context.fail("invalid number of arguments!");
    }
}

// emitNumber and emitNextWord make most of the calls of machine-code blocks: they run in small
// frames of their own, apart from the other built-ins.
void emitNumber(const FunctionCall& call, ExecutionContext& context) {
    checkArgumentCount(BuiltinFunction::EmitNumber, call, context);
    forbidFromInit(BuiltinFunction::EmitNumber, context);
    // The emit functions take their arguments from the last to the first.
    const auto& arguments = call.arguments();
    // Both arguments are evaluated before width is checked, so anything either operand emits
    // happens even when the width is then refused.
    const int32_t width = operandValue(*arguments[1], context).toInt32();
    const BinaryNumber value = operandValue(*arguments[0], context);
    if (width <= 0) {
        context.fail("2nd parameter must be greater than 0!");
    }
    if (width > kMaxEmitWidth) {
        context.fail("2nd parameter must not be greater than " + std::to_string(kMaxEmitWidth) +
                     "!");
    }
    // A wide emit costs one extra step per 64 bits: width 200 takes 3 steps, while widths up to 64
    // take none here.
    if (width > 64) {
        context.interpreter().takeSteps(static_cast<std::uint64_t>(width) / 64, context);
    }
    makeRoom(context, static_cast<size_t>(width));
    // makeRoom has just checked that width more bits fit before appendBits writes them.
    value.appendBits(context.outputBuffer(), static_cast<size_t>(width));
}

void emitNextWord(const FunctionCall& call, ExecutionContext& context) {
    checkArgumentCount(BuiltinFunction::EmitNextWord, call, context);
    forbidFromInit(BuiltinFunction::EmitNextWord, context);
    makeRoom(context, 1);
    // '#' is the mark that hasWordMark reads as machine code spanning more than one word.
    context.outputBuffer() += '#';
}

BinaryNumber otherBuiltin(BuiltinFunction function, const FunctionCall& call,
                          ExecutionContext& context) {
    checkArgumentCount(function, call, context);
    const auto& arguments = call.arguments();
    // Evaluates argument i on demand, so each case below fixes its own evaluation order by the
    // order of its calls.
    auto argument = [&](size_t i) { return operandValue(*arguments[i], context); };

    switch (function) {
        // Not reached through callBuiltin, which sends these two elsewhere; here they fall through
        // to the zero result at the end.
        case BuiltinFunction::EmitNumber:
        case BuiltinFunction::EmitNextWord:
            break;
        case BuiltinFunction::EmitBits: {
            forbidFromInit(function, context);
            // The call is emitBits(low, high, value), evaluated last to first. It emits bits high
            // down to low, so emitBits(0, 2, 5) appends 101.
            const BinaryNumber value = argument(2);
            const int32_t high = argument(1).toInt32();
            const int32_t low = argument(0).toInt32();
            if (low < 0) {
                context.fail("1st parameter must be positive!");
            }
            if (high < 0) {
                context.fail("2nd parameter must be positive!");
            }
            if (low > high) {
                context.fail("higher index must be greater or equal to lower index!");
            }
            if (high > kMaxBitIndex) {
                context.fail("2nd parameter must not be greater than " +
                             std::to_string(kMaxBitIndex) + "!");
            }
            // One step per 64 bits of span, so 0..199 takes 3 steps.
            context.interpreter().takeSteps(static_cast<std::uint64_t>(high - low) / 64, context);
            appendMachineCode(context, bitsOf(value, {low, high}));
            return BinaryNumber();
        }
        case BuiltinFunction::UpdatePrecedingLabels: {
            forbidFromInit(function, context);
            const BinaryNumber value = argument(0);
            // With no assembling services, the value is still evaluated and then dropped.
            if (AssemblingServices* services = context.interpreter().services()) {
                services->updatePrecedingLabels(value);
            }
            return BinaryNumber();
        }
        case BuiltinFunction::FindPrecedingLabels: {
            forbidFromInit(function, context);
            AssemblingServices* services = context.interpreter().services();
            // Without services, the answer is 0.
            return services ? services->findPrecedingLabels() : BinaryNumber();
        }

        case BuiltinFunction::SetBit:
        case BuiltinFunction::ClearBit:
        case BuiltinFunction::NotBit: {
            // The value is evaluated before the index, and the index is checked only after both
            // have run.
            const BinaryNumber value = argument(0);
            const int32_t index = oneIndex(argument(1), context);
            const BitChange change = function == BuiltinFunction::SetBit     ? BitChange::Set
                                     : function == BuiltinFunction::ClearBit ? BitChange::Clear
                                                                             : BitChange::Invert;
            return changeBits(value, {index, index}, change);
        }
        case BuiltinFunction::SetBits:
        case BuiltinFunction::ClearBits:
        case BuiltinFunction::NotBits: {
            const BinaryNumber value = argument(0);
            // Held in a local so that argument 1 runs before argument 2; as two arguments of one
            // call, their order would be unspecified.
            const BinaryNumber first = argument(1);
            const IndexRange range = twoIndexes(first, argument(2), context);
            const BitChange change = function == BuiltinFunction::SetBits     ? BitChange::Set
                                     : function == BuiltinFunction::ClearBits ? BitChange::Clear
                                                                              : BitChange::Invert;
            return changeBits(value, range, change);
        }
        case BuiltinFunction::GetBit:
        case BuiltinFunction::GetBitAsInt: {
            const BinaryNumber value = argument(0);
            const int32_t index = oneIndex(argument(1), context);
            const bool bit = value.bitAt(static_cast<size_t>(index));
            // As two's complement a lone 1 bit is -1; as an int it is 1.
            return function == BuiltinFunction::GetBit ? BinaryNumber::fromBits(bit ? "1" : "0")
                                                       : BinaryNumber::truth(bit);
        }
        case BuiltinFunction::GetBits:
        case BuiltinFunction::GetBitsAsInt: {
            const BinaryNumber value = argument(0);
            const BinaryNumber first = argument(1);
            const IndexRange range = twoIndexes(first, argument(2), context);
            std::string bits = bitsOf(value, range);
            if (function == BuiltinFunction::GetBitsAsInt) {
                // A leading 0 makes the bits read as a nonnegative number: getBits turns 11 into
                // -1, while getBitsAsInt reads 011, that is 3.
                bits.insert(bits.begin(), '0');
            }
            return BinaryNumber::fromBits(std::move(bits));
        }

        case BuiltinFunction::LengthOf: {
            const MachineCodeStringRepl& text = stringArgument(
                *arguments[0],
                "function 'lengthOf' can only receive string replacement as argument!", context);
            // The number of character codes the string replacement holds.
            return BinaryNumber::fromUint64(text.codes().size());
        }
        case BuiltinFunction::GetChar: {
            // The index is evaluated first, but checked only after the string lookup, so a wrong
            // string argument is reported before a negative index.
            const int32_t index = argument(0).toInt32();
            const MachineCodeStringRepl& text = stringArgument(
                *arguments[1],
                "function 'getChar' can only receive string replacement as second argument!",
                context);
            if (index < 0) {
                context.fail("Index must be number greater or equal to 0!");
            }
            if (static_cast<size_t>(index) >= text.codes().size()) {
                context.fail("getChar index " + std::to_string(index) +
                             " is out of range (the string has " +
                             std::to_string(text.codes().size()) + " characters)!");
            }
            // Returns the stored code of that character as the result.
            return text.codes()[static_cast<size_t>(index)];
        }
        case BuiltinFunction::IsNumber:
            // Each predicate finds an integer replacement by name and turns one of its flags into
            // a truth value; hasUnknownValue is the negation of hasKnownValue.
            return BinaryNumber::truth(integerArgument(*arguments[0], context).isNumber());
        case BuiltinFunction::IsLabel:
            return BinaryNumber::truth(integerArgument(*arguments[0], context).isLabel());
        case BuiltinFunction::HasKnownValue:
            return BinaryNumber::truth(integerArgument(*arguments[0], context).isValueKnown());
        case BuiltinFunction::HasUnknownValue:
            return BinaryNumber::truth(!integerArgument(*arguments[0], context).isValueKnown());
    }
    // Reached by the two emit cases that break above, giving 0.
    return BinaryNumber();
}

}  // namespace

// Only results from otherBuiltin pass through chargeNumber; the two direct emits return 0 without
// being charged.
BinaryNumber callBuiltin(BuiltinFunction function, const FunctionCall& call,
                         ExecutionContext& context) {
    switch (function) {
        case BuiltinFunction::EmitNumber:
            emitNumber(call, context);
            return BinaryNumber();
        case BuiltinFunction::EmitNextWord:
            emitNextWord(call, context);
            return BinaryNumber();
        default: {
            BinaryNumber result = otherBuiltin(function, call, context);
            context.interpreter().chargeNumber(result, context);
            return result;
        }
    }
}

}  // namespace valtoris
