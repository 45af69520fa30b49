#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class Interpreter;
class Variable;

// The state of one running body of VESK code: the globals block's initialisers, an init block,
// a function call or a machine-code block. A function call gets a fresh context, so locals and
// the return state never leak between calls, and recursion keeps one set of locals per call.
class ExecutionContext {
public:
    using VariableList = std::vector<std::unique_ptr<Variable>>;

    // `calledFromInit`: the code runs for the globals block or an init block, not for a program
    // line, so nothing that depends on the line may be used.
    ExecutionContext(Interpreter& interpreter, bool calledFromInit)
        : m_interpreter(interpreter), m_calledFromInit(calledFromInit) {}
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    Interpreter& interpreter() const { return m_interpreter; }
    bool calledFromInit() const { return m_calledFromInit; }

    // Machine code emitted so far: '0', '1' and '#' for word boundaries.
    std::string& output() { return m_output; }
    const std::string& output() const { return m_output; }

    // Gives the body its locals, all 0: the parameters (if any) first, then the declared
    // variables, in order. Slots are numbered the same way.
    void makeLocals(const VariableList* parameters, const VariableList& declared);
    // The slot of a local or parameter called `name`, or -1.
    int findLocal(const std::string& name) const;
    BinaryNumber& local(int slot) { return m_locals[static_cast<size_t>(slot)]; }
    int localCount() const { return static_cast<int>(m_locals.size()); }

    bool returned() const { return m_returned; }
    // Ends the body; without a value the return value stays 0.
    void setReturned() { m_returned = true; }
    void setReturned(BinaryNumber value);
    bool hasReturnValue() const { return m_hasReturnValue; }
    const BinaryNumber& returnValue() const { return m_returnValue; }

    // The definition line of the command (or declaration) being run, which runtime errors name.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

    // A runtime error of VESK code at line(): AsmFatalError, which ends the assembling.
    [[noreturn]] void fail(const std::string& message) const;

private:
    Interpreter& m_interpreter;
    bool m_calledFromInit;
    std::string m_output;
    const VariableList* m_parameters = nullptr;
    const VariableList* m_declared = nullptr;
    std::vector<BinaryNumber> m_locals;
    bool m_returned = false;
    bool m_hasReturnValue = false;
    BinaryNumber m_returnValue;
    int m_line = 0;
};

// The text of a runtime error of VESK code at a definition line, as AsmFatalError carries it.
std::string veskRuntimeErrorText(int line, const std::string& message);

}  // namespace valtoris
