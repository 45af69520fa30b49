#pragma once

#include "base/BinaryNumber.h"

namespace valtoris {

// The record of built-in variables and constants: the values behind the built-in names that
// VESK code reads and writes. It lives with the loaded definition; an assembling resets
// asmLC, defaultBase and errorCounter at its start.
struct BuiltInValues {
    BinaryNumber asmLC;
    BinaryNumber defaultBase = BinaryNumber::fromInt(10);
    BinaryNumber errorCounter;
    BinaryNumber passNumber;
    BinaryNumber currentLineNumber;
    BinaryNumber currentMacroLineNumber;
    BinaryNumber insideMacro;
    BinaryNumber currentLineHasLabel;
    BinaryNumber currentLabelValue;
};

}  // namespace valtoris
