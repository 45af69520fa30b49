/*
 * Prepares the interpreter for one assembling: it stops when the definition has no tree, then
 * builds the built-in values, reads the string quote mode from the tree, creates the interpreter
 * over them and runs the init block.
 */
#include "base/Diagnostics.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"
#include "vesk/check/FormatText.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/Interpreter.h"

namespace valtoris {

void Assembler::initialiseEngine(DefinitionContext& definition) {
    if (!definition.tree()) {
        m_diagnostics.printAndFail(
            "Fatal error: The mandatory VESK init block and/or instruction block do not exist.");
    }
    BuiltInValues& builtIns = definition.makeBuiltIns();
    m_stringQuoteMode = valtoris::stringQuoteMode(*definition.tree());
    m_interpreter = std::make_unique<Interpreter>(*definition.tree(), definition.settings(),
                                                  builtIns, m_diagnostics, nullptr, m_limits);
    // Resets asmLC, defaultBase and errorCounter and makes errorCounter the error counter.
    m_interpreter->startAssembling();
    // Runs after startAssembling, so the init block starts from the reset counters.
    m_interpreter->runInit();
}

}  // namespace valtoris
