#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace valtoris {

class BinaryNumber;
class DefinitionContext;
class Diagnostics;
class FormatString;
class KeywordsGroup;
class Program;
class Replacement;

// The keywords of a definition's keyword groups in the order of the keywords block, and for
// each first character of a name the part of them that can equal such a name: a keyword that
// starts with another name character cannot. Lists are made on first use; the definition must
// outlive the index.
class KeywordIndex {
public:
    struct Keyword {
        const KeywordsGroup* group;
        const FormatString* format;
    };

    explicit KeywordIndex(const DefinitionContext& definition);
    KeywordIndex(const Program* program, bool ignoreCase);

    // The keywords that `name` may equal, as far as its first character tells.
    const std::vector<Keyword>& forName(const std::string& name);

private:
    std::vector<Keyword> m_all;
    bool m_ignoreCase;
    std::array<std::vector<Keyword>, 257> m_byFirst;  // the last one for the empty name
    std::array<bool, 257> m_made{};
};

// Compares a name with the reserved words of a definition: the keyword format strings of its
// keyword groups, which may call index replacements and other keyword groups. The formats are
// checked as they are walked; a format that breaks the rules of the keywords block is a fatal
// error, located at the program line named at construction (the numbers must outlive the
// comparison).
class KeywordComparison {
public:
    KeywordComparison(const DefinitionContext& definition, Diagnostics& diagnostics,
                      const BinaryNumber& lineNumber, const BinaryNumber& macroLineNumber);

    // The first group, in the order of the keywords block, one of whose keywords equals
    // `name`; null when none does (or the definition has no keywords block).
    const KeywordsGroup* findGroupOf(const std::string& name);
    // The same, trying only the keywords that `index` (made for the same definition) keeps
    // for the name.
    const KeywordsGroup* findGroupOf(const std::string& name, KeywordIndex& index);

    // Whether `name` equals the keyword format `keyword` of `group`.
    bool equals(const std::string& name, const FormatString& keyword, const KeywordsGroup& group);

    // instructions, directives, registers, macro, base, other.
    static bool isPredefinedGroupName(const std::string& name);

private:
    using Continuation = std::function<bool(std::size_t)>;

    // Matches `format` from character `from` against the name from `at`; at the format's end
    // `done` decides with the position reached. Group calls try every keyword of the group, so
    // a keyword that matches but leaves the rest unmatched does not end the search.
    bool matchFrom(const FormatString& format, const KeywordsGroup& owner, std::size_t from,
                   std::size_t at, const Continuation& done);
    bool matchGroupCall(const FormatString& format, const KeywordsGroup& owner,
                        const KeywordsGroup& called, std::size_t resumeAt, std::size_t at,
                        const Continuation& done);
    // The length of the decimal index at `at` that the replacement accepts, or 0.
    std::size_t matchIndex(const Replacement& index, std::size_t at) const;
    const Replacement* resolve(const FormatString& format, const std::string& callName) const;
    [[noreturn]] void fail(const std::string& rule, const FormatString& format) const;

    const Program* m_program;
    bool m_ignoreCase;
    Diagnostics& m_diagnostics;
    const BinaryNumber& m_lineNumber;
    const BinaryNumber& m_macroLineNumber;
    std::string m_name;
    // Group calls in progress, with the name position they started at: a group that calls
    // itself without consuming anything would never end.
    std::vector<std::pair<const KeywordsGroup*, std::size_t>> m_active;
};

}  // namespace valtoris
