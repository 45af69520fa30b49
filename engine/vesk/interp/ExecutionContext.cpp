/*
 * Implements the non-inline parts of ExecutionContext: taking a body's machine code out of the
 * interpreter's shared buffer, laying out the body's locals on the shared stack, mapping local
 * names to slots, recording returns and throwing runtime errors. makeLocals must run before
 * findLocal or local() can give a slot.
 */
#include "vesk/interp/ExecutionContext.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "vesk/front/AstNode.h"
#include "vesk/interp/Interpreter.h"

namespace valtoris {

std::string ExecutionContext::takeOutput() {
    // Copies this body's end part of the buffer and then truncates it, leaving the caller's code
    // in place.
    std::string code = m_output.substr(m_outputStart);
    m_output.resize(m_outputStart);
    return code;
}

void ExecutionContext::makeLocals(const VariableList* parameters, const VariableList& declared) {
    m_parameters = parameters;
    m_declared = &declared;
    // Example: m_localsStart 5, two parameters and three declared variables give declared slots 7
    // to 9 and top 10.
    const size_t firstDeclared = m_localsStart + (parameters ? parameters->size() : 0);
    // Nothing ran in this context yet, so its frame is empty and on top.
    const size_t end = firstDeclared + declared.size();
    if (m_stack.slots.size() < end) {
        // Growing to at least double the size keeps repeated calls from resizing each time.
        m_stack.slots.resize(std::max(end, 2 * m_stack.slots.size()));
    }
    for (size_t slot = firstDeclared; slot < end; ++slot) {
        m_stack.slots[slot] = BinaryNumber();
    }
    m_stack.top = end;
}

// A linear scan where the first match wins, so a parameter hides a declared variable with the same
// name.
int ExecutionContext::findLocal(const std::string& name) const {
    int slot = 0;
    if (m_parameters) {
        for (const auto& parameter : *m_parameters) {
            if (parameter->name() == name) {
                return slot;
            }
            ++slot;
        }
    }
    if (m_declared) {
        for (const auto& variable : *m_declared) {
            if (variable->name() == name) {
                return slot;
            }
            ++slot;
        }
    }
    return -1;
}

void ExecutionContext::setReturned(BinaryNumber value) {
    m_returned = true;
    m_hasReturnValue = true;
    m_returnValue = std::move(value);
}

void ExecutionContext::fail(const std::string& message) const {
    throw AsmFatalError(veskRuntimeErrorText(m_line, message), m_line, message);
}

std::string veskRuntimeErrorText(int line, const std::string& message) {
    return "Fatal error in VESK-line " + std::to_string(line) + ": " + message + "\n";
}

}  // namespace valtoris
