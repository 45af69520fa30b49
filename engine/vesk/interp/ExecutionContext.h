#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"
#include "vesk/interp/Interpreter.h"

namespace valtoris {

class Variable;

// The state of one running body of VESK code: the globals block's initialisers, an init block,
// a function call or a machine-code block. A function call gets a fresh context, so locals and
// the return state never leak between calls, and recursion keeps one set of locals per call.
class ExecutionContext {
public:
    using VariableList = std::vector<std::unique_ptr<Variable>>;

    // `calledFromInit`: the code runs for the globals block or an init block, not for a program
    // line, so nothing that depends on the line may be used. Inline, as the destructor: every
    // call makes one.
    ExecutionContext(Interpreter& interpreter, bool calledFromInit);
    // Gives back the locals and leaves the machine code for the caller to take.
    ~ExecutionContext() {
        // Contexts end in the reverse order of their making, so this frame is the top one.
        m_stack.top = m_localsStart;
    }
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    Interpreter& interpreter() const { return m_interpreter; }
    bool calledFromInit() const { return m_calledFromInit; }

    // Machine code emitted so far by this body and the calls it made: '0', '1' and '#' for
    // word boundaries. The running bodies share one buffer, each owning the end part that
    // it wrote; a call's code simply stays where it was written, after its caller's.
    std::size_t outputSize() const { return m_output.size() - m_outputStart; }
    // Appends to this body's machine code (the caller checks the length limit).
    std::string& outputBuffer() { return m_output; }
    // This body's machine code, taken out of the buffer.
    std::string takeOutput();
    // A call's own machine code starts after what the evaluation of its arguments emitted
    // for the caller.
    void startOutput() { m_outputStart = m_output.size(); }

    // Gives the body its locals: the parameters (if any) first, then the declared variables,
    // in order, which start at 0. Slots are numbered the same way. The caller assigns every
    // parameter before the body runs, so they are not cleared first.
    void makeLocals(const VariableList* parameters, const VariableList& declared);
    // The slot of a local or parameter called `name`, or -1.
    int findLocal(const std::string& name) const;
    // The locals live on a stack that calls make grow: a reference is only good until the
    // next evaluation.
    BinaryNumber& local(int slot) { return (*m_slots)[m_localsStart + static_cast<size_t>(slot)]; }

    bool returned() const { return m_returned; }
    // Ends the body; without a value the return value stays 0.
    void setReturned() { m_returned = true; }
    void setReturned(BinaryNumber value);
    bool hasReturnValue() const { return m_hasReturnValue; }
    BinaryNumber& returnValue() { return m_returnValue; }

    // The definition line of the command (or declaration) being run, which runtime errors name.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

    // A runtime error of VESK code at line(): AsmFatalError, which ends the assembling.
    [[noreturn]] void fail(const std::string& message) const;

private:
    Interpreter& m_interpreter;
    LocalStack& m_stack;
    std::vector<BinaryNumber>* m_slots;
    std::string& m_output;
    const std::size_t m_localsStart;
    std::size_t m_outputStart;
    const VariableList* m_parameters = nullptr;
    const VariableList* m_declared = nullptr;
    BinaryNumber m_returnValue;
    int m_line = 0;
    bool m_calledFromInit;
    bool m_returned = false;
    bool m_hasReturnValue = false;
};

inline ExecutionContext::ExecutionContext(Interpreter& interpreter, bool calledFromInit)
    : m_interpreter(interpreter),
      m_stack(interpreter.localStack()),
      m_slots(&m_stack.slots),
      m_output(interpreter.outputBuffer()),
      m_localsStart(m_stack.top),
      m_outputStart(m_output.size()),
      m_calledFromInit(calledFromInit) {}

// The text of a runtime error of VESK code at a definition line, as AsmFatalError carries it.
std::string veskRuntimeErrorText(int line, const std::string& message);

}  // namespace valtoris
