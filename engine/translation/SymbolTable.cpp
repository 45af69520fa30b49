/*
 * Enters a program's labels and macro replacement names into a SymbolTable after checking them.
 * enterLabelIfValid and registerMacroReplacement first look for an existing entry of the name,
 * then ask findReservedWordGroup whether it is a keyword, report through reportReservedWord, and
 * only then append. findReservedWordGroup can keep its answers in a ReservedWordCache and narrow
 * the comparison with a KeywordIndex. The table stores entries in a deque and indexes them in an
 * open-addressing vector of pointer and hash pairs, which append grows and find probes.
 */
#include "translation/SymbolTable.h"

#include <functional>
#include <utility>

#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "translation/KeywordComparison.h"
#include "translation/ProgramLine.h"
#include "vesk/DefinitionContext.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/BuiltInValues.h"

namespace valtoris {

namespace {

// Starts each fatal message that enterLabelIfValid reports for a name clash.
const std::string kInsertMethod =
    "Fatal error: Look at the method \"LabelTable::insertLabelInLabelTableListIfValid\".";

}  // namespace

Symbol::Symbol(std::string name, int type, std::uint16_t expansionNumber, BinaryNumber value)
    : m_name(std::move(name)),
      m_type(type),
      m_expansionNumber(expansionNumber),
      m_value(std::move(value)) {}

// Any subject code not listed falls back to the plain start "The name".
std::string Symbol::subjectText(int subject) {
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

// Group names other than the five listed read as "keyword".
std::string Symbol::operandKindText(const std::string& groupName) {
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

std::string Symbol::reservedWordKindText(const std::string& groupName) {
    // The message puts the kind right after "cannot be equal to ", so the plain keyword kind
    // brings its own leading blank.
    const std::string kind = operandKindText(groupName);
    // For "registers" this gives "register name '", so reportReservedWord writes "... cannot be
    // equal to register name 'R1'." for the name R1.
    return (kind == "keyword" ? " keyword" : kind) + " '";
}

const KeywordsGroup* Symbol::findReservedWordGroup(const std::string& name, int macroRowIndex,
                                                   int originalRowIndex,
                                                   const DefinitionContext& definition,
                                                   Diagnostics& diagnostics,
                                                   ReservedWordCache* reservedWords,
                                                   KeywordIndex* keywords) {
    // A cached null is a real answer: the name was compared once and is not reserved.
    if (reservedWords) {
        const auto found = reservedWords->find(name);
        if (found != reservedWords->end()) {
            return found->second;
        }
    }
    const BinaryNumber row = BinaryNumber::fromInt(originalRowIndex);
    const BinaryNumber macroRow = BinaryNumber::fromInt(macroRowIndex);
    KeywordComparison comparison(definition, diagnostics, row, macroRow);
    const KeywordsGroup* group =
        keywords ? comparison.findGroupOf(name, *keywords) : comparison.findGroupOf(name);
    if (reservedWords) {
        // Null answers are stored too, so a name that is not reserved is not compared again.
        reservedWords->emplace(name, group);
    }
    return group;
}

// The lookup and the report are separate steps so that enterLabelIfValid can report an answer it
// took out of the cache.
bool Symbol::isReservedWord(const std::string& name, int subject, int macroRowIndex,
                            int originalRowIndex, const DefinitionContext& definition,
                            Diagnostics& diagnostics, ReservedWordCache* reservedWords) {
    const KeywordsGroup* group = findReservedWordGroup(name, macroRowIndex, originalRowIndex,
                                                       definition, diagnostics, reservedWords);
    return reportReservedWord(group, name, subject, macroRowIndex, originalRowIndex, diagnostics);
}

// With LabelSubject, the registers group and the name R1, the message is "The name of label cannot
// be equal to register name 'R1'."
bool Symbol::reportReservedWord(const KeywordsGroup* group, const std::string& name, int subject,
                                int macroRowIndex, int originalRowIndex, Diagnostics& diagnostics) {
    if (!group) {
        return false;
    }
    diagnostics.error("in", std::to_string(originalRowIndex), std::to_string(macroRowIndex),
                      subjectText(subject) + " cannot be equal to " +
                          reservedWordKindText(group->name()) + name + "'.");
    return true;
}

bool Symbol::enterLabelIfValid(const std::string& name, int macroRowIndex, int originalRowIndex,
                               SymbolTable& list, int labelTypeMark, int originRowMark,
                               DefinitionContext& definition, Diagnostics& diagnostics,
                               ReservedWordCache* reservedWords, KeywordIndex* keywords) {
    int type = OrdinaryLabel;
    int subject = LabelSubject;
    // Only the three label marks go on; each picks the entry type and the subject code of the
    // reserved-word message.
    switch (labelTypeMark) {
        case ProgramLine::NormalLabel:
            break;
        case ProgramLine::AutomaticLabel:
            type = AutomaticLabel;
            subject = AutomaticLabelSubject;
            break;
        case ProgramLine::ParameterLabel:
            type = ParameterLabel;
            subject = ParameterLabelSubject;
            break;
        default:
            return false;  // no label, or a macro name, which the macro passes entered
    }

    // The clash check runs before the reserved-word check, so a name that is both taken and
    // reserved gets only the clash message.
    if (const Symbol* existing = list.find(name)) {
        const std::string line = std::to_string(originalRowIndex);
        const std::string macroLine = std::to_string(macroRowIndex);
        const int other = existing->type();
        const std::string quoted = "\n(Label name: '" + name + "')";
        // A new ordinary label gets an error against an ordinary label, a macro replacement or a
        // parameter label; any other type is reported as fatal.
        if (type == OrdinaryLabel) {
            switch (other) {
                case OrdinaryLabel:
                    diagnostics.error(
                        "in", line, macroLine,
                        "The name of label cannot be equal to the name of another label." + quoted);
                    break;
                case MacroReplacementName:
                    diagnostics.error(
                        "in", line, macroLine,
                        "The name of label cannot be equal to the name of macro replacement." +
                            quoted);
                    break;
                case ParameterLabel:
                    diagnostics.error(
                        "in", line, macroLine,
                        "The name of label cannot be equal to the final name of label defined "
                        "by macro argument." +
                            quoted);
                    break;
                default:
                    diagnostics.fatalError(
                        "in", line, macroLine,
                        kInsertMethod +
                            "The name of ordinary label that is inserting in label table "
                            "is equal to the final name of automatic label. (1st assembly "
                            "pass)");
            }
        } else if (type == ParameterLabel) {
            // A new parameter label gets an error against an ordinary or parameter label; a macro
            // replacement or any other type is reported as fatal.
            switch (other) {
                case OrdinaryLabel:
                    diagnostics.error(
                        "in", line, macroLine,
                        "Label '" + name +
                            "' (defined by macro parameter) cannot be equal to another label.");
                    break;
                case ParameterLabel:
                    diagnostics.error(
                        "in", line, macroLine,
                        "Label '" + name +
                            "' (defined by macro parameter) cannot be equal to another label "
                            "defined by macro parameter.");
                    break;
                case MacroReplacementName:
                    diagnostics.fatalError(
                        "in", line, macroLine,
                        kInsertMethod +
                            "The final name of macro parameter (argument) given label is "
                            "equal to the name of macro replacement. (1st assembly pass)");
                default:
                    diagnostics.fatalError(
                        "in", line, macroLine,
                        kInsertMethod +
                            "The final name of macro parameter given label that is "
                            "inserting in label table is equal to the finalname of "
                            "automatic label. (1st assembly pass)");
            }
        } else {
            // A new automatic label clashing with an entry of any type is reported as fatal.
            diagnostics.fatalError(
                "in", line, macroLine,
                kInsertMethod +
                    "The name of automatic label that is inserting in label table is "
                    "equal to the name of some other label or macro replacement. (1st "
                    "assembly pass)");
        }
        // Every clash returns without appending, so the earlier entry keeps the name.
        return false;
    }

    // Once entered, the table answers for the name (a defined label is never compared with
    // the reserved words again), so the cache lets go of it instead of keeping every label
    // name of a big program a second time.
    const ReservedWordCache::node_type cached =
        reservedWords ? reservedWords->extract(name) : ReservedWordCache::node_type();
    // The comparison runs without the cache, so the extracted name is not put back, but with the
    // keyword index when one is given.
    const KeywordsGroup* group =
        cached ? cached.mapped()
               : findReservedWordGroup(name, macroRowIndex, originalRowIndex, definition,
                                       diagnostics, nullptr, keywords);
    if (reportReservedWord(group, name, subject, macroRowIndex, originalRowIndex, diagnostics)) {
        return false;
    }
    // Without built-in values the label gets a default BinaryNumber instead of asmLC.
    const BuiltInValues* builtIns = definition.builtIns();
    // The origin row mark is kept as the entry's expansion number, narrowed to 16 bits.
    list.append(Symbol(name, type, static_cast<std::uint16_t>(originRowMark),
                       builtIns ? builtIns->asmLC : BinaryNumber()));
    return true;
}

namespace {

// The index is grown before it is three quarters full: linear probing then stays at about two
// probes for a name that is there and a handful for one that is not, compared by hash within
// a cache line or two; a lower load would double the slots for little gain.
constexpr std::size_t kLoadNumerator = 3;
constexpr std::size_t kLoadDenominator = 4;
// Must be a power of two: grow only doubles it, and slotOf masks with the slot count minus one.
constexpr std::size_t kFirstSlotCount = 64;

std::size_t hashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

// Inlined: the passes look a name up on most lines.
[[gnu::always_inline]] inline std::size_t SymbolTable::slotOf(std::string_view name,
                                                              std::size_t hash) const {
    // The loop always ends: append keeps the index under three quarters full, so a free slot
    // exists; find never calls this on an empty index.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        // The hash is compared first, so the string is read only when the hashes match.
        if (!slot.entry || (slot.hash == hash && slot.entry->name() == name)) {
            return i;
        }
    }
}

void SymbolTable::grow() {
    // The first growth gives 64 slots; appending the 49th entry tests 49 * 4 = 196 > 64 * 3 = 192
    // and doubles to 128.
    std::vector<Slot> old(m_slots.empty() ? kFirstSlotCount : m_slots.size() * 2);
    // After the swap m_slots holds the new, empty slots and old the former index to copy from.
    old.swap(m_slots);
    // The names of the index are all different, so each goes to the first free slot.
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry) {
            std::size_t i = slot.hash & mask;
            while (m_slots[i].entry) {
                i = (i + 1) & mask;
            }
            // The stored hash goes along, so nothing is hashed again.
            m_slots[i] = slot;
        }
    }
}

const Symbol* SymbolTable::find(std::string_view name) const {
    // Before the first append, or after clear, there are no slots, and slotOf needs at least one.
    if (m_slots.empty()) {
        return nullptr;
    }
    return m_slots[slotOf(name, hashOf(name))].entry;
}

Symbol* SymbolTable::find(std::string_view name) {
    // The entries are the table's own; the index holds them const for the const lookup.
    return const_cast<Symbol*>(std::as_const(*this).find(name));
}

Symbol& SymbolTable::append(Symbol entry) {
    // The count includes entries whose name was already there and that take no slot, so the index
    // may grow earlier than its slots need. Growing before the push lets slotOf run on the final
    // size.
    if ((m_entries.size() + 1) * kLoadDenominator > m_slots.size() * kLoadNumerator) {
        grow();
    }
    // push_back on a deque keeps earlier entries in place, so the pointers already held in slots
    // stay valid.
    m_entries.push_back(std::move(entry));
    Symbol& stored = m_entries.back();
    const std::size_t hash = hashOf(stored.name());
    Slot& slot = m_slots[slotOf(stored.name(), hash)];
    // Lookups find the first entry of a name, so a later one never takes its place.
    if (!slot.entry) {
        slot = {&stored, hash};
    }
    return stored;
}

void SymbolTable::clear() {
    m_entries.clear();
    // Swapping with an empty vector frees the slots; find then returns null through its empty
    // check, and the next append grows to 64 slots.
    std::vector<Slot>().swap(m_slots);
}

// The checks run in order: prefix, then an earlier macro replacement, then the reserved words. An
// earlier entry of another type does not stop the append, but lookups keep finding that earlier
// entry.
bool SymbolTable::registerMacroReplacement(const std::string& name, int macroRowIndex,
                                           int originalRowIndex,
                                           const DefinitionContext& definition,
                                           Diagnostics& diagnostics) {
    const std::string line = std::to_string(originalRowIndex);
    const std::string macroLine = std::to_string(macroRowIndex);
    const char prefix = definition.settings().macroParameterPrefix;
    // A zero prefix turns this check off.
    if (prefix != '\0' && !name.empty() && name[0] == prefix) {
        diagnostics.error("in", line, macroLine,
                          "Name of macro cannot start with the macro-prefix character " +
                              std::string(1, prefix) + ".\n(Macro replacement name: '" + name +
                              "')");
        return false;
    }
    const Symbol* existing = find(name);
    if (existing && existing->type() == Symbol::MacroReplacementName) {
        diagnostics.error("in", line, macroLine,
                          "Redefinition of previously defined macro replacement '" + name + "'.");
        return false;
    }
    // No cache is passed, so every macro name is compared with the keyword groups.
    if (Symbol::isReservedWord(name, Symbol::MacroReplacementSubject, macroRowIndex,
                               originalRowIndex, definition, diagnostics)) {
        return false;
    }
    // A macro replacement has no value and expansion number 0.
    append(Symbol(name, Symbol::MacroReplacementName, 0, BinaryNumber()));
    return true;
}

}  // namespace valtoris
