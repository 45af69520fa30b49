/*
 * Decides whether a name equals a reserved word of a definition by walking keyword format strings
 * character by character against the name, backtracking through calls. KeywordIndex narrows the
 * keywords to try by the name's first character. KeywordComparison::findGroupOf and equals set
 * m_name and clear m_active, then matchFrom walks a format, sending index calls to matchIndex,
 * keyword group calls to matchGroupCall and names not resolved on the format to resolve.
 * Continuations carry what must still match after a called keyword ends, so a group call succeeds
 * only if one of its keywords lets the rest of every caller's format match as well. A rule break
 * found on the way ends in a fatal error through fail.
 */
#include "translation/KeywordComparison.h"

#include "base/BinaryNumber.h"
#include "base/CharClass.h"
#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "vesk/DefinitionContext.h"
#include "vesk/front/Ast.h"

namespace valtoris {

namespace {

// Messages for the rules of the keywords block that matchFrom and matchGroupCall check while
// walking; fail appends the offending format string to them.
const char* const kNumberCall =
    "Fatal error: The VESK keywords block is wrong! It is not allowed to call string, real or "
    "integer replacements from a keyword format string (directly or indirectly)!";
const char* const kStrictCall =
    "Fatal error: The VESK keywords block is wrong! It is not allowed to call a strict "
    "comparison from keywords block (directly or indirectly)!";
const char* const kPredefinedCall =
    "Fatal error: The VESK keywords block is wrong! It is not allowed to call a predefined "
    "keyword group from the format string of some other predefined keyword group!";
const char* const kIllegalChar =
    "Fatal error: The VESK keywords block is wrong! In a keyword format string can be only "
    "numbers, letters, underscores and possibly reverse apostrophes for some other replacement "
    "call.";

// Gives the single name that a replacement of this kind is looked up by. Sign replacements carry a
// list of aliases instead, which findIn compares on its own, so for them the empty string comes
// back.
const char* replacementName(const Replacement& replacement) {
    switch (replacement.replacementKind()) {
        case ReplacementKind::Integer:
            return static_cast<const Integer&>(replacement).name().c_str();
        case ReplacementKind::Index:
            return static_cast<const IndexReplacement&>(replacement).name().c_str();
        case ReplacementKind::Real:
            return static_cast<const RealNumber&>(replacement).name().c_str();
        case ReplacementKind::String:
            return static_cast<const StringReplacement&>(replacement).name().c_str();
        case ReplacementKind::KeywordsGroup:
            return static_cast<const KeywordsGroup&>(replacement).name().c_str();
        case ReplacementKind::Sign:
            break;
    }
    return "";
}

// Returns the first replacement of `block` whose name, or for a sign replacement any of its
// aliases, equals `name` exactly; no case folding is done here. A null block or no match gives
// null.
const Replacement* findIn(const AbstractReplacementsBlock* block, const std::string& name) {
    if (!block) {
        return nullptr;
    }
    for (const auto& replacement : block->replacements()) {
        if (replacement->replacementKind() == ReplacementKind::Sign) {
            for (const std::string& alias :
                 static_cast<const SignReplacement&>(*replacement).names()) {
                if (alias == name) {
                    return replacement.get();
                }
            }
        } else if (name == replacementName(*replacement)) {
            return replacement.get();
        }
    }
    return nullptr;
}

// Whether `keyword` can equal `name` as far as their first characters tell: a keyword that
// starts with a name character other than the name's first fails on that character.
bool mayStartName(const std::string& keyword, const std::string& name, bool ignoreCase) {
    // An empty keyword, or one that opens with a call or another non-name character, may still
    // match anything, so it is kept. Only the keyword's character is folded, so with ignoreCase
    // the name is expected in upper case: keyword "mov" is kept for "MOVE" ('M' against 'M') and
    // dropped for "ADD".
    return keyword.empty() || !isNameChar(keyword[0]) ||
           (!name.empty() && name[0] == (ignoreCase ? toUpperAscii(keyword[0]) : keyword[0]));
}

}  // namespace

KeywordIndex::KeywordIndex(const DefinitionContext& definition)
    : KeywordIndex(definition.tree(), definition.settings().ignoreCase) {}

// Flattens every keyword of every keywords group into m_all in block order, skipping other
// replacements in that block. A null program, or one without a keywords block, leaves the index
// empty, so forName then returns only empty lists.
KeywordIndex::KeywordIndex(const Program* program, bool ignoreCase) : m_ignoreCase(ignoreCase) {
    if (!program || !program->keywords()) {
        return;
    }
    for (const auto& replacement : program->keywords()->replacements()) {
        if (replacement->replacementKind() != ReplacementKind::KeywordsGroup) {
            continue;
        }
        const auto& group = static_cast<const KeywordsGroup&>(*replacement);
        for (const auto& keyword : group.keywords()) {
            m_all.push_back({&group, keyword.get()});
        }
    }
}

// The slot is the name's first byte as 0..255, or 256 for the empty name. mayStartName depends
// only on that byte and on emptiness, so a list built once for a slot is right for every name
// sharing it. Each list keeps m_all's order, which lets findGroupOf still try groups in block
// order.
const std::vector<KeywordIndex::Keyword>& KeywordIndex::forName(const std::string& name) {
    const std::size_t slot = name.empty() ? 256 : static_cast<unsigned char>(name[0]);
    if (!m_made[slot]) {
        for (const Keyword& keyword : m_all) {
            if (mayStartName(keyword.format->format(), name, m_ignoreCase)) {
                m_byFirst[slot].push_back(keyword);
            }
        }
        m_made[slot] = true;
    }
    return m_byFirst[slot];
}

KeywordComparison::KeywordComparison(const DefinitionContext& definition, Diagnostics& diagnostics,
                                     const BinaryNumber& lineNumber,
                                     const BinaryNumber& macroLineNumber)
    : m_program(definition.tree()),
      m_ignoreCase(definition.settings().ignoreCase),
      m_diagnostics(diagnostics),
      m_lineNumber(lineNumber),
      m_macroLineNumber(macroLineNumber) {}

bool KeywordComparison::isPredefinedGroupName(const std::string& name) {
    return name == "instructions" || name == "directives" || name == "registers" ||
           name == "macro" || name == "base" || name == "other";
}

// Builds a fresh KeywordIndex on every call, so the filtering is repeated for each name; a caller
// with many names can keep one index and use the other overload.
const KeywordsGroup* KeywordComparison::findGroupOf(const std::string& name) {
    KeywordIndex index(m_program, m_ignoreCase);
    return findGroupOf(name, index);
}

// Each candidate is tried with a cleared m_active and a continuation that accepts only once the
// whole name is consumed, so a keyword that matches just a prefix of the name does not count. The
// first success in index order wins.
const KeywordsGroup* KeywordComparison::findGroupOf(const std::string& name, KeywordIndex& index) {
    if (!m_program || !m_program->keywords()) {
        return nullptr;
    }
    m_name = name;
    const Continuation wholeName = [this](std::size_t at) { return at == m_name.size(); };
    for (const KeywordIndex::Keyword& keyword : index.forName(name)) {
        m_active.clear();
        if (matchFrom(*keyword.format, *keyword.group, 0, 0, wholeName)) {
            return keyword.group;
        }
    }
    return nullptr;
}

bool KeywordComparison::equals(const std::string& name, const FormatString& keyword,
                               const KeywordsGroup& group) {
    m_name = name;
    m_active.clear();
    return matchFrom(keyword, group, 0, 0, [this](std::size_t at) { return at == m_name.size(); });
}

// A literal character must equal the name character at `at`, upper-cased first when case is
// ignored. An index call consumes digits and the loop goes on. A group call hands the rest of the
// format to matchGroupCall and returns its answer, because the remainder must be retried for each
// alternative keyword. Example: format "R`n`", with n an index of width 3, against "R5": 'R'
// matches, matchIndex takes "5", and done(2) decides.
bool KeywordComparison::matchFrom(const FormatString& format, const KeywordsGroup& owner,
                                  std::size_t from, std::size_t at, const Continuation& done) {
    const std::string& text = format.format();
    std::size_t i = from;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '`') {
            const std::size_t close = text.find('`', i + 1);
            if (close == std::string::npos) {
                return false;  // the checker refuses unclosed calls
            }
            const std::string callName = text.substr(i + 1, close - i - 1);
            // A call name beginning with '=' is a strict comparison, which keywords may not use;
            // fail does not return.
            if (!callName.empty() && callName[0] == '=') {
                fail(kStrictCall, format);
            }
            const Replacement* called = resolve(format, callName);
            if (!called) {
                return false;
            }
            switch (called->replacementKind()) {
                case ReplacementKind::Integer:
                case ReplacementKind::Real:
                case ReplacementKind::String:
                    // fail never returns, so these kinds never reach the index code below.
                    fail(kNumberCall, format);
                case ReplacementKind::Index: {
                    // An index needs at least one digit, so a length of 0 means no acceptable
                    // index at this position.
                    const std::size_t length = matchIndex(*called, at);
                    if (length == 0) {
                        return false;
                    }
                    at += length;
                    i = close + 1;
                    continue;
                }
                case ReplacementKind::KeywordsGroup:
                    // Returns at once: the called group's keywords must be matched together with
                    // the rest of this format, which the group call resumes at close + 1.
                    return matchGroupCall(format, owner, static_cast<const KeywordsGroup&>(*called),
                                          close + 1, at, done);
                case ReplacementKind::Sign:
                    return false;  // general replacements have no place among reserved words
            }
        }
        // Reached only by literal characters; anything other than a name character breaks the rule
        // of the keywords block.
        if (!isNameChar(c)) {
            fail(kIllegalChar, format);
        }
        const char wanted = m_ignoreCase ? toUpperAscii(c) : c;
        if (at >= m_name.size() || m_name[at] != wanted) {
            return false;
        }
        ++i;
        ++at;
    }
    // At the end of the format the continuation decides. The top-level one wants the whole name
    // consumed; a group call's one goes on with the caller's format from the position reached.
    return done(at);
}

