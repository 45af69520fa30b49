// Replacement declarations, sign replacements, keyword groups and the format strings of
// directives and instructions.
//
// Resolution order of replacement references. The integers, indexes, reals and strings blocks
// are declared first, in file order. In the replacements block every name of every sign
// replacement is declared before any format is checked, so a format may call a sign replacement
// written further down. A call then resolves by its exact name to whatever the replacements
// table holds at that moment; a name it does not hold is "inline replacement not declared!"
// (keyword groups are declared only in the keywords block that follows, so a sign replacement
// cannot call one). Calls between sign replacements are then ordered callees first: a sign
// replacement is resolved once every sign replacement it calls is resolved. Those that can
// never be resolved (they call themselves, directly or through others, or call one that does)
// are refused with "cannot determine replacement references!", because matching or measuring
// them would never end. The keywords block does the same for groups that call groups. The
// lengths of sign replacements are measured in that callees-first order, so measuring one only
// looks one call deep into lengths already known.
#include <algorithm>
#include <deque>
#include <map>

#include "base/ProcessorSyntax.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/check/FormatText.h"
#include "vesk/front/Ast.h"

namespace valtoris {

namespace {

bool isPredefinedGroup(const std::string& name) {
    for (const char* predefined :
         {"instructions", "directives", "registers", "macro", "base", "other"}) {
        if (name == predefined) {
            return true;
        }
    }
    return false;
}

bool isNumberKind(ReplacementKind kind) {
    return kind == ReplacementKind::Integer || kind == ReplacementKind::Index ||
           kind == ReplacementKind::Real;
}

int formatLine(const FormatStringInterface& format) {
    return format.formatLine() != 0 ? format.formatLine() : format.line();
}

// The format strings of a sign replacement or a keyword group, whose calls make the edges
// between them.
std::vector<const FormatString*> formatsOf(const Replacement& entry) {
    std::vector<const FormatString*> formats;
    if (const auto* sign = dynamic_cast<const SignReplacement*>(&entry)) {
        for (const auto& format : sign->formats()) {
            formats.push_back(format.get());
        }
    } else if (const auto* group = dynamic_cast<const KeywordsGroup*>(&entry)) {
        for (const auto& keyword : group->keywords()) {
            formats.push_back(keyword.get());
        }
    }
    return formats;
}

}  // namespace

void DefinitionChecker::declareReplacementName(const std::string& name, Replacement& node) {
    if (m_ids->lookup(name) != nullptr) {
        fail(node.line(), "redeclaration of name!(used by variable or funcition)");
    }
    m_replacements->insert(name, &node);
}

void DefinitionChecker::visitIntegersBlock(IntegersBlock& node) {
    for (const auto& entry : node.replacements()) {
        checkElement([&] { entry->accept(*this); });
    }
}

void DefinitionChecker::visitIndexesBlock(IndexesBlock& node) {
    for (const auto& entry : node.replacements()) {
        checkElement([&] { entry->accept(*this); });
    }
}

void DefinitionChecker::visitRealsBlock(RealsBlock& node) {
    for (const auto& entry : node.replacements()) {
        checkElement([&] { entry->accept(*this); });
    }
}

void DefinitionChecker::visitStringsBlock(StringsBlock& node) {
    for (const auto& entry : node.replacements()) {
        checkElement([&] { entry->accept(*this); });
    }
}

void DefinitionChecker::visitInteger(Integer& node) {
    if (node.width().toInt32() <= 0) {
        fail(node.line(), "width cannot be less or equal to 0!");
    }
    declareReplacementName(node.name(), node);
}

void DefinitionChecker::visitIndexReplacement(IndexReplacement& node) {
    if (node.width().toInt32() <= 0) {
        fail(node.line(), "width cannot be less or equal to 0!");
    }
    declareReplacementName(node.name(), node);
}

void DefinitionChecker::visitRealNumber(RealNumber& node) {
    declareReplacementName(node.name(), node);
}

void DefinitionChecker::visitStringReplacement(StringReplacement& node) {
    declareReplacementName(node.name(), node);
}

// The entries among `entries` that can never be resolved: resolving proceeds callees first,
// and whatever is left when no entry can be added any more lies on a circle of calls or
// calls into one.
std::set<const Replacement*> DefinitionChecker::unresolvedCalls(
    const std::vector<Replacement*>& entries) const {
    std::set<const Replacement*> pending(entries.begin(), entries.end());
    std::map<const Replacement*, std::vector<const Replacement*>> callers;
    std::map<const Replacement*, int> unresolvedCallees;
    for (const Replacement* entry : entries) {
        std::set<const Replacement*> callees;
        for (const FormatString* format : formatsOf(*entry)) {
            for (const FormatElement& element : scanFormat(format->format())) {
                if (element.kind != FormatElement::Kind::Call) {
                    continue;
                }
                const Replacement* callee = m_replacements->lookup(element.name);
                if (pending.count(callee) != 0) {
                    callees.insert(callee);
                }
            }
        }
        unresolvedCallees[entry] = static_cast<int>(callees.size());
        for (const Replacement* callee : callees) {
            callers[callee].push_back(entry);
        }
    }

    std::deque<const Replacement*> ready;
    for (const Replacement* entry : entries) {
        if (unresolvedCallees[entry] == 0) {
            ready.push_back(entry);
        }
    }
    while (!ready.empty()) {
        const Replacement* resolved = ready.front();
        ready.pop_front();
        pending.erase(resolved);
        if (const auto* sign = dynamic_cast<const SignReplacement*>(resolved)) {
            // Beyond the machine codes a format has there is nothing to measure.
            std::size_t codes = 0;
            for (const auto& format : sign->formats()) {
                codes = std::max(codes, format->machineCodes().size());
            }
            for (int t = 0; t < sign->translationCount() && static_cast<std::size_t>(t) < codes;
                 ++t) {
                m_lengths->length(*sign, t);
            }
        }
        for (const Replacement* caller : callers[resolved]) {
            if (--unresolvedCallees[caller] == 0) {
                ready.push_back(caller);
            }
        }
    }
    return pending;
}

void DefinitionChecker::declareSignReplacement(SignReplacement& node) {
    for (const std::string& name : node.names()) {
        declareReplacementName(name, node);
    }
    for (const std::string& mode : node.translationNames()) {
        if (m_ids->lookup(mode) != nullptr) {
            fail(node.line(),
                 "translation mode name is already used by another variable/function!");
        }
        if (m_replacements->lookup(mode) != nullptr) {
            fail(node.line(), "translation mode name is already used by another replacement!");
        }
    }
}

void DefinitionChecker::visitReplacementsBlock(ReplacementsBlock& node) {
    std::vector<Replacement*> declared;
    for (const auto& entry : node.replacements()) {
        auto* sign = dynamic_cast<SignReplacement*>(entry.get());
        if (sign != nullptr && checkElement([&] { declareSignReplacement(*sign); })) {
            declared.push_back(sign);
        }
    }
    const std::set<const Replacement*> unresolved = unresolvedCalls(declared);
    m_unresolved.insert(unresolved.begin(), unresolved.end());
    for (Replacement* entry : declared) {
        checkElement([&] { entry->accept(*this); });
    }
}

void DefinitionChecker::visitSignReplacement(SignReplacement& node) {
    const int line = node.line();
    for (const auto& format : node.formats()) {
        if (static_cast<int>(format->machineCodes().size()) != node.translationCount()) {
            fail(formatLine(*format), "formats don't have expected number of translations!");
        }
    }
    if (!node.lengths().empty() &&
        static_cast<int>(node.lengths().size()) != node.translationCount()) {
        fail(line,
             "number of machine code lengths (duljine strojnog koda) and number of "
             "translations(broj nacina izvodenja) are not the same!");
    }
    const auto& formats = node.formats();
    for (std::size_t i = 0; i + 1 < formats.size(); ++i) {
        if (formats[i]->format().empty()) {
            fail(formatLine(*formats[i]), "warning - empty format string is not listed last");
        }
    }
    if (m_unresolved.count(&node) != 0) {
        fail(line, "cannot determine replacement references!");
    }
    for (const auto& format : formats) {
        format->accept(*this);
    }
}

void DefinitionChecker::visitFormatWithTranslation(FormatWithTranslation& node) {
    checkFormat(node, FormatRole::SignReplacement, nullptr);
    m_format = &node;
    for (const auto& code : node.machineCodes()) {
        code->accept(*this);
    }
    m_format = nullptr;
}

void DefinitionChecker::declareKeywordsGroup(KeywordsGroup& node,
                                             std::set<std::string>& groupNames) {
    if (groupNames.count(node.name()) != 0) {
        fail(node.line(), "redeclaration of the group of keywords!");
    }
    groupNames.insert(node.name());
    declareReplacementName(node.name(), node);
}

// Groups may call groups declared after them, so all names are declared first.
void DefinitionChecker::visitKeywordsBlock(KeywordsBlock& node) {
    std::set<std::string> groupNames;
    std::vector<Replacement*> declared;
    bool predefined = false;
    for (const auto& entry : node.replacements()) {
        auto* group = dynamic_cast<KeywordsGroup*>(entry.get());
        if (group == nullptr) {
            continue;
        }
        predefined = predefined || isPredefinedGroup(group->name());
        if (checkElement([&] { declareKeywordsGroup(*group, groupNames); })) {
            declared.push_back(group);
        }
    }
    const std::set<const Replacement*> unresolved = unresolvedCalls(declared);
    m_unresolved.insert(unresolved.begin(), unresolved.end());
    for (Replacement* group : declared) {
        checkElement([&] { group->accept(*this); });
    }
    if (!predefined) {
        fail(node.line(), "at least one keywords group with predefined name must be declared!");
    }
}

void DefinitionChecker::visitKeywordsGroup(KeywordsGroup& node) {
    if (m_unresolved.count(&node) != 0) {
        fail(node.line(), "cannot determine replacement references!");
    }
    for (const auto& keyword : node.keywords()) {
        checkFormat(*keyword, FormatRole::KeywordsGroup, &node);
    }
}

void DefinitionChecker::checkFormatsBlock(DirectivesBlock& node) {
    for (const auto& instruction : node.instructions()) {
        checkElement([&] { instruction->accept(*this); });
    }
}

void DefinitionChecker::visitDirectivesBlock(DirectivesBlock& node) {
    checkFormatsBlock(node);
}

void DefinitionChecker::visitInstructionsBlock(InstructionsBlock& node) {
    checkFormatsBlock(node);
}

void DefinitionChecker::visitInstruction(Instruction& node) {
    const int line = formatLine(node);
    if (node.format().empty()) {
        fail(line, "format string in instructions/directives cannot be empty!");
    }
    checkFormat(node, FormatRole::Instruction, nullptr);
    MachineCode* code = node.machineCode();
    if (!node.isDirective() && (code == nullptr || code->pieces().empty())) {
        fail(line, "in the instructions block machine code cannot be empty!");
    }
    if (code != nullptr) {
        m_format = &node;
        code->accept(*this);
        m_format = nullptr;
    }
    node.setFormatText(normaliseFormat(node.format()));
}

// Walks the format string in text order: each character outside calls, then each call, is
// checked where it stands, and each accepted call joins the format's list of called
// replacements.
void DefinitionChecker::checkFormat(FormatString& format, FormatRole role,
                                    const KeywordsGroup* group) {
    const int line = formatLine(format);
    format.clearCalledReplacements();
    for (const FormatElement& element : scanFormat(format.format())) {
        switch (element.kind) {
            case FormatElement::Kind::Character:
                checkFormatCharacter(element.character, line);
                break;
            case FormatElement::Kind::UnclosedCall:
                fail(line, "replacement call hasn't been ended with ` mark!");
            case FormatElement::Kind::Call:
                checkFormatCall(format, role, group, element.name, element.strict, line);
                break;
        }
    }
}

void DefinitionChecker::checkFormatCharacter(char c, int line) const {
    if (c == '\'' && isStringQuote(c, m_stringQuoteMode)) {
        fail(line, "' is used as quote mark in mnemonic strings!");
    }
    if (c == '"' && isStringQuote(c, m_stringQuoteMode)) {
        fail(line, "\" is used as quote mark in mnemonic strings!");
    }
    if (c == m_settings.commentSign) {
        fail(line, "comment sign in format string!");
    }
    if (m_settings.macroParameterPrefix != '\0' && c == m_settings.macroParameterPrefix) {
        fail(line, "macro prefix sign in format string!");
    }
}

void DefinitionChecker::checkFormatCall(FormatString& format, FormatRole role,
                                        const KeywordsGroup* group, const std::string& name,
                                        bool strict, int line) {
    if (role == FormatRole::KeywordsGroup &&
        (group->name() == "macro" || group->name() == "base")) {
        fail(line,
             "no calls can be made in format string of '" + group->name() + "' keywords group!");
    }
    if (name.empty()) {
        fail(line, "expected replacement call, but received no replacement name!");
    }
    Replacement* called = m_replacements->lookup(name);
    if (called == nullptr) {
        fail(line, "inline replacement not declared!");
    }
    if (format.findCalledReplacement(name) != nullptr) {
        fail(line, "multiple reference to the same replacement in format string!");
    }
    const ReplacementKind kind = called->replacementKind();
    if (role == FormatRole::Instruction && kind == ReplacementKind::KeywordsGroup) {
        fail(line, "cannot call keywords groups from format string!");
    }
    if (role == FormatRole::KeywordsGroup) {
        if (kind == ReplacementKind::Integer || kind == ReplacementKind::Real ||
            kind == ReplacementKind::String) {
            fail(line,
                 "integer, real and string replacement calls not allowed in keyword format "
                 "string!");
        }
        if (kind == ReplacementKind::KeywordsGroup &&
            isPredefinedGroup(static_cast<KeywordsGroup*>(called)->name())) {
            fail(line, "predefined keywords group cannot be called in format string!");
        }
    }
    if (strict && !isNumberKind(kind) && kind != ReplacementKind::String) {
        fail(line, "only string and number replacements can have strict call!");
    }
    format.addCalledReplacement(name, called);
}

}  // namespace valtoris
