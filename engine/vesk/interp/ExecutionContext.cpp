#include "vesk/interp/ExecutionContext.h"

#include <algorithm>

#include "vesk/front/AstNode.h"
#include "vesk/interp/Interpreter.h"
#include "base/Exceptions.h"

namespace valtoris {

ExecutionContext::ExecutionContext(Interpreter& interpreter, bool calledFromInit)
    : m_interpreter(interpreter),
      m_stack(interpreter.localStack()),
      m_slots(&m_stack.slots),
      m_output(interpreter.outputBuffer()),
      m_localsStart(m_stack.top),
      m_outputStart(m_output.size()),
      m_calledFromInit(calledFromInit) {}

ExecutionContext::~ExecutionContext() {
    // Contexts end in the reverse order of their making, so this frame is the top one.
    m_stack.top = m_localsStart;
}

std::string ExecutionContext::takeOutput() {
    std::string code = m_output.substr(m_outputStart);
    m_output.resize(m_outputStart);
    return code;
}

void ExecutionContext::makeLocals(const VariableList* parameters, const VariableList& declared) {
    m_parameters = parameters;
    m_declared = &declared;
    const size_t count = (parameters ? parameters->size() : 0) + declared.size();
    // Nothing ran in this context yet, so its frame is empty and on top.
    const size_t end = m_localsStart + count;
    if (m_stack.slots.size() < end) {
        m_stack.slots.resize(std::max(end, 2 * m_stack.slots.size()));
    }
    for (size_t slot = m_localsStart; slot < end; ++slot) {
        m_stack.slots[slot] = BinaryNumber();
    }
    m_stack.top = end;
}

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
    throw AsmFatalError(veskRuntimeErrorText(m_line, message));
}

std::string veskRuntimeErrorText(int line, const std::string& message) {
    return "Fatal error in VESK-line " + std::to_string(line) + ": " + message + "\n";
}

}  // namespace valtoris
