/*
 * The interpreter builds name tables for functions, globals and replacements, and runs the globals
 * initialisers, init blocks, VESK blocks and user function calls, each in its own
 * ExecutionContext. All of those contexts share the interpreter's locals stack and output buffer.
 * It enforces a step budget with cancellation checks, a call depth and native stack budget, a
 * number width limit and a machine-code length limit. EntryGuard marks the outermost entry and
 * clears state a failed run left behind, while CallGuard counts one call level. startAssembling
 * resets built-ins and globals, and startLine renews the step budget.
 */
#include "vesk/interp/Interpreter.h"

#include <algorithm>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/AssemblingServices.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/BuiltIns.h"
#include "vesk/interp/ExecutionContext.h"
#include "vesk/interp/NodeRuntime.h"

namespace valtoris {

namespace {

std::uintptr_t stackPosition() {
    // The address of a volatile local approximates the current native stack position.
    volatile char marker = 0;
    return reinterpret_cast<std::uintptr_t>(&marker);
}

std::uintptr_t distance(std::uintptr_t a, std::uintptr_t b) {
    // This is an absolute difference, so it works whichever way the stack grows.
    return a > b ? a - b : b - a;
}

const std::string& replacementName(const Replacement& replacement) {
    static const std::string none;
    // A sign replacement has several names, which the constructor registers itself, so it gets the
    // empty string here.
    switch (replacement.replacementKind()) {
        case ReplacementKind::Integer:
            return static_cast<const Integer&>(replacement).name();
        case ReplacementKind::Index:
            return static_cast<const IndexReplacement&>(replacement).name();
        case ReplacementKind::Real:
            return static_cast<const RealNumber&>(replacement).name();
        case ReplacementKind::String:
            return static_cast<const StringReplacement&>(replacement).name();
        case ReplacementKind::KeywordsGroup:
            return static_cast<const KeywordsGroup&>(replacement).name();
        case ReplacementKind::Sign:
            break;
    }
    return none;
}

}  // namespace

// Marks the outermost entry into VESK code, where the stack budget is measured from.
class Interpreter::EntryGuard {
public:
    explicit EntryGuard(Interpreter& interpreter) : m_interpreter(interpreter) {
        // Only the outermost entry records the stack base and resets the call depth, locals stack,
        // output buffer and pieces cache; nested entries leave them alone.
        if (m_interpreter.m_entryDepth++ == 0) {
            m_interpreter.m_stackBase = stackPosition();
            m_interpreter.m_callDepth = 0;
            // What a run that ended with an error left behind.
            m_interpreter.m_localStack.top = 0;
            m_interpreter.m_output.clear();
            m_interpreter.m_piecesAsked = false;
        }
    }
    ~EntryGuard() { --m_interpreter.m_entryDepth; }
    EntryGuard(const EntryGuard&) = delete;
    EntryGuard& operator=(const EntryGuard&) = delete;

private:
    Interpreter& m_interpreter;
};

// One level of user function calls; refuses a level beyond the limits.
class Interpreter::CallGuard {
public:
    CallGuard(Interpreter& interpreter, const ExecutionContext& caller)
        : m_interpreter(interpreter) {
        // The stack distance is checked only inside an entry, where m_stackBase is set. The error
        // is raised before the increment, and a throwing constructor skips the destructor, so the
        // depth stays balanced.
        if (m_interpreter.m_callDepth >= kMaxCallDepth ||
            (m_interpreter.m_entryDepth > 0 &&
             distance(stackPosition(), m_interpreter.m_stackBase) > kStackBudget)) {
            caller.fail(kTooDeepMessage);
        }
        ++m_interpreter.m_callDepth;
    }
    ~CallGuard() { --m_interpreter.m_callDepth; }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    Interpreter& m_interpreter;
};

Interpreter::Interpreter(Program& program, ProcessorSyntax& settings, BuiltInValues& builtIns,
                         Diagnostics& diagnostics, AssemblingServices* services,
                         const RunLimits& limits)
    : m_program(program),
      m_settings(settings),
      m_builtIns(builtIns),
      m_diagnostics(diagnostics),
      m_services(services),
      m_limits(limits) {
    // Gives the interpreter a first step budget and checks cancellation before anything runs.
    startLine();
    if (const FunctionsBlock* functions = program.functions()) {
        for (const auto& function : functions->functions()) {
            // emplace keeps the first entry when two names are the same.
            m_functions.emplace(function->name(), function.get());
        }
    }
    if (const GlobalsBlock* globals = program.globals()) {
        for (const auto& variable : globals->variables()) {
            m_globals.emplace(variable->name(), variable.get());
        }
    }
    const AbstractReplacementsBlock* blocks[] = {program.integers(),     program.indexes(),
                                                 program.reals(),        program.strings(),
                                                 program.replacements(), program.keywords()};
    for (const AbstractReplacementsBlock* block : blocks) {
        if (!block) {
            continue;
        }
        for (const auto& replacement : block->replacements()) {
            if (replacement->replacementKind() == ReplacementKind::Sign) {
                for (const std::string& name :
                     static_cast<const SignReplacement&>(*replacement).names()) {
                    m_replacements.emplace(name, replacement.get());
                }
            } else {
                m_replacements.emplace(replacementName(*replacement), replacement.get());
            }
        }
    }
}

void Interpreter::startAssembling() {
    // The diagnostics count errors into the built-in errorCounter. The settings reset is only
    // marked here; the first settings command performs it.
    m_diagnostics.setErrorCounter(&m_builtIns.errorCounter);
    m_builtIns.asmLC = BinaryNumber();
    m_builtIns.defaultBase = BinaryNumber::fromInt(10);
    m_builtIns.errorCounter = BinaryNumber();
    m_settingsResetPending = true;
    initialiseGlobals();
}

void Interpreter::startLine() {
    if (m_limits.cancel && m_limits.cancel->load(std::memory_order_relaxed)) {
        throw AssemblingCancelled();
    }
    // The budget is split into steps before the next look and a reserve; lookAtBudget splits what
    // is left the same way.
    m_stepsBeforeLook = std::min(m_limits.stepsPerLine, kStepsBetweenLooks);
    m_stepsInReserve = m_limits.stepsPerLine - m_stepsBeforeLook;
}

void Interpreter::lookAtBudget(std::uint64_t steps, const ExecutionContext& context) {
    if (m_limits.cancel && m_limits.cancel->load(std::memory_order_relaxed)) {
        throw AssemblingCancelled();
    }
    const std::uint64_t left = m_stepsBeforeLook + m_stepsInReserve;
    // Example: 10 steps left and 4 taken leaves a rest of 6, split again; taking 11 fails.
    if (steps > left) {
        context.fail("VESK code ran more than " + std::to_string(m_limits.stepsPerLine) +
                     " steps for one program line or block: endless loop?");
    }
    const std::uint64_t rest = left - steps;
    m_stepsBeforeLook = std::min(rest, kStepsBetweenLooks);
    m_stepsInReserve = rest - m_stepsBeforeLook;
}

void Interpreter::chargeWideNumber(std::size_t bits, const ExecutionContext& context) {
    // The width is checked before charging; a 640-bit number then costs 10 steps.
    if (bits > m_limits.maxNumberBits) {
        context.fail("A number would be longer than " + std::to_string(m_limits.maxNumberBits) +
                     " bits!");
    }
    takeSteps(bits / 64, context);
}

void Interpreter::initialiseGlobals() {
    const GlobalsBlock* globals = m_program.globals();
    if (!globals) {
        return;
    }
    startLine();
    for (const auto& variable : globals->variables()) {
        // Clearing every global first means an initialiser that reads a later global sees a
        // default value, not what the last assembly left there.
        variable->setValue(BinaryNumber());
    }
    EntryGuard entry(*this);
    // `true`: initialisers run outside any program line.
    ExecutionContext context(*this, true);
    for (const auto& variable : globals->variables()) {
        if (Expression* initialiser = variable->initialiser()) {
            context.setLine(variable->line());
            variable->setValue(initialiser->evaluate(context));
        }
    }
}

void Interpreter::runInit() {
    runInitBlock(m_program.init());
}

void Interpreter::runFirstPassInit() {
    runInitBlock(m_program.firstPassInit());
}

void Interpreter::runSecondPassInit() {
    runInitBlock(m_program.secondPassInit());
}

template <class Block>
void Interpreter::runInitBlock(Block* block) {
    if (!block) {
        return;
    }
    // Each init block gets a fresh step budget.
    startLine();
    EntryGuard entry(*this);
    ExecutionContext context(*this, true);
    runBody(context, *block, *block);
}

// Returns the block's machine code. It does not call startLine, so it uses the budget of the
// current line.
std::string Interpreter::runVeskBlock(VeskBlock& block) {
    EntryGuard entry(*this);
    ExecutionContext context(*this, false);
    runBody(context, block, block);
    return context.takeOutput();
}

void Interpreter::runBody(ExecutionContext& context, const InterfaceVariableSequence& variables,
                          const InterfaceCommandSequence& commands) {
    context.makeLocals(nullptr, variables.variables());
    int slot = 0;
    // Initialisers run in declaration order, so a later one can read an earlier variable, and
    // variables without one keep the cleared value.
    for (const auto& variable : variables.variables()) {
        if (Expression* initialiser = variable->initialiser()) {
            context.setLine(variable->line());
            // Evaluating before calling local() matters because evaluation can grow the stack.
            BinaryNumber value = initialiser->evaluate(context);
            context.local(slot) = std::move(value);
        }
        ++slot;
    }
    executeCommands(commands, context);
}

Function* Interpreter::findFunction(const std::string& name) const {
    const auto found = m_functions.find(name);
    return found == m_functions.end() ? nullptr : found->second;
}

Variable* Interpreter::findGlobal(const std::string& name) const {
    const auto found = m_globals.find(name);
    return found == m_globals.end() ? nullptr : found->second;
}

const PieceList* Interpreter::currentPieces() {
    // The answer is cached until the next outermost entry clears m_piecesAsked.
    if (!m_piecesAsked) {
        m_pieces = m_services ? m_services->currentPieces() : nullptr;
        m_piecesAsked = true;
    }
    return m_pieces;
}

bool Interpreter::isReplacementName(const std::string& name) const {
    return m_replacements.count(name) != 0;
}

BinaryNumber Interpreter::callFunction(Function& function, const FunctionCall& call,
                                       ExecutionContext& caller) {
    const auto& arguments = call.arguments();
    const auto& parameters = function.parameters();
    if (arguments.size() != parameters.size()) {
        caller.fail("invalid number of arguments!");
    }
    // The arguments are evaluated in the caller, straight into the callee's parameters.
    ExecutionContext callee(*this, caller.calledFromInit());
    callee.makeLocals(&parameters, function.variables());
    int slot = 0;
    for (const auto& argument : arguments) {
        BinaryNumber value = operandValue(*argument, caller);
        callee.local(slot++) = std::move(value);
    }
    // Code emitted while evaluating the arguments stays with the caller; the callee's own code
    // starts here.
    callee.startOutput();

    // The depth check comes after the arguments are evaluated and fails at the caller's line.
    CallGuard level(*this, caller);
    // Calls and loop rounds are what can repeat code without end (a recursion that fans out
    // stays within the depth limit); between two of them, the code runs a bounded way.
    takeSteps(1, caller);
    // `slot` continues after the parameters, where the declared variables begin.
    for (const auto& variable : function.variables()) {
        if (Expression* initialiser = variable->initialiser()) {
            callee.setLine(variable->line());
            BinaryNumber value = initialiser->evaluate(callee);
            callee.local(slot) = std::move(value);
        }
        ++slot;
    }
    executeCommands(function, callee);
    // The callee's code already follows the caller's; together they must stay in the limit.
    if (caller.outputSize() > kMaxMachineCodeLength) {
        caller.fail(kMachineCodeTooLongMessage);
    }
    // Without a return value this is the context's default value.
    return std::move(callee.returnValue());
}

bool Interpreter::takeSettingsReset() {
    // A one-shot flag: true only on the first call after startAssembling.
    const bool pending = m_settingsResetPending;
    m_settingsResetPending = false;
    return pending;
}

void executeCommands(const InterfaceCommandSequence& commands, ExecutionContext& context) {
    for (const auto& command : commands.commands()) {
        command->execute(context);
        // Stops at the first command that returned; the flag stays set, so enclosing lists and
        // loops stop too.
        if (context.returned()) {
            return;
        }
    }
}

}  // namespace valtoris
