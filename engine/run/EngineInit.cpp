/*
 * Prepares the Assembler for one assembling from a loaded definition. It fails fatally when the
 * definition has no tree, builds the built-in values, reads the string quote mode, creates an
 * Interpreter over the tree, settings and built-ins, and then runs the init block after the
 * counters are reset.
 */
#include "definition/check/FormatText.h"
#include "definition/front/Ast.h"
#include "definition/interp/Interpreter.h"
#include "run/Assembler.h"
#include "run/DefinitionContext.h"

void Assembler::initialiseEngine(DefinitionContext& definition) {
    if (!definition.tree()) {
        printAndFail(
            "Fatal error: The mandatory VESK init block and/or instruction block do not exist.");
    }
    BuiltInValues& builtIns = definition.makeBuiltIns();
    m_stringQuoteMode = ::stringQuoteMode(*definition.tree());
    m_interpreter = std::make_unique<Interpreter>(*definition.tree(), definition.settings(),
                                                  builtIns, nullptr);
    // Resets asmLC, defaultBase and errorCounter and makes errorCounter the error counter.
    m_interpreter->startAssembling();
    m_interpreter->runInit();
}
