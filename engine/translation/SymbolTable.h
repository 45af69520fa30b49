#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/BinaryNumber.h"

namespace valtoris {

class DefinitionContext;
class Diagnostics;
class KeywordIndex;
class KeywordsGroup;
class SymbolTable;

// Reserved-word answers by name (null: not reserved) for the names a pass meets before they are
// defined, so that a name used on many lines is compared with the keyword groups once.
using ReservedWordCache = std::unordered_map<std::string, const KeywordsGroup*>;

// One name that the program defines: a label, or the name of a macro replacement. The
// operations that enter names into the table are class-wide and take the table.
class Symbol {
public:
    // Entry types.
    enum Type {
        OrdinaryLabel = 0,
        MacroReplacementName = 1,
        AutomaticLabel = 2,  // a label of a macro body, renamed in every expansion
        ParameterLabel = 3   // a label whose name is a macro argument
    };
    // Subject codes of the reserved-word check: what kind of name collides.
    enum Subject {
        MacroReplacementSubject = 0,
        MacroParameterSubject = 1,
        MacroBodyLabelSubject = 2,
        LabelSubject = 3,
        AutomaticLabelSubject = 4,
        ParameterLabelSubject = 5
    };

    Symbol(std::string name, int type, std::uint16_t expansionNumber, BinaryNumber value);

    const std::string& name() const { return m_name; }
    int type() const { return m_type; }
    std::uint16_t expansionNumber() const { return m_expansionNumber; }
    const BinaryNumber& value() const { return m_value; }
    void setValue(BinaryNumber value) { m_value = std::move(value); }

    // Enters the label of a line in the first assembly pass: refused (after reporting) when
    // the name is taken or reserved; otherwise appended with the current asmLC as value. The
    // marks are the line's label field type mark and origin row mark. True if appended.
    static bool enterLabelIfValid(const std::string& name, int macroRowIndex, int originalRowIndex,
                                  SymbolTable& list, int labelTypeMark, int originRowMark,
                                  DefinitionContext& definition, Diagnostics& diagnostics,
                                  ReservedWordCache* reservedWords = nullptr,
                                  KeywordIndex* keywords = nullptr);

    // Reports and returns true when `name` equals a reserved word of the definition; the
    // subject code picks the start of the message.
    static bool isReservedWord(const std::string& name, int subject, int macroRowIndex,
                               int originalRowIndex, const DefinitionContext& definition,
                               Diagnostics& diagnostics,
                               ReservedWordCache* reservedWords = nullptr);

    // The group of the first reserved word equal to `name`, or null; nothing is reported
    // (except the fatal errors of a broken keywords block). With a cache, a name is compared
    // only the first time; with an index of the keywords, only with those that can start it.
    static const KeywordsGroup* findReservedWordGroup(const std::string& name, int macroRowIndex,
                                                      int originalRowIndex,
                                                      const DefinitionContext& definition,
                                                      Diagnostics& diagnostics,
                                                      ReservedWordCache* reservedWords = nullptr,
                                                      KeywordIndex* keywords = nullptr);

    // The kind of a reserved word by its group's name: as it stands in the reserved-word
    // message ("register name '") and in the operand message ("register name").
    static std::string reservedWordKindText(const std::string& groupName);
    // Reports `name` as equal to a reserved word of `group`; false (nothing reported) when
    // `group` is null.
    static bool reportReservedWord(const KeywordsGroup* group, const std::string& name, int subject,
                                   int macroRowIndex, int originalRowIndex,
                                   Diagnostics& diagnostics);
    static std::string operandKindText(const std::string& groupName);
    static std::string subjectText(int subject);

private:
    std::string m_name;
    int m_type;
    std::uint16_t m_expansionNumber;
    BinaryNumber m_value;
};

// The label table of one assembling: its entries in insertion order, with an index by name
// so that lookups stay fast in big programs. Entries are never removed and never move.
class SymbolTable {
public:
    SymbolTable() = default;
    // The index points into the entries, so a copy would point into another table.
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    // A moved deque keeps its entries where they are, so the index stays right.
    SymbolTable(SymbolTable&&) = default;
    SymbolTable& operator=(SymbolTable&&) = default;

    // The first entry of that name, or null.
    Symbol* find(std::string_view name);
    const Symbol* find(std::string_view name) const;

    Symbol& append(Symbol entry);
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear();

    std::deque<Symbol>::const_iterator begin() const { return m_entries.begin(); }
    std::deque<Symbol>::const_iterator end() const { return m_entries.end(); }

    // Enters the name of a macro replacement (first macro pass), checked against the
    // macro-parameter prefix, the macros already entered and the reserved words; the row
    // indexes are those of the macro's begin line. True if appended.
    bool registerMacroReplacement(const std::string& name, int macroRowIndex, int originalRowIndex,
                                  const DefinitionContext& definition, Diagnostics& diagnostics);

private:
    // One place of the index: the entry (null: free) and its name's hash, so that most probes
    // never read an entry and growing never hashes again.
    struct Slot {
        const Symbol* entry = nullptr;
        std::size_t hash = 0;
    };

    // The slot that indexes `name`, or the free slot where it would go.
    std::size_t slotOf(std::string_view name, std::size_t hash) const;
    void grow();

    // A deque appends without moving the entries and without a node for each.
    std::deque<Symbol> m_entries;
    // Open addressing with linear probing over a power-of-two number of slots. Only the first
    // entry of a name is indexed.
    std::vector<Slot> m_slots;
};

}  // namespace valtoris