bool KeywordComparison::matchGroupCall(const FormatString& format, const KeywordsGroup& owner,
                                       const KeywordsGroup& called, std::size_t resumeAt,
                                       std::size_t at, const Continuation& done) {
    // fail does not return, so a predefined group calling another predefined group stops the whole
    // comparison.
    if (isPredefinedGroupName(owner.name()) && isPredefinedGroupName(called.name())) {
        fail(kPredefinedCall, format);
    }
    // The same group entered again at the same name position is a cycle that consumed nothing,
    // such as a keyword that begins by calling its own group, so that path is refused instead of
    // recursing forever.
    for (const auto& active : m_active) {
        if (active.first == &called && active.second == at) {
            return false;
        }
    }
    m_active.emplace_back(&called, at);
    bool matched = false;
    // Captures by reference; this is enough because it is only called while this method is still
    // running.
    const Continuation rest = [&](std::size_t next) {
        return matchFrom(format, owner, resumeAt, next, done);
    };
    // Keywords are tried in order, and the first one for which the caller's remainder also matches
    // wins.
    for (const auto& keyword : called.keywords()) {
        if (matchFrom(*keyword, called, 0, at, rest)) {
            matched = true;
            break;
        }
    }
    // Popped before returning, so sibling alternatives see only the calls that are really in
    // progress.
    m_active.pop_back();
    return matched;
}

