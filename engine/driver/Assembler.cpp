/*
 * Builds an Assembler over its diagnostics and program stream; its destructor lives where
 * Interpreter is a complete type.
 */
#include "driver/Assembler.h"

#include "vesk/interp/Interpreter.h"

namespace valtoris {

Assembler::Assembler(Diagnostics& diagnostics, std::unique_ptr<std::istream> input)
    : Assembly(diagnostics), m_input(std::move(input)) {}

Assembler::~Assembler() = default;

}  // namespace valtoris
