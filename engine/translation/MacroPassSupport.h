#pragma once

#include <string>
#include <string_view>

#include "translation/ProgramLine.h"

namespace valtoris {

// What the two macro passes read alike from a line.

// Whether the operation part of an instruction field (after its leading blank) starts with the
// macro-begin or macro-end mark. Only the prefix is compared; an empty mark matches nothing.
inline bool startsWithMacroMark(std::string_view instructionField, const std::string& mark) {
    return !mark.empty() && instructionField.size() > mark.size() &&
           instructionField.compare(1, mark.size(), mark) == 0;
}

inline bool hasInstructionText(const ProgramLine& line) {
    return !line.instructionField().empty() && line.instructionField() != " ";
}

inline bool hasLabelField(const ProgramLine& line) {
    return !line.labelField().empty();
}

}  // namespace valtoris
