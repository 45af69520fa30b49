#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace valtoris {

class DirectivesBlock;
class FormatString;
class FormatWithTranslation;
class Instruction;
class Replacement;
class SignReplacement;
struct SignTranslations;

// The character a format's text must have where the format starts to match, or kAnyCharacter
// when its first step is not plain text (a blank, a separator, an escape pair, a call or the
// line feed, which all match by rules of their own). Matching starts at `from`; a separator
// there counts as plain text only when `separatorsArePlain` (at the start of an instruction
// field, where no space can stand before it). Text is compared in upper case when case is
// ignored.
constexpr int kAnyCharacter = -1;
int requiredFirstCharacter(const std::string& format, std::size_t from, bool ignoreCase,
                           const std::string& separators, bool separatorsArePlain);

// The value last found for each of a few slots of keys, in front of a hash table whose values
// stay where they are: a line meets the same few formats and replacements again and again,
// and the table lookup costs more than a short match.
template <class Key, class Value>
class RecentLookups {
public:
    // The value remembered for `key`, or null.
    Value* find(const Key* key) const {
        const Slot& slot = m_slots[slotOf(key)];
        return slot.key == key ? slot.value : nullptr;
    }
    void remember(const Key* key, Value* value) { m_slots[slotOf(key)] = Slot{key, value}; }

private:
    struct Slot {
        const Key* key = nullptr;
        Value* value = nullptr;
    };
    static constexpr std::size_t kSlots = 256;
    static std::size_t slotOf(const Key* key) {
        return (reinterpret_cast<std::uintptr_t>(key) >> 4) % kSlots;
    }
    std::array<Slot, kSlots> m_slots{};
};

// Formats in the order of the definition, and for each character the subset that can start
// matching there at all. Skipping the others changes nothing but the time: a format that
// needs another character fails on its first step, before it calls anything.
template <class Format>
class FirstCharacterIndex {
public:
    void add(const Format* format, int first) {
        m_all.push_back(format);
        m_first.push_back(first);
    }

    const std::vector<const Format*>& all() const { return m_all; }

    // The formats that can start at the character `c`, in their order. Built on first use.
    const std::vector<const Format*>& startingWith(unsigned char c) const {
        if (!m_built[c]) {
            std::vector<const Format*>& list = m_byCharacter[c];
            for (std::size_t k = 0; k < m_all.size(); ++k) {
                if (m_first[k] == kAnyCharacter || m_first[k] == c) {
                    list.push_back(m_all[k]);
                }
            }
            m_built[c] = true;
        }
        return m_byCharacter[c];
    }

private:
    std::vector<const Format*> m_all;
    std::vector<int> m_first;
    mutable std::array<std::vector<const Format*>, 256> m_byCharacter;
    mutable std::array<bool, 256> m_built{};
};

// The formats of a directives or instructions block, and for a line the subset that can
// match it: a format whose first character after its leading blanks is plain text can only
// match a line whose instruction text starts with that character.
class FormatCandidates {
public:
    // `block` may be null (no directives block): then there are no formats.
    FormatCandidates(const DirectivesBlock* block, bool ignoreCase, const std::string& separators);

    const std::vector<const Instruction*>& all() const { return m_index.all(); }
    bool empty() const { return m_index.all().empty(); }

    // The formats that can match the instruction field, in the order of the definition.
    const std::vector<const Instruction*>& forLine(std::string_view instructionField) const;

private:
    FirstCharacterIndex<Instruction> m_index;
};

// The alternatives of the sign replacements, indexed like the formats of a block, so that a
// register operand is compared only with the names that start with its first character.
// Entries are made on first use; the settings must not change while the object lives (they
// are fixed once the init block has run).
class SignAlternatives {
public:
    // One alternative with what its match can skip. An alternative of plain text only (no
    // blank, separator, escape or call) matches exactly where the text continues with that
    // text, and makes no pieces of its own; once its translations are known to be constant,
    // its match is a comparison and a shared piece.
    struct Alternative {
        const FormatWithTranslation* format = nullptr;
        std::string plainText;  // as compared (upper case when case is ignored); empty: not plain
        // The constant translations, learnt from the first match; null until then, and for
        // alternatives whose machine code is not constant.
        mutable std::shared_ptr<const SignTranslations> constant;

