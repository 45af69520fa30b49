/*
 * Keeps the label table of the first assembly pass and the checks a name must pass before it is
 * entered. insertLabelInLabelTableListIfValid maps a line's label type to a table type and reports
 * any clash with a name already in the list. It then calls isReservedWord, which runs
 * KeywordComparison::findGroupOf behind an optional cache, and only then appends the label with
 * the location counter taken from the built-in values. LabelTableList::registerMacroReplacement
 * follows the same order of checks for macro replacement names. LabelTableList stores entries in
 * order, and its name index points at the first entry appended under each name.
 */
#include "translation/LabelTable.h"

#include "base/Diagnostics.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/BuiltInValues.h"
#include "base/Settings.h"
#include "vesk/DefinitionContext.h"
#include "translation/KeywordComparison.h"
#include "translation/OriginalAssemblyLine.h"

namespace {

// Prefix of the fatal errors below that point at this method.
const std::string kInsertMethod =
    "Fatal error: Look at the method \"LabelTable::insertLabelInLabelTableListIfValid\".";

}  // namespace

LabelTable::LabelTable(std::string name, int type, std::uint16_t expansionNumber,
                       BinaryNumber value)
    : m_name(std::move(name)),
      m_type(type),
      m_expansionNumber(expansionNumber),
      m_value(std::move(value)) {}

// Wording for the start of isReservedWord's message; unknown subjects fall back to a neutral
// wording.
std::string LabelTable::subjectText(int subject) {
    switch (subject) {
        case MacroReplacementSubject:
            return "The name of macro replacement";
        case MacroParameterSubject:
            return "The name of macro parameter";
        case MacroBodyLabelSubject:
            return "The name of label inside a macro replacement definition";
        case LabelSubject:
            return "The name of label";
        case AutomaticLabelSubject:
            return "The name of automatic label (obtained by macro expansion)";
        case ParameterLabelSubject:
            return "The name of label defined by macro-parameter (obtained by macro expansion)";
        default:
            return "The name";
    }
}

// Names a predefined group's kind for messages; any other group name yields just "keyword".
std::string LabelTable::operandKindText(const std::string& groupName) {
    if (groupName == "instructions") {
        return "instruction name";
    }
    if (groupName == "directives") {
        return "directive name";
    }
    if (groupName == "registers") {
        return "register name";
    }
    if (groupName == "macro") {
        return "macro-begin/macro-end keyword";
    }
    if (groupName == "base") {
        return "base prefix/sufix";
    }
    return "keyword";
}

std::string LabelTable::reservedWordKindText(const std::string& groupName) {
    // The message puts the kind right after "cannot be equal to ", so the plain keyword kind
    // brings its own leading blank.
    const std::string kind = operandKindText(groupName);
    return (kind == "keyword" ? " keyword" : kind) + " '";
}

// A cached entry answers at once, a cached null included, so each name is compared with the
// keywords at most once per cache. On a miss, a fresh KeywordComparison located at the given rows
// runs, and its result, found or not, is stored. The comparison takes the original row before the
// macro row.
const KeywordsGroup* LabelTable::findReservedWordGroup(const std::string& name,
                                                       const BinaryNumber& macroRowIndex,
                                                       const BinaryNumber& originalRowIndex,
                                                       const DefinitionContext& definition,
                                                       Diagnostics& diagnostics,
                                                       ReservedWordCache* reservedWords) {
    if (reservedWords) {
        const auto found = reservedWords->find(name);
        if (found != reservedWords->end()) {
            return found->second;
        }
    }
    KeywordComparison comparison(definition, diagnostics, originalRowIndex, macroRowIndex);
    const KeywordsGroup* group = comparison.findGroupOf(name);
    if (reservedWords) {
        reservedWords->emplace(name, group);
    }
    return group;
}

// Returns true only after reporting an error. Example: subject LabelSubject with "R1" found in
// group "registers" gives "The name of label cannot be equal to register name 'R1'.".
bool LabelTable::isReservedWord(const std::string& name, int subject,
                                const BinaryNumber& macroRowIndex,
                                const BinaryNumber& originalRowIndex,
                                const DefinitionContext& definition,
                                Diagnostics& diagnostics, ReservedWordCache* reservedWords) {
    const KeywordsGroup* group = findReservedWordGroup(name, macroRowIndex, originalRowIndex,
                                                       definition, diagnostics, reservedWords);
    if (!group) {
        return false;
    }
    diagnostics.error("in", originalRowIndex.toDecimal(), macroRowIndex.toDecimal(),
          subjectText(subject) + " cannot be equal to " + reservedWordKindText(group->name()) +
              name + "'.");
    return true;
}

