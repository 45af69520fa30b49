#include "vesk/interp/ExecutionContext.h"

#include "vesk/front/AstNode.h"
#include "base/Exceptions.h"

namespace valtoris {

void ExecutionContext::makeLocals(const VariableList* parameters, const VariableList& declared) {
    m_parameters = parameters;
    m_declared = &declared;
    const size_t count = (parameters ? parameters->size() : 0) + declared.size();
    m_locals.assign(count, BinaryNumber());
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
