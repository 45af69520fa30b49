/*
 * Drives the semantic check of a processor definition. check() rebuilds all per-run state, appends
 * every built-in name to the identifier table, and walks the tree through visitProgram. That walk
 * visits the blocks in a fixed order and ends with the cross-block settings and name-collision
 * checks. Errors leave through fail(), which throws, or report(), which logs and throws only at
 * the limit. checkElement turns an error thrown inside a list into a skipped element and restores
 * the walk state. Local declarations are gathered in m_locals, so they can be compared with later
 * globals and replacements after their scopes have closed.
 */
#include "vesk/check/DefinitionChecker.h"

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "vesk/DefinitionContext.h"
#include "vesk/check/BuiltInNames.h"
#include "vesk/check/FormatText.h"
#include "vesk/check/SemanticError.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/SettingsCommands.h"

namespace valtoris {

namespace {

// The keyword strings of the group `base`, which the prefix rules accept although they are
// legal label names. The keywords block is walked after the init block, so its text is read
// straight from the tree.
std::vector<std::string> baseKeywords(const Program& program) {
    std::vector<std::string> keywords;
    // A definition without a keywords block gives an empty list, so the prefix rules accept no
    // extra names.
    if (program.keywords() == nullptr) {
        return keywords;
    }
    for (const auto& replacement : program.keywords()->replacements()) {
        // Replacements that are not keyword groups fail the cast and are skipped. Several groups
        // named base would all add their keywords.
        const auto* group = dynamic_cast<const KeywordsGroup*>(replacement.get());
        if (group != nullptr && group->name() == "base") {
            for (const auto& keyword : group->keywords()) {
                keywords.push_back(keyword->format());
            }
        }
    }
    return keywords;
}

}  // namespace

// Precondition: the definition must already hold a tree, because the tree pointer is dereferenced
// here.
DefinitionChecker::DefinitionChecker(DefinitionContext& definition, Diagnostics& diagnostics)
    : DefinitionChecker(*definition.tree(), definition.settings(), diagnostics) {}

DefinitionChecker::DefinitionChecker(Program& tree, ProcessorSyntax& settings,
                                     Diagnostics& diagnostics)
    : m_tree(&tree), m_settings(settings), m_diagnostics(diagnostics) {}

DefinitionChecker::~DefinitionChecker() = default;

void DefinitionChecker::check() {
    // Reset first, so a repeated check() on the same record starts from defaults rather than from
    // the previous run's values.
    m_settings.reset();
    m_ids = std::make_unique<SemanticIdentificationTable>(m_diagnostics);
    m_replacements = std::make_unique<SemanticReplacementsTable>(m_diagnostics);
    m_settingsChecks = std::make_unique<SettingsLoadChecks>(m_settings, baseKeywords(*m_tree));
    // The lambda reads m_replacements at each call rather than now, so it also sees replacements
    // declared later in the walk.
    m_lengths = std::make_unique<SignReplacementLengths>(
        [this](const std::string& name) { return m_replacements->lookup(name); });
    m_context = BlockContext::None;
    m_function = nullptr;
    m_format = nullptr;
    m_locals.clear();
    m_globalVariables.clear();
    m_unresolved.clear();
    m_stringQuoteMode = 0;

    // Each built-in is bound to one of two shared placeholder nodes of the tree, one for variables
    // and one for functions. builtInOf later tells built-ins from user declarations by comparing
    // against these two addresses.
    for (const BuiltInInfo& builtIn : builtInRegistry()) {
        Declaration* node = builtIn.kind == BuiltInKind::Variable
                                ? static_cast<Declaration*>(&m_tree->builtInVariables())
                                : static_cast<Declaration*>(&m_tree->builtInFunctions());
        m_ids->append(builtIn.name, node);
    }
    m_ids->openScope(m_tree->line());

    m_tree->accept(*this);

    // This is reached only when the walk ends without an exception. Otherwise the tables live on
    // until the next check() replaces them.
    m_ids.reset();
    m_replacements.reset();
}

void DefinitionChecker::fail(int line, const std::string& message) const {
    throwSemanticError(m_diagnostics, line, message);
}

void DefinitionChecker::report(int line, const std::string& message) const {
    // Unlike fail, report logs here and returns. The tenth counted error throws with the same
    // text, which ends the walk however deep it is.
    std::string text = semanticErrorText(line, message);
    m_diagnostics.logSemanticError(text, line, message);
    if (m_diagnostics.semanticErrorCount() >= kSemanticErrorLimit) {
        throw SemanticException{std::move(text)};
    }
}

bool DefinitionChecker::checkElement(const std::function<void()>& check) {
    const BlockContext context = m_context;
    Function* function = m_function;
    FormatString* format = m_format;
    bool passed = true;
    try {
        check();
    } catch (const SemanticException&) {
        // At the limit the exception is passed on, so a full error count stops the whole check and
        // not just this element.
        if (m_diagnostics.semanticErrorCount() >= kSemanticErrorLimit) {
            throw;
        }
        passed = false;
    }
    // These are restored on both paths, because a failing inner visit can leave its own context,
    // function or format set, and the next element must start from the outer state.
    m_context = context;
    m_function = function;
    m_format = format;
    return passed;
}

void DefinitionChecker::inLocalScope(int line, const std::function<void()>& walk) {
    m_ids->openScope(line);
    try {
        walk();
    } catch (...) {
        m_ids->closeScope(line);
        throw;
    }
    m_ids->closeScope(line);
}

void DefinitionChecker::checkDeclarations(const InterfaceVariableSequence& variables) {
    for (const auto& variable : variables.variables()) {
        variable->accept(*this);
    }
}

void DefinitionChecker::checkCommands(const InterfaceCommandSequence& commands) {
    for (const auto& command : commands.commands()) {
        command->accept(*this);
    }
}

bool DefinitionChecker::inInitialisation() const {
    return m_context == BlockContext::Globals || inInitBlock();
}

bool DefinitionChecker::inInitBlock() const {
    return m_context == BlockContext::Init || m_context == BlockContext::FirstPassInit ||
           m_context == BlockContext::SecondPassInit;
}

const BuiltInInfo* DefinitionChecker::builtInOf(const std::string& name,
                                                const Declaration* declaration) const {
    // A declaration counts as built-in only if it is one of the two placeholder nodes. A name
    // declared by user code gets null here even when findBuiltIn would know it.
    if (declaration != &m_tree->builtInVariables() && declaration != &m_tree->builtInFunctions()) {
        return nullptr;
    }
    return findBuiltIn(name);
}

// The walk. A block the file does not have is skipped; the consistency of the settings is
// checked right after the init block, the names of all variables at the very end.
void DefinitionChecker::visitProgram(Program& node) {
    if (node.globals() != nullptr) {
        node.globals()->accept(*this);
    }
    if (node.init() != nullptr) {
        node.init()->accept(*this);
        // Without an init block this consistency check is skipped, and only the final settings
        // checks see the record.
        checkSettingsConsistency(node.init()->line());
    }
    if (node.firstPassInit() != nullptr) {
        node.firstPassInit()->accept(*this);
    }
    if (node.secondPassInit() != nullptr) {
        node.secondPassInit()->accept(*this);
    }
    if (node.functions() != nullptr) {
        node.functions()->accept(*this);
    }
    if (node.integers() != nullptr) {
        node.integers()->accept(*this);
    }
    if (node.indexes() != nullptr) {
        node.indexes()->accept(*this);
    }
    if (node.reals() != nullptr) {
        node.reals()->accept(*this);
    }
    if (node.strings() != nullptr) {
        node.strings()->accept(*this);
    }
    // Format strings may not use the program's string quotes; those are known from here on.
    m_stringQuoteMode = stringQuoteMode(node);
    if (node.replacements() != nullptr) {
        node.replacements()->accept(*this);
    }
    if (node.keywords() != nullptr) {
        // The keywords block is the only whole block wrapped here. An error it throws is absorbed
        // below the limit, so directives and instructions are still checked.
        checkElement([&] { node.keywords()->accept(*this); });
    }
    if (node.directives() != nullptr) {
        node.directives()->accept(*this);
    }
    if (node.instructions() != nullptr) {
        node.instructions()->accept(*this);
    }
    // These run after every block, so they see all declarations of the definition.
    finalSettingsChecks();
    finalNameChecks();
}

void DefinitionChecker::visitGlobalsBlock(GlobalsBlock& node) {
    m_context = BlockContext::Globals;
    for (const auto& variable : node.variables()) {
        variable->accept(*this);
        // A variable is recorded as a global only after its own check passed; a failure here
        // leaves check() because the globals are not wrapped in checkElement.
        m_globalVariables.push_back(variable.get());
    }
    m_context = BlockContext::None;
}

void DefinitionChecker::checkInitBlock(BlockContext context, AST& block,
                                       const InterfaceVariableSequence& variables,
                                       const InterfaceCommandSequence& commands) {
    m_context = context;
    // One local scope holds both the block's declarations and its commands, so names declared in
    // one init block are not visible in another.
    inLocalScope(block.line(), [&] {
        checkDeclarations(variables);
        checkCommands(commands);
    });
    m_context = BlockContext::None;
}

void DefinitionChecker::visitInitBlock(InitBlock& node) {
    checkInitBlock(BlockContext::Init, node, node, node);
}

void DefinitionChecker::visitFirstPassInitBlock(FirstPassInitBlock& node) {
    checkInitBlock(BlockContext::FirstPassInit, node, node, node);
}

void DefinitionChecker::visitSecondPassInitBlock(SecondPassInitBlock& node) {
    checkInitBlock(BlockContext::SecondPassInit, node, node, node);
}

void DefinitionChecker::visitFunctionsBlock(FunctionsBlock& node) {
    for (const auto& function : node.functions()) {
        // A failing function is skipped, but it stays declared because visitFunction inserts its
        // name before walking the body. Later calls to it are therefore not reported as unknown
        // names.
        checkElement([&] { function->accept(*this); });
    }
}

void DefinitionChecker::visitVariable(Variable& node) {
    // Only replacements known at this point are compared here; those declared later are compared
    // in finalNameChecks.
    if (m_replacements->lookup(node.name()) != nullptr) {
        fail(node.line(), "redeclaration of name!(used by replacement)");
    }
    // The initialiser is checked before the name is declared: it cannot use its own variable.
    if (node.initialiser() != nullptr) {
        node.initialiser()->accept(*this);
    }
    m_ids->insert(node.name(), &node, &m_locals);
}

void DefinitionChecker::visitFunction(Function& node) {
    const int line = node.line();
    if (m_replacements->lookup(node.name()) != nullptr) {
        fail(line, "redeclaration of name!(used by replacement)");
    }
    // The lookup also finds the built-ins appended in check(), so a function cannot take a
    // built-in name such as print.
    if (m_ids->lookup(node.name()) != nullptr) {
        fail(line, "function name already in usage!");
    }
    // Declared before its body, so that the body may call it.
    m_ids->insert(node.name(), &node);

    m_context = BlockContext::Function;
    m_function = &node;
    inLocalScope(line, [&] {
        for (const auto& parameter : node.parameters()) {
            parameter->accept(*this);
        }
        checkDeclarations(node);
        checkCommands(node);
        // Only the last command is tested. An int function with an empty body fails here.
        if (node.returnsValue() &&
            (node.commands().empty() || !node.commands().back()->alwaysLeaves())) {
            fail(line, "expected return command at the end of int function!");
        }
    });
    // This is reached only when the body passes; on failure, checkElement in visitFunctionsBlock
    // restores the outer function and context.
    m_function = nullptr;
    m_context = BlockContext::None;
}

// Locals vanish with their scope, so a global or function declared later, or a replacement
// (always declared after the functions), can only be compared with them here.
void DefinitionChecker::finalNameChecks() {
    for (const SemIdentificationTableRecord& local : m_locals) {
        const int line = local.node() ? local.node()->line() : 0;
        const Declaration* global = m_ids->lookup(local.name());
        // A local whose name resolves to a built-in placeholder is not a collision; only user
        // globals and functions count.
        if (global != nullptr && builtInOf(local.name(), global) == nullptr) {
            // report is used rather than fail, so every collision is logged until the limit is
            // reached.
            report(line,
                   "name collision, variable name is the same as some global (variable or "
                   "function) name!");
        }
        if (m_replacements->lookup(local.name()) != nullptr) {
            report(line, "name collision, variable name is the same as replacement name!");
        }
    }
    for (const Variable* global : m_globalVariables) {
        if (m_replacements->lookup(global->name()) != nullptr) {
            report(global->line(),
                   "name collision, variable name is the same as replacement name!");
        }
    }
}

}  // namespace valtoris