        bool matchesAt(const std::string& text, std::size_t position) const {
            const std::size_t n = plainText.size();
            if (position >= text.size() || text.size() - position < n) {
                return false;
            }
            // Names are a few characters long: a plain loop beats a library call.
            const char* at = text.data() + position;
            for (std::size_t k = 0; k < n; ++k) {
                if (at[k] != plainText[k]) {
                    return false;
                }
            }
            return true;
        }
    };

    SignAlternatives(bool ignoreCase, std::string separators)
        : m_ignoreCase(ignoreCase), m_separators(std::move(separators)) {}

    // The alternatives of `sign` that can match text whose next character is `next` ('\0'
    // past the end), in their order.
    const std::vector<const Alternative*>& forNext(const SignReplacement& sign, char next) {
        Entry* entry = m_recent.find(&sign);
        return (entry ? *entry : entryOf(sign))
            .index.startingWith(static_cast<unsigned char>(next));
    }

private:
    struct Entry {
        std::vector<Alternative> alternatives;  // filled once, so the index may point into it
        FirstCharacterIndex<Alternative> index;
    };

    bool m_ignoreCase;
    std::string m_separators;
    Entry& entryOf(const SignReplacement& sign);

    std::unordered_map<const SignReplacement*, Entry> m_bySign;
    RecentLookups<SignReplacement, Entry> m_recent;
};

// A replacement call of a format text: where it closes, whether it is strict, the name it
// calls and the replacement that name stands for.
struct FormatCall {
    std::size_t close = std::string::npos;  // npos: the call is never closed
    bool strict = false;
    std::string name;                          // without the '=' of a strict call
    const Replacement* replacement = nullptr;  // null: the format calls no such name

    // The call that opens with the '`' at `open` in `format`.
    static FormatCall read(const FormatString& format, std::size_t open);
};

// What a part of a format text asks of the line, as the match reads it: a blank, a
// separator, an optional space (\_), the end of the operands (\n), characters to compare
// one by one (plain ones in the case compared, escaped ones, line feeds) or a call.
struct FormatStep {
    enum class Kind : std::uint8_t { Space, Separator, OptionalSpace, OperandEnd, Text, Call };
    Kind kind = Kind::Text;
    char separator = '\0';
    // Of a text step: where its characters lie in the list's text, and how many there are.
    std::uint32_t textStart = 0;
    std::uint32_t textLength = 0;
    FormatCall call;
};

// The steps of a format text, with the characters its text steps compare. A text that calls
// without closing ends with that call. Steps depend on the separators and on ignoring case,
// which are fixed once the init block has run.
struct FormatStepList {
    std::string text;
    std::vector<FormatStep> steps;

    static FormatStepList read(const FormatString& format, bool ignoreCase,
                               const std::array<bool, 256>& separators);
};

// Format texts read into steps once, so that the many lines matched against the same formats
// do not read them again. The settings must not change while the object lives.
class FormatSteps {
public:
    FormatSteps(bool ignoreCase, const std::string& separators);

    const FormatStepList& of(const FormatString& format) {
        const FormatStepList* steps = m_recent.find(&format);
        return steps ? *steps : lookUp(format);
    }

private:
    const FormatStepList& lookUp(const FormatString& format);

    bool m_ignoreCase;
    std::array<bool, 256> m_separators;
    // Node-based, so that a list stays where it is while others are added.
    std::unordered_map<const FormatString*, FormatStepList> m_steps;
    RecentLookups<FormatString, const FormatStepList> m_recent;
};

}  // namespace valtoris