// Only the longest run of digits at `at` is tried: width 3 accepts "7" (length 1) but rejects "12"
// as a whole rather than taking "1". A run with a leading zero and more than one digit is
// rejected. Widths outside 1..kMaxLeftShift give 0.
std::size_t KeywordComparison::matchIndex(const Replacement& index, std::size_t at) const {
    std::size_t end = at;
    while (end < m_name.size() && isAsciiDigit(m_name[end])) {
        ++end;
    }
    const std::size_t length = end - at;
    if (length == 0 || (length > 1 && m_name[at] == '0')) {
        return 0;
    }
    const int width = static_cast<const IndexReplacement&>(index).width().toInt32();
    if (width <= 0 || width > BinaryNumber::kMaxLeftShift) {
        return 0;
    }
    const BinaryNumber value = BinaryNumber::fromText(m_name.substr(at, length), 10);
    const BinaryNumber highest =
        BinaryNumber::fromInt(1).shiftLeft(width) - BinaryNumber::fromInt(1);
    return BinaryNumber::compare(value, highest) <= 0 ? length : 0;
}

const Replacement* KeywordComparison::resolve(const FormatString& format,
                                              const std::string& callName) const {
    if (const Replacement* called = format.findCalledReplacement(callName)) {
        return called;
    }
    // Keyword formats may not have their calls resolved by the checker: look the name up in
    // the blocks of the definition.
    if (!m_program) {
        return nullptr;
    }
    // Blocks are searched in this fixed order and the first hit wins: integers, indexes, reals,
    // strings, general replacements, then keywords. findIn skips any block that is null.
    for (const AbstractReplacementsBlock* block :
         {static_cast<const AbstractReplacementsBlock*>(m_program->integers()),
          static_cast<const AbstractReplacementsBlock*>(m_program->indexes()),
          static_cast<const AbstractReplacementsBlock*>(m_program->reals()),
          static_cast<const AbstractReplacementsBlock*>(m_program->strings()),
          static_cast<const AbstractReplacementsBlock*>(m_program->replacements()),
          static_cast<const AbstractReplacementsBlock*>(m_program->keywords())}) {
        if (const Replacement* found = findIn(block, callName)) {
            return found;
        }
    }
    return nullptr;
}

// Reports a fatal error through the diagnostics with both line numbers and the offending format
// appended. It is declared noreturn, and the callers above rely on it not coming back.
void KeywordComparison::fail(const std::string& rule, const FormatString& format) const {
    m_diagnostics.fatalError("in", m_lineNumber.toDecimal(), m_macroLineNumber.toDecimal(),
                             rule + "\n(Invalid format string: \"" + format.format() + "\")");
}

}  // namespace valtoris
