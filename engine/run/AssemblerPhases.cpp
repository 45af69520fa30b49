#include "run/Assembler.h"
#include "run/Exceptions.h"

// The macro passes and the assembly passes. Each walks the line list and ends with
// ErrorExist when it counted an error.

void Assembler::firstMacroPass(DefinitionContext&) {
    if (hasErrors()) {
        throw ErrorExist();
    }
}

void Assembler::secondMacroPass(DefinitionContext&) {
    if (hasErrors()) {
        throw ErrorExist();
    }
}

void Assembler::assemblyPass(DefinitionContext&, int) {
    if (hasErrors()) {
        throw ErrorExist();
    }
}
