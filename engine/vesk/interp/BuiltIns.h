#pragma once

#include <cstddef>
#include <string>

#include "base/BinaryNumber.h"

namespace valtoris {

class ExecutionContext;
class FunctionCall;
struct BuiltInValues;

// The built-in variables of VESK, in the order of the built-in name table.
enum class BuiltinVariable {
    AsmLC,
    DefaultBase,
    CurrentLineNumber,
    CurrentMacroLineNumber,
    ErrorCounter,
    PassNumber,
    InsideMacro,
    CurrentLineHasLabel,
    CurrentLabelValue,
};

// The built-in functions that calls can name (printing and settings commands are commands of
// their own).
enum class BuiltinFunction {
    EmitNumber,
    EmitBits,
    EmitNextWord,
    UpdatePrecedingLabels,
    FindPrecedingLabels,
    SetBit,
    SetBits,
    ClearBit,
    ClearBits,
    NotBit,
    NotBits,
    GetBit,
    GetBits,
    GetBitAsInt,
    GetBitsAsInt,
    LengthOf,
    GetChar,
    IsNumber,
    IsLabel,
    HasKnownValue,
    HasUnknownValue,
};

// False when `name` is not a built-in of that kind.
bool findBuiltinVariable(const std::string& name, BuiltinVariable& variable);
bool findBuiltinFunction(const std::string& name, BuiltinFunction& function);
const char* builtinVariableName(BuiltinVariable variable);
const char* builtinFunctionName(BuiltinFunction function);

BinaryNumber& builtinValue(BuiltInValues& values, BuiltinVariable variable);
// Variables whose value belongs to the program line being translated.
bool isLineDependent(BuiltinVariable variable);
// Functions that produce nothing, so they cannot stand in an expression.
bool isVoidBuiltin(BuiltinFunction function);

// Runs a built-in function for `call`; the result is 0 for the void ones.
BinaryNumber callBuiltin(BuiltinFunction function, const FunctionCall& call,
                         ExecutionContext& context);

// The largest bit index, and the largest width, that the bit functions and the emit functions
// accept: a value or an output of this size is far beyond any machine word, and a bigger one
// would only exhaust memory.
constexpr int kMaxBitIndex = (1 << 24) - 1;
constexpr int kMaxEmitWidth = 1 << 24;
// What one block may emit in all, calls included: a loop of emits would otherwise grow one
// line's machine code until memory runs out.
constexpr std::size_t kMaxMachineCodeLength = std::size_t(1) << 24;
constexpr const char* kMachineCodeTooLongMessage =
    "Machine code of one line must not be longer than 16777216 bits!";

// Appends emitted bits to the context's output, failing beyond kMaxMachineCodeLength.
void appendMachineCode(ExecutionContext& context, const std::string& code);

}  // namespace valtoris
