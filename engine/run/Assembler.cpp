/*
 * Keeps at most one Assembler in a static pointer: instance creates it on its first call, current
 * returns it or null, and destroyInstance deletes it. The constructor opens the program file from
 * the stored path and records an error rather than throwing when that fails.
 */
#include "run/Assembler.h"

#include "definition/interp/Interpreter.h"
#include "run/DefinitionContext.h"
#include "run/Exceptions.h"

std::unique_ptr<Assembler> Assembler::s_instance;

Assembler& Assembler::instance(ConsoleSink* console) {
    if (console) {
        setConsole(console);
    }
    if (!s_instance) {
        s_instance.reset(new Assembler());
    }
    return *s_instance;
}

Assembler* Assembler::current() {
    return s_instance.get();
}

void Assembler::destroyInstance() {
    s_instance.reset();
}

Assembler::Assembler() {
    const std::string& path = state().programPathLocal;
    m_input.open(path, std::ios::binary);
    if (!m_input.is_open()) {
        append(0, "Error!  Cannot open mnemonic file:\n    \"" + state().programPathUtf8 + "\"\n");
    }
}

Assembler::~Assembler() {
    if (m_input.is_open()) {
        m_input.close();
    }
    if (m_output.is_open()) {
        m_output.close();
    }
}