// Only normal, automatic and parameter labels are entered, and labelTypeMark selects both the
// table type and the message subject. A name already in the list is rejected: clashes the first
// pass can produce are errors, and the rest are fatal errors about the macro passes. Reserved
// words are checked only for names not yet in the list, so a duplicate reports just the clash.
bool LabelTable::insertLabelInLabelTableListIfValid(const std::string& name,
                                                    const BinaryNumber& macroRowIndex,
                                                    const BinaryNumber& originalRowIndex,
                                                    LabelTableList& list, int labelTypeMark,
                                                    int originRowMark,
                                                    DefinitionContext& definition,
                                                    Diagnostics& diagnostics,
                                                    ReservedWordCache* reservedWords) {
    int type = OrdinaryLabel;
    int subject = LabelSubject;
    switch (labelTypeMark) {
        case OriginalAssemblyLine::NormalLabel:
            break;
        case OriginalAssemblyLine::AutomaticLabel:
            type = AutomaticLabel;
            subject = AutomaticLabelSubject;
            break;
        case OriginalAssemblyLine::ParameterLabel:
            type = ParameterLabel;
            subject = ParameterLabelSubject;
            break;
        default:
            return false;  // no label, or a macro name, which the macro passes entered
    }

    if (const LabelTable* existing = list.find(name)) {
        const std::string line = originalRowIndex.toDecimal();
        const std::string macroLine = macroRowIndex.toDecimal();
        const int other = existing->type();
        const std::string quoted = "\n(Label name: '" + name + "')";
        if (type == OrdinaryLabel) {
            switch (other) {
                case OrdinaryLabel:
                    diagnostics.error(
                        "in", line, macroLine,
                        "The name of label cannot be equal to the name of another label." + quoted);
                    break;
                case MacroReplacementName:
                    diagnostics.error("in", line, macroLine,
                          "The name of label cannot be equal to the name of macro replacement." +
                              quoted);
                    break;
                case ParameterLabel:
                    diagnostics.error("in", line, macroLine,
                          "The name of label cannot be equal to the final name of label defined "
                          "by macro argument." +
                              quoted);
                    break;
                default:
                    diagnostics.fatalError("in", line, macroLine,
                               kInsertMethod +
                                   "The name of ordinary label that is inserting in label table "
                                   "is equal to the final name of automatic label. (1st assembly "
                                   "pass)");
            }
        } else if (type == ParameterLabel) {
            switch (other) {
                case OrdinaryLabel:
                    diagnostics.error("in", line, macroLine,
                          "Label '" + name +
                              "' (defined by macro parameter) cannot be equal to another label.");
                    break;
                case ParameterLabel:
                    diagnostics.error("in", line, macroLine,
                          "Label '" + name +
                              "' (defined by macro parameter) cannot be equal to another label "
                              "defined by macro parameter.");
                    break;
                case MacroReplacementName:
                    diagnostics.fatalError("in", line, macroLine,
                               kInsertMethod +
                                   "The final name of macro parameter (argument) given label is "
                                   "equal to the name of macro replacement. (1st assembly pass)");
                default:
                    diagnostics.fatalError("in", line, macroLine,
                               kInsertMethod +
                                   "The final name of macro parameter given label that is "
                                   "inserting in label table is equal to the finalname of "
                                   "automatic label. (1st assembly pass)");
            }
        } else {
            // An automatic label clashing with any existing entry is reported as fatal, whatever
            // that entry's type is.
            diagnostics.fatalError("in", line, macroLine,
                       kInsertMethod +
                           "The name of automatic label that is inserting in label table is "
                           "equal to the name of some other label or macro replacement. (1st "
                           "assembly pass)");
        }
        return false;
    }

    if (isReservedWord(name, subject, macroRowIndex, originalRowIndex, definition, diagnostics,
                       reservedWords)) {
        return false;
    }
    // The label takes the current location counter from the built-in values, or a default
    // BinaryNumber when there are none. originRowMark is narrowed to 16 bits to serve as the
    // expansion number.
    const BuiltInValues* builtIns = definition.builtIns();
    list.append(LabelTable(name, type, static_cast<std::uint16_t>(originRowMark),
                           builtIns ? builtIns->asmLC : BinaryNumber()));
    return true;
}

// ---- The table ----

LabelTable* LabelTableList::find(const std::string& name) {
    // Yields the entry held by the name index, which is the first one appended under that name.
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

const LabelTable* LabelTableList::find(const std::string& name) const {
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

LabelTable& LabelTableList::append(LabelTable entry) {
    m_entries.push_back(std::move(entry));
    LabelTable& stored = m_entries.back();
    // Lookups find the first entry of a name, so a later one never replaces it in the index.
    m_index.emplace(stored.name(), &stored);
    return stored;
}

void LabelTableList::clear() {
    // The index is cleared together with the entries it points into.
    m_index.clear();
    m_entries.clear();
}

// Checks, in order, the macro-parameter prefix, an earlier macro replacement of the same name, and
// the reserved words, stopping at the first failure; no reserved-word cache is passed. An existing
// entry of any other type does not stop the registration.
bool LabelTableList::registerMacroReplacement(const std::string& name,
                                              const BinaryNumber& macroRowIndex,
                                              const BinaryNumber& originalRowIndex,
                                              const DefinitionContext& definition,
                                              Diagnostics& diagnostics) {
    const std::string line = originalRowIndex.toDecimal();
    const std::string macroLine = macroRowIndex.toDecimal();
    const char prefix = definition.settings().macroParameterPrefix;
    // A '\0' prefix means none is set.
    if (prefix != '\0' && !name.empty() && name[0] == prefix) {
        diagnostics.error("in", line, macroLine,
                          "Name of macro cannot start with the macro-prefix character " +
                              std::string(1, prefix) + ".\n(Macro replacement name: '" + name +
                              "')");
        return false;
    }
    const LabelTable* existing = find(name);
    if (existing && existing->type() == LabelTable::MacroReplacementName) {
        diagnostics.error("in", line, macroLine,
                          "Redefinition of previously defined macro replacement '" + name + "'.");
        return false;
    }
    if (LabelTable::isReservedWord(name, LabelTable::MacroReplacementSubject, macroRowIndex,
                                   originalRowIndex, definition, diagnostics)) {
        return false;
    }
    // Macro replacements carry expansion number 0 and a default value.
    append(LabelTable(name, LabelTable::MacroReplacementName, 0, BinaryNumber()));
    return true;
}
