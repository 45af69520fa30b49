// Execution of VESK commands: assignments, control flow, calls, printing and settings.

#include <optional>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/AssemblingServices.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/BuiltIns.h"
#include "vesk/interp/ExecutionContext.h"
#include "vesk/interp/Interpreter.h"
#include "vesk/interp/NodeRuntime.h"
#include "vesk/interp/SettingsCommands.h"

namespace valtoris {

namespace {

BinaryNumber combine(Assignment::Kind kind, const BinaryNumber& old, BinaryNumber value) {
    switch (kind) {
        case Assignment::Kind::Add:
            return old + value;
        case Assignment::Kind::Subtract:
            return old - value;
        case Assignment::Kind::Assign:
            break;
    }
    return value;
}

// Resolves the target once and caches it in the node's runtime binding, trying locals, then
// globals, then built-in variables, so a local hides a global of the same name. On failure fail()
// throws and the binding stays unbound.
void bindTarget(Assignment& assignment, ExecutionContext& context) {
    RuntimeBinding& binding = assignment.runtimeBinding();
    const std::string& name = assignment.target();
    BuiltinVariable variable;
    // Local slots count the parameters first, then the declared variables, as findLocal numbers
    // them.
    if (const int slot = context.findLocal(name); slot >= 0) {
        binding.index = slot;
        binding.kind = kBoundLocal;
    } else if (Variable* global = context.interpreter().findGlobal(name)) {
        binding.target = global;
        binding.kind = kBoundGlobal;
    } else if (findBuiltinVariable(name, variable)) {
        // The built-in variable is kept as its enum value in binding.index; Assignment::execute
        // casts it back.
        binding.index = static_cast<int>(variable);
        binding.kind = kBoundBuiltinVariable;
    } else {
        context.fail("cannot assign value to anything other than variable!");
    }
}

// Only asmLC, defaultBase and currentLabelValue can be written; every other built-in variable
// fails as read-only. Each check runs on the combined result before it is stored, and fail()
// throws, so a refused value leaves the old one in place.
void assignBuiltin(BuiltinVariable variable, Assignment::Kind kind, BinaryNumber value,
                   ExecutionContext& context) {
    BuiltInValues& values = context.interpreter().builtIns();
    switch (variable) {
        case BuiltinVariable::AsmLC: {
            BinaryNumber result = combine(kind, values.asmLC, std::move(value));
            // Example: asmLC is 4 and `asmLC -= 6` gives -2, which is refused while asmLC stays 4.
            if (result.isNegative()) {
                context.fail("Negative value assigned to asmLC!");
            }
            values.asmLC = std::move(result);
            return;
        }
        case BuiltinVariable::DefaultBase: {
            BinaryNumber result = combine(kind, values.defaultBase, std::move(value));
            // Example: defaultBase 10 with `+= 6` gives 16, which is accepted; `+= 1` gives 11,
            // which fails.
            const int32_t base = result.toInt32();
            if (base != 0 && base != 2 && base != 10 && base != 16) {
                context.fail("Illegal value for defaultBase (allowed: 0, 2, 10, 16)!");
            }
            values.defaultBase = std::move(result);
            return;
        }
        case BuiltinVariable::CurrentLabelValue: {
            // Globals and init blocks run outside any program line, so there is no current label
            // to change.
            if (context.calledFromInit()) {
                context.fail(
                    "Variable currentLabelValue is used in function which is called "
                    "from globals/initialization blocks");
            }
            // A zero currentLineHasLabel means the current line has no label.
            if (values.currentLineHasLabel.isZero()) {
                context.fail("Trying to update value of non-existent label.");
            }
            values.currentLabelValue = combine(kind, values.currentLabelValue, std::move(value));
            // The new value is stored either way; the assembler is told only when services are
            // present.
            if (AssemblingServices* services = context.interpreter().services()) {
                services->updateCurrentLabel(values.currentLabelValue);
            }
            return;
        }
        default:
            context.fail(std::string("Trying to change read-only built in variable ") +
                         builtinVariableName(variable) + "!");
    }
}

// User functions are looked up before built-in functions, so a user function named like a built-in
// is the one called. The third branch only picks a clearer message when the name belongs to a
// variable.
void bindCallee(FunctionCall& call, ExecutionContext& context) {
    RuntimeBinding& binding = call.runtimeBinding();
    const Interpreter& interpreter = context.interpreter();
    BuiltinFunction builtin;
    BuiltinVariable variable;
    if (Function* function = interpreter.findFunction(call.name())) {
        binding.target = function;
        binding.kind = kBoundFunction;
    } else if (findBuiltinFunction(call.name(), builtin)) {
        binding.index = static_cast<int>(builtin);
        binding.kind = kBoundBuiltinFunction;
    } else if (context.findLocal(call.name()) >= 0 || interpreter.findGlobal(call.name()) ||
               findBuiltinVariable(call.name(), variable)) {
        context.fail("variable is trying to be used as an function!");
    } else {
        context.fail("invalid function name(perhaps name conflict occured)!");
    }
}

// Examples: ";" and "\;" pass, while "ab" and the empty string do not.
bool isOneCharacter(const std::string& raw) {
    return raw.size() == 1 || (raw.size() == 2 && raw[0] == '\\');
}

// A Printing value is cached as an int in the command's binding.index.
enum class Printing { Print, Warning, Error, Exit };

Printing printingKind(PrintingFunction& command) {
    RuntimeBinding& binding = command.runtimeBinding();
    if (binding.kind == kUnbound) {
        const std::string& name = command.name();
        // Any command name other than warning, error or exit is treated as a plain print.
        binding.index = static_cast<int>(name == "warning" ? Printing::Warning
                                         : name == "error" ? Printing::Error
                                         : name == "exit"  ? Printing::Exit
                                                           : Printing::Print);
        binding.kind = kBoundCommand;
    }
    return static_cast<Printing>(binding.index);
}

// error and warning with a string: a located message for the current program line.
void lineMessage(const char* prefix, const std::vector<std::string>& texts,
                 ExecutionContext& context) {
    const BuiltInValues& values = context.interpreter().builtIns();
    const std::string line = values.currentLineNumber.toDecimal();
    const std::string macroLine = values.currentMacroLineNumber.toDecimal();
    // Each string becomes its own diagnostic, all located at the same program and macro lines.
    for (const std::string& text : texts) {
        context.interpreter().diagnostics().definitionMessage(prefix, line, macroLine, text);
    }
}

}  // namespace

// `inExpression` is true when the call's value is used, and then a call that returns nothing is
// refused. The callee is bound on first use and reused on later runs.
BinaryNumber runOtherCall(FunctionCall& call, ExecutionContext& context, bool inExpression) {
    RuntimeBinding& binding = call.runtimeBinding();
    if (binding.kind == kUnbound) {
        bindCallee(call, context);
    }
    if (binding.kind == kBoundFunction) {
        Function& function = *static_cast<Function*>(binding.target);
        if (inExpression && !function.returnsValue()) {
            context.fail("void function called from expression!");
        }
        return context.interpreter().callFunction(function, call, context);
    }
    // Any binding other than kBoundFunction is a built-in function here, since bindCallee either
    // binds one of the two or throws.
    const auto builtin = static_cast<BuiltinFunction>(binding.index);
    if (inExpression && isVoidBuiltin(builtin)) {
        context.fail("void function called from expression!");
    }
    return callBuiltin(builtin, call, context);
}

void Assignment::execute(ExecutionContext& context) {
    context.setLine(line());
    // The value is computed before the slot reference is taken, because evaluation can make calls
    // that grow the locals stack and invalidate references. A missing expression gives a default
    // BinaryNumber.
    BinaryNumber value = expression() ? operandValue(*expression(), context) : BinaryNumber();
    RuntimeBinding& binding = runtimeBinding();
    if (binding.kind == kUnbound) {
        bindTarget(*this, context);
    }
    switch (binding.kind) {
        case kBoundLocal: {
            BinaryNumber& slot = context.local(binding.index);
            slot = combine(kind(), slot, std::move(value));
            context.interpreter().chargeNumber(slot, context);
            return;
        }
        case kBoundGlobal: {
            auto& global = *static_cast<Variable*>(binding.target);
            global.setValue(combine(kind(), global.value(), std::move(value)));
            context.interpreter().chargeNumber(global.value(), context);
            return;
        }
        default:
            assignBuiltin(static_cast<BuiltinVariable>(binding.index), kind(), std::move(value),
                          context);
    }
}

void FunctionCall::execute(ExecutionContext& context) {
    context.setLine(line());
    // `false`: a call that stands as a command may return nothing.
    runCall(*this, context, false);
}

void IfCommand::execute(ExecutionContext& context) {
    context.setLine(line());
    // A missing condition counts as false and takes the else branch.
    if (condition() && !condition()->evaluate(context).isZero()) {
        if (thenCommand()) {
            thenCommand()->execute(context);
        }
    } else if (elseCommand()) {
        elseCommand()->execute(context);
    }
}

void WhileCommand::execute(ExecutionContext& context) {
    for (;;) {
        // The body's commands move the line on; a failing condition names the while.
        context.setLine(line());
        // One step per round, so a loop that never ends runs out of the line's step budget.
        context.interpreter().takeSteps(1, context);
        if (!condition() || condition()->evaluate(context).isZero()) {
            return;
        }
        if (body()) {
            body()->execute(context);
        }
        // A return inside the body ends the loop and leaves the returned flag set for the
        // enclosing command lists.
        if (context.returned()) {
            return;
        }
    }
}

void ReturnCommand::execute(ExecutionContext& context) {
    context.setLine(line());
    if (expression()) {
        context.setReturned(expression()->evaluate(context));
    } else {
        // Without an expression the body ends with no return value, so hasReturnValue stays false.
        context.setReturned();
    }
}

void VeskCommandsBlock::execute(ExecutionContext& context) {
    executeCommands(*this, context);
}

void PrintingFunction::execute(ExecutionContext& context) {
    context.setLine(line());
    switch (printingKind(*this)) {
        case Printing::Print:
            // Strings are unescaped before output, while expressions print in decimal.
            if (hasStringArguments()) {
                for (const std::string& text : stringArguments()) {
                    context.interpreter().diagnostics().append(0, Diagnostics::unescape(text));
                }
            } else {
                for (const auto& argument : expressionArguments()) {
                    const BinaryNumber value = argument->evaluate(context);
                    // Decimal digits of a wide number take time by the square of its length.
                    const std::uint64_t words = value.length() / 64;
                    context.interpreter().takeSteps(words * words / 16, context);
                    context.interpreter().diagnostics().append(0, value.toDecimal());
                }
            }
            return;
        case Printing::Warning:
            lineMessage("Warning for line ", stringArguments(), context);
            return;
        case Printing::Error:
            if (stringArguments().empty()) {
                // The counting form: the line's translation ends here.
                context.interpreter().diagnostics().countError();
                // ErrorOccurred is thrown after the error counter goes up.
                throw ErrorOccurred();
            }
            lineMessage("Error in line ", stringArguments(), context);
            return;
        case Printing::Exit:
            // The texts are written out first, then AsmFatalError ends the assembling.
            for (const std::string& text : stringArguments()) {
                context.interpreter().diagnostics().append(0, Diagnostics::unescape(text));
            }
            throw AsmFatalError();
    }
}

void SettingsCommandCall::execute(ExecutionContext& context) {
    context.setLine(line());
    RuntimeBinding& binding = runtimeBinding();
    if (binding.kind == kUnbound) {
        // The command is looked up once; an unknown name fails and leaves the binding unbound.
        const std::optional<SettingsCommand> command = findSettingsCommand(name());
        if (!command) {
            context.fail("is not original settings function!");
        }
        binding.index = static_cast<int>(*command);
        binding.kind = kBoundCommand;
    }
    const auto command = static_cast<SettingsCommand>(binding.index);
    // A call without arguments uses this shared empty list, so the code below sees no strings.
    static const ConstantArguments kNoArguments;
    const ConstantArguments& given = arguments() ? *arguments() : kNoArguments;

    Interpreter& interpreter = context.interpreter();
    // takeSettingsReset is true only once after startAssembling, so the first settings command of
    // an assembly resets the settings before it applies its own change.
    if (interpreter.takeSettingsReset()) {
        interpreter.settings().reset();
    }
    // The load-time checks have been made; only a sign that is not one character (or a
    // backslash and one character, as the checker accepts it) is refused here.
    if (!given.strings().empty() && !isOneCharacter(given.strings().front())) {
        if (command == SettingsCommand::CommentSign) {
            context.fail("expected only one char as a comment sign!");
        }
        if (command == SettingsCommand::MacroParameterPrefix) {
            context.fail("expected only one char as a macro parameter prefix!");
        }
    }
    applySettingsCommand(interpreter.settings(), command, given, line());
}

}  // namespace valtoris
