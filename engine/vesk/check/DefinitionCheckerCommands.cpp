// The rules of VESK commands and expressions: where built-ins may be used, what a call and an
// assignment may name, and what each name in an expression resolves to.
#include "base/Exceptions.h"
#include "vesk/check/BuiltInNames.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/SettingsCommands.h"

namespace valtoris {

namespace {

bool isEmitFunction(const std::string& name) {
    return name == "emitNumber" || name == "emitBits" || name == "emitNextWord";
}

// setBits, getBitsAsInt, ... take three arguments; setBit, getBitAsInt, ... take two.
bool isBitFunction(const std::string& name) {
    // This matches by substring, so any name containing Bit qualifies. Here that is only the bit
    // functions, because emitBits is a void function and never reaches the expression rules that
    // call this.
    return name.find("Bit") != std::string::npos;
}

}  // namespace

void DefinitionChecker::visitOperatorExpression(Expression& node) {
    for (std::size_t i = 0; i < node.operandCount(); ++i) {
        // A null operand is skipped rather than visited.
        if (Expression* operand = node.operand(i)) {
            operand->accept(*this);
        }
    }
}

void DefinitionChecker::visitAtom(Atom& node) {
    switch (node.kind()) {
        case Atom::Kind::Constant:
            return;
        case Atom::Kind::Name:
            resolveName(node);
            return;
        case Atom::Kind::IndexedReplacement:
            resolveIndexedReplacement(node);
            return;
        case Atom::Kind::Call:
            checkCallInExpression(node);
            return;
    }
}

// A replacement used by VESK code is the one the format string on the left calls by that
// name; a name that is nothing else is taken for such a call, misspelled or not.
Replacement* DefinitionChecker::calledReplacement(int line, const std::string& name) {
    // Outside machine code, or with no format being walked, nothing counts as a call, so every
    // unknown name fails here.
    Replacement* called = m_context == BlockContext::MachineCode && m_format != nullptr
                              ? m_format->findCalledReplacement(name)
                              : nullptr;
    if (called == nullptr) {
        std::string message = "replacement call '" + name +
                              "' hasn't been declared in the format string on the left side!";
        // The misspelling hint is added only when no replacement of that name exists at all. A
        // declared replacement that the format merely does not call gets the plain message.
        if (m_replacements->lookup(name) == nullptr) {
            message += " (or misspelled variable/function name)";
        }
        fail(line, message);
    }
    return called;
}

// The value of a sign replacement in VESK code is its machine code read as a number, so its
// length must be declared as one plain number.
void DefinitionChecker::checkReplacementInVeskBlock(int line, const std::string& name,
                                                    Replacement& replacement, int translation) {
    if (replacement.replacementKind() != ReplacementKind::Sign) {
        return;
    }
    const auto& lengths = static_cast<SignReplacement&>(replacement).lengths();
    // translation indexes the list of declared lengths. A negative index, such as the -1 that
    // resolveIndexedReplacement passes for an oversized index, or an out-of-range one fails just
    // as having no lengths does.
    if (lengths.empty() || translation < 0 ||
        static_cast<std::size_t>(translation) >= lengths.size()) {
        fail(line, "it is forbidden to use Replacement '" + name +
                       "' in VESK-block, if it doesn't have defined length of the machine code!");
    }
    const MachineCodeLengthList& length = lengths[translation];
    // The chosen length must be exactly one entry that is a number with no word boundary before
    // it. A length made of two parts, or one marked with '#', is refused.
    if (length.size() != 1 || length.front()->hasWordBoundaryBefore() ||
        !length.front()->hasNumber()) {
        fail(line, "Replacement '" + name +
                       "' should have exactly one length of the machine code defined (without "
                       "'#'), to be used" +
                       " in VESK-block!");
    }
}

void DefinitionChecker::resolveName(Atom& atom) {
    const std::string& name = atom.name();
    Declaration* declaration = m_ids->lookup(name);
    if (declaration != nullptr) {
        // A user variable is taken first. Anything else found in the table must be a built-in
        // variable, so a user function or a built-in function named without a call fails.
        if (auto* variable = dynamic_cast<Variable*>(declaration)) {
            atom.resolveTo(Atom::Resolution::Variable, variable);
            return;
        }
        const BuiltInInfo* builtIn = builtInOf(name, declaration);
        if (builtIn == nullptr || builtIn->kind != BuiltInKind::Variable) {
            fail(atom.line(), "function is trying to be used as an variable!");
        }
        // For example, passNumber is line dependent and fails in globals and the init blocks,
        // while asmLC is accepted there.
        if (builtIn->lineDependent && inInitialisation()) {
            fail(atom.line(),
                 "Usage of var/const " + name + " is forbidden in globals/init blocks");
        }
        atom.resolveTo(Atom::Resolution::BuiltInVariable, declaration);
        return;
    }
    // A name not in the table is taken as a replacement call. A sign replacement is read with
    // translation 0, its first declared length.
    Replacement* replacement = calledReplacement(atom.line(), name);
    checkReplacementInVeskBlock(atom.line(), name, *replacement, 0);
    atom.resolveToReplacement(replacement);
}

void DefinitionChecker::resolveIndexedReplacement(Atom& atom) {
    Replacement* replacement = calledReplacement(atom.line(), atom.name());
    const ReplacementName* reference = atom.indexedReplacement();
    // Without a reference the first translation is used. An index above INT32_MAX becomes -1
    // rather than being narrowed, so it fails the range check instead of wrapping.
    const long long index =
        reference ? SignReplacementLengths::bitNumber(reference->translationIndex()) : 0;
    checkReplacementInVeskBlock(atom.line(), atom.name(), *replacement,
                                index > INT32_MAX ? -1 : static_cast<int>(index));
    atom.resolveToReplacement(replacement);
}

void DefinitionChecker::checkArguments(const FunctionCall& call) {
    for (const auto& argument : call.arguments()) {
        if (argument != nullptr) {
            argument->accept(*this);
        }
    }
}

void DefinitionChecker::checkCallInExpression(Atom& atom) {
    FunctionCall* call = atom.call();
    if (call == nullptr) {
        return;
    }
    const int line = atom.line();
    // The order of the tests decides the message: unknown name first, then user variable, then
    // user function, then built-in.
    Declaration* declaration = m_ids->lookup(call->name());
    if (declaration == nullptr) {
        fail(line, "invalid function name(perhaps name conflict occured)!");
    }
    if (dynamic_cast<Variable*>(declaration) != nullptr) {
        fail(line, "variable is trying to be used as an function!");
    }
    if (auto* function = dynamic_cast<Function*>(declaration)) {
        if (!function->returnsValue()) {
            fail(line, "only int functions allowed in expressions!");
        }
        // The argument count must equal the parameter count exactly, and the arguments are visited
        // only after this passes.
        if (call->arguments().size() != function->parameters().size()) {
            fail(line, "invalid number of arguments!");
        }
        checkArguments(*call);
        atom.resolveTo(Atom::Resolution::Function, function);
        return;
    }
    const BuiltInInfo* builtIn = builtInOf(call->name(), declaration);
    // Only declarations that are neither a Variable nor a Function reach this point. One that is
    // not a built-in placeholder is refused.
    if (builtIn == nullptr) {
        fail(line, "invalid function name(perhaps name conflict occured)!");
    }
    if (builtIn->kind == BuiltInKind::Variable) {
        fail(line, "variable is trying to be used as an function!");
    }
    if (builtIn->kind != BuiltInKind::IntFunction) {
        fail(line, "only int functions allowed in expressions!");
    }
    checkBuiltInInExpression(atom, *builtIn);
    atom.resolveTo(Atom::Resolution::BuiltInFunction, declaration);
}

// Whether the argument is the plain name of a replacement of the kind the format on the left
// calls; such an argument is resolved here.
bool DefinitionChecker::replacementArgument(Expression* argument, ReplacementKind kind) {
    // Only a bare name that is not in the identifier table qualifies. lengthOf(x+1) and
    // lengthOf(asmLC) both give false, the latter because asmLC is a built-in.
    auto* atom = dynamic_cast<Atom*>(argument);
    if (atom == nullptr || atom->kind() != Atom::Kind::Name ||
        m_ids->lookup(atom->name()) != nullptr) {
        return false;
    }
    const Replacement* declared = m_replacements->lookup(atom->name());
    // The replacement kind must also match. calledReplacement can still fail if the format on the
    // left does not call this name.
    if (declared == nullptr || declared->replacementKind() != kind) {
        return false;
    }
    atom->resolveToReplacement(calledReplacement(atom->line(), atom->name()));
    return true;
}

void DefinitionChecker::checkBuiltInInExpression(Atom& atom, const BuiltInInfo& builtIn) {
    const FunctionCall& call = *atom.call();
    const std::string name = builtIn.name;
    const int line = atom.line();
    const auto& arguments = call.arguments();
    const std::size_t count = arguments.size();

    if (name == "findPrecedingLabels") {
        // findPrecedingLabels is refused in globals and in every init block, and this is tested
        // before the argument count.
        if (inInitialisation()) {
            fail(line, "findPrecedingLabels cannot be used in initialization blocks");
        }
        if (count != 0) {
            fail(line, "invalid number of arguments!");
        }
    } else if (name == "lengthOf") {
        if (count != 1) {
            fail(line, "function 'lengthOf' expects 1 argument!");
        }
        // The argument is resolved inside replacementArgument and is not visited as an expression,
        // where resolveName would handle it differently.
        if (!replacementArgument(arguments[0].get(), ReplacementKind::String)) {
            fail(line, "function 'lengthOf' can only receive string replacement as argument!");
        }
    } else if (name == "getChar") {
        if (count != 2) {
            fail(line, "function 'getChar' expects 2 arguments!");
        }
        auto* index = dynamic_cast<Atom*>(arguments[0].get());
        bool indexAccepted = false;
        // The index must be a non-negative constant or the bare name of a user or built-in
        // variable. getChar(0, s) and getChar(i, s) pass; getChar(-1, s) and getChar(i+1, s) fail.
        if (index != nullptr && index->kind() == Atom::Kind::Constant) {
            indexAccepted = !index->constant().isNegative();
        } else if (index != nullptr && index->kind() == Atom::Kind::Name) {
            Declaration* declaration = m_ids->lookup(index->name());
            const BuiltInInfo* variable = builtInOf(index->name(), declaration);
            indexAccepted = dynamic_cast<Variable*>(declaration) != nullptr ||
                            (variable != nullptr && variable->kind == BuiltInKind::Variable);
        }
        if (!indexAccepted) {
            fail(line,
                 "function 'getChar' can only receive non negative int or variable as first "
                 "argument!");
        }
        // The index is visited only after it was accepted, so it is non-null here, and visiting
        // resolves a name index.
        index->accept(*this);
        if (!replacementArgument(arguments[1].get(), ReplacementKind::String)) {
            fail(line,
                 "function 'getChar' can only receive string replacement as second argument!");
        }
    } else if (name == "isNumber" || name == "isLabel" || name == "hasKnownValue" ||
               name == "hasUnknownValue") {
        if (count != 1) {
            // The two pairs of names give different messages for the same count error.
            fail(line, name == "isNumber" || name == "isLabel" ? "function expects 1 argument!"
                                                               : "invalid number of arguments!");
        }
        if (!replacementArgument(arguments[0].get(), ReplacementKind::Integer)) {
            fail(line, "function can only receive integer replacement as argument!");
        }
    } else if (isBitFunction(name)) {
        // The arity comes from the registry: 3 for the plural Bits forms and 2 for the others, and
        // the message follows it.
        if (static_cast<int>(count) != builtIn.arity) {
            fail(line, builtIn.arity == 3 ? "function expects 3 arguments!"
                                          : "function expects 2 arguments!");
        }
        checkArguments(call);
    } else {
        if (static_cast<int>(count) != builtIn.arity) {
            fail(line, "invalid number of arguments!");
        }
        checkArguments(call);
    }
}

void DefinitionChecker::visitIfCommand(IfCommand& node) {
    // A missing part fails before anything inside the command is checked.
    if (node.condition() == nullptr) {
        fail(node.line(), "condition is not set!");
    }
    if (node.thenCommand() == nullptr) {
        fail(node.line(), "VESK command is not set!");
    }
    node.condition()->accept(*this);
    node.thenCommand()->accept(*this);
    if (node.elseCommand() != nullptr) {
        node.elseCommand()->accept(*this);
    }
}

void DefinitionChecker::visitWhileCommand(WhileCommand& node) {
    if (node.condition() == nullptr) {
        fail(node.line(), "condition is not set!");
    }
    if (node.body() == nullptr) {
        fail(node.line(), "VESK command is not set!");
    }
    node.condition()->accept(*this);
    node.body()->accept(*this);
}

void DefinitionChecker::visitReturnCommand(ReturnCommand& node) {
    // Outside an int function, including init blocks and machine code, a return must be bare.
    // Inside one it must carry a value.
    const bool intFunction =
        m_context == BlockContext::Function && m_function != nullptr && m_function->returnsValue();
    if (intFunction && node.expression() == nullptr) {
        fail(node.line(), "int functions must have return value!");
    }
    if (!intFunction && node.expression() != nullptr) {
        fail(node.line(), "only int functions can have return value!");
    }
    if (node.expression() != nullptr) {
        node.expression()->accept(*this);
    }
}

// A call standing as a command: only functions that return nothing.
void DefinitionChecker::visitFunctionCall(FunctionCall& node) {
    const int line = node.line();
    Declaration* declaration = m_ids->lookup(node.name());
    // A user function is tried first; otherwise the name must be a built-in of the void kind.
    if (auto* function = dynamic_cast<Function*>(declaration)) {
        if (function->returnsValue()) {
            fail(line, "only void functions allowed in VESK commands!");
        }
        if (node.arguments().size() != function->parameters().size()) {
            fail(line, "invalid number of arguments!");
        }
        checkArguments(node);
        return;
    }
    const BuiltInInfo* builtIn = builtInOf(node.name(), declaration);
    // An int built-in gets the more specific message before the general refusal below.
    if (builtIn != nullptr && builtIn->kind == BuiltInKind::IntFunction) {
        fail(line, "only void functions allowed in VESK commands!");
    }
    if (builtIn == nullptr || builtIn->kind != BuiltInKind::VoidFunction) {
        fail(line, "invalid function name(perhaps name conflict occured)!");
    }
    // This uses inInitBlock, not inInitialisation, so the globals context is not covered by these
    // two rules.
    if (isEmitFunction(node.name()) && inInitBlock()) {
        fail(line, "Emit functions not allowed in initialization blocks!");
    }
    if (node.name() == "updatePrecedingLabels" && inInitBlock()) {
        fail(line, "Not allowed to call updatePrecedingLabels in initialization blocks!");
    }
    // builtIn is non-null here, because the test above fails on null.
    if (static_cast<int>(node.arguments().size()) != builtIn->arity) {
        fail(line, "invalid number of arguments!");
    }
    checkArguments(node);
}

void DefinitionChecker::visitPrintingFunction(PrintingFunction& node) {
    const int line = node.line();
    const std::string& name = node.name();
    Declaration* declaration = m_ids->lookup(name);
    if (declaration == nullptr) {
        fail(line, "invalid function name!");
    }
    const BuiltInInfo* builtIn = builtInOf(name, declaration);
    if (builtIn == nullptr) {
        fail(line, "only built in functions can be functions for printing!");
    }
    if (builtIn->kind != BuiltInKind::PrintingFunction) {
        fail(line, "invalid function name!");
    }

    // The count is taken from whichever kind of arguments the call carries.
    const std::size_t count = node.hasStringArguments() ? node.stringArguments().size()
                                                        : node.expressionArguments().size();
    const bool mayBeEmpty = name == "error" || name == "exit";
    // Exactly one argument is allowed, or none for error and exit. print() and warning() fail;
    // exit() passes.
    if (count != 1 && !(count == 0 && mayBeEmpty)) {
        fail(line, "invalid number of arguments!");
    }
    // Expression arguments are allowed only for print. The count != 0 test lets an empty error()
    // or exit() through.
    if (node.hasExpressionArguments() && name != "print" && count != 0) {
        fail(line, "built-in printing functions cannot have int arguments (except for 'print')!");
    }
    if (node.hasStringArguments()) {
        for (const std::string& text : node.stringArguments()) {
            // String arguments may not hold the escape combinations the messages name, since only
            // format strings allow them.
            if (containsPair(text, '_')) {
                fail(line, "combination '\\_' is only allowed in format string!");
            }
            if (containsPair(text, '`')) {
                fail(line, "combination '\\`' is only allowed in format string!");
            }
        }
    } else {
        for (const auto& argument : node.expressionArguments()) {
            argument->accept(*this);
        }
    }
}

void DefinitionChecker::visitAssignment(Assignment& node) {
    const int line = node.line();
    const std::string& target = node.target();
    Declaration* declaration = m_ids->lookup(target);
    // A user variable can always be assigned. Any other target must be a writable built-in
    // variable: asmLC and defaultBase pass, while passNumber fails as read-only.
    if (dynamic_cast<Variable*>(declaration) == nullptr) {
        const BuiltInInfo* builtIn = builtInOf(target, declaration);
        if (builtIn == nullptr) {
            fail(line, "cannot assign value to anything other than variable!");
        }
        if (builtIn->kind != BuiltInKind::Variable || !builtIn->writable) {
            fail(line, "cannot assign value to read-only constant!");
        }
        // currentLabelValue is writable but line dependent. Assigning it in globals or an init
        // block leaves check() as a FatalError, not as a counted semantic error.
        if (target == "currentLabelValue" && inInitialisation()) {
            throw FatalError{false, true,
                             "Variable " + target + " cannot be used in initialization blocks!"};
        }
    }
    // The target is checked before the value, so when both are wrong the target's error is the one
    // reported.
    if (node.expression() != nullptr) {
        node.expression()->accept(*this);
    }
}

void DefinitionChecker::visitVeskCommandsBlock(VeskCommandsBlock& node) {
    checkCommands(node);
}

}  // namespace valtoris
