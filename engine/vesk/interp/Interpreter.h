#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/BinaryNumber.h"
#include "base/RunLimits.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

class AssemblingServices;
class Diagnostics;
class ExecutionContext;
class Function;
class FunctionCall;
class InterfaceCommandSequence;
class InterfaceVariableSequence;
class Program;
class Replacement;
class ProcessorSyntax;
class Variable;
class VeskBlock;
struct BuiltInValues;

// The locals of the active calls, one frame after the other. Slots above `top` are free: they
// are only reset when a frame takes them, and the vector only grows.
struct LocalStack {
    std::vector<BinaryNumber> slots;
    std::size_t top = 0;
};

// Runs the VESK code of a loaded definition for one assembling: the globals block's
// initialisers, the init blocks, and the machine-code blocks of the templates for each program
// line. The tree's nodes evaluate and execute themselves; this object holds what they share:
// the definition's globals, functions and settings, the built-in values, the assembling's
// services, and the limits on recursion.
class Interpreter {
public:
    // Function calls nested deeper than this end with kTooDeepMessage.
    static constexpr int kMaxCallDepth = 1000;
    // The stack that running VESK code may take, measured from the entry point; deep
    // expressions make frames of very different sizes, so the call depth alone cannot bound it.
    static constexpr std::uintptr_t kStackBudget = 4u << 20;
    static constexpr const char* kTooDeepMessage =
        "Function calls are nested too deeply (at most 1000 nested calls and 4 MB of stack): "
        "endless recursion?";

    // Between two looks at the cancel request and the line's allowance.
    static constexpr std::uint64_t kStepsBetweenLooks = 4096;

    // `services` may be null while no line is translated (only globals and init blocks run).
    // What the definition's code prints and counts goes to `diagnostics`; `limits` bound the
    // work of the code.
    Interpreter(Program& program, ProcessorSyntax& settings, BuiltInValues& builtIns,
                Diagnostics& diagnostics, AssemblingServices* services = nullptr,
                const RunLimits& limits = {});
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    void setServices(AssemblingServices* services) { m_services = services; }

    // The start of an assembling: asmLC 0, defaultBase 10, errorCounter 0 and made the error
    // counter of the diagnostics; globals set from their initialisers; the next settings
    // command resets the settings record. Call it before runInit.
    void startAssembling();
    // Every global back to 0, then each initialiser in order (an initialiser sees the globals
    // before it with their new values).
    void initialiseGlobals();

    // The init blocks: declarations and commands, as code that runs for no program line.
    // Absent optional blocks do nothing.
    void runInit();
    void runFirstPassInit();
    void runSecondPassInit();

    // Runs a machine-code block for the current line and returns what it emitted.
    std::string runVeskBlock(VeskBlock& block);

    // A fresh allowance of steps for the next program line. Throws AssemblingCancelled when
    // the front end asked to stop.
    void startLine();
    // Counts `steps` of the running code; beyond the line's allowance it is a runtime error
    // of `context`'s line. Inline: every command takes a step.
    void takeSteps(std::uint64_t steps, const ExecutionContext& context) {
        if (steps < m_stepsBeforeLook) {
            m_stepsBeforeLook -= steps;
            return;
        }
        lookAtBudget(steps, context);
    }
    // Charges the making of `value`: nothing for a number of a machine word; for a longer one
    // a step per 64 bits, and a runtime error beyond the size limit.
    void chargeNumber(const BinaryNumber& value, const ExecutionContext& context) {
        if (__builtin_expect(value.length() > 64, 0)) {
            chargeWideNumber(value.length(), context);
        }
    }
    void chargeWideNumber(std::size_t bits, const ExecutionContext& context);
    const RunLimits& limits() const { return m_limits; }

    // For the nodes.
    Program& program() const { return m_program; }
    ProcessorSyntax& settings() const { return m_settings; }
    BuiltInValues& builtIns() const { return m_builtIns; }
    AssemblingServices* services() const { return m_services; }
    // The pieces of the line being translated, as the services give them (null without a
    // line). Asked once per run of VESK code: they do not change while it runs, and blocks
    // read replacements many times.
    const PieceList* currentPieces();
    Diagnostics& diagnostics() const { return m_diagnostics; }
    Function* findFunction(const std::string& name) const;
    Variable* findGlobal(const std::string& name) const;
    // Whether the definition declares a replacement (of any kind) called `name`.
    bool isReplacementName(const std::string& name) const;

    // Calls a user function with the arguments of `call`, evaluated in `caller`; the callee's
    // output is appended to the caller's. Returns the return value (0 when none was given).
    BinaryNumber callFunction(Function& function, const FunctionCall& call,
                              ExecutionContext& caller);

    // ProcessorSyntax commands reset the record once per assembling, before the first one writes.
    bool takeSettingsReset();

    // Shared by the running bodies (see ExecutionContext): the locals of every active call,
    // and the machine code they emitted. Kept between runs so that their memory is reused.
    LocalStack& localStack() { return m_localStack; }
    std::string& outputBuffer() { return m_output; }

private:
    class EntryGuard;
    class CallGuard;

    // Declares a body's variables in `context` (their initialisers run in order) and runs its
    // commands until one returns.
    void runBody(ExecutionContext& context, const InterfaceVariableSequence& variables,
                 const InterfaceCommandSequence& commands);
    template <class Block>
    void runInitBlock(Block* block);
    void lookAtBudget(std::uint64_t steps, const ExecutionContext& context);

    Program& m_program;
    ProcessorSyntax& m_settings;
    BuiltInValues& m_builtIns;
    Diagnostics& m_diagnostics;
    AssemblingServices* m_services;
    std::unordered_map<std::string, Function*> m_functions;
    std::unordered_map<std::string, Variable*> m_globals;
    std::unordered_map<std::string, const Replacement*> m_replacements;
    LocalStack m_localStack;
    std::string m_output;
    const PieceList* m_pieces = nullptr;
    bool m_piecesAsked = false;
    bool m_settingsResetPending = true;
    int m_callDepth = 0;
    int m_entryDepth = 0;
    std::uintptr_t m_stackBase = 0;
    RunLimits m_limits;
    // The line's allowance: the steps until the next look, and the rest after that.
    std::uint64_t m_stepsBeforeLook = 0;
    std::uint64_t m_stepsInReserve = 0;
};

// Runs the commands of a body in order, stopping when one of them returns.
void executeCommands(const InterfaceCommandSequence& commands, ExecutionContext& context);

}  // namespace valtoris
