#include "translation/FormatCandidates.h"

#include "base/CharClass.h"
#include "vesk/front/Ast.h"

namespace valtoris {

namespace {

// The text a format matches when it is plain text only, as the match compares it; empty when
// it has a blank, a separator, an escape, a call or a line feed (or is empty).
std::string plainTextOf(const std::string& format, bool ignoreCase, const std::string& separators) {
    std::string plain;
    plain.reserve(format.size());
    for (const char c : format) {
        if (c == ' ' || c == '\t' || c == '\\' || c == '\n' || c == '`' || c == '\0' ||
            isOneOf(separators, c)) {
            return std::string();
        }
        plain += ignoreCase ? toUpperAscii(c) : c;
    }
    return plain;
}

}  // namespace

int requiredFirstCharacter(const std::string& format, std::size_t from, bool ignoreCase,
                           const std::string& separators, bool separatorsArePlain) {
    if (from >= format.size()) {
        return kAnyCharacter;
    }
    const char c = format[from];
    if (c == ' ' || c == '\t' || c == '\\' || c == '`' || c == '\n' || c == '\0') {
        return kAnyCharacter;
    }
    if (isOneOf(separators, c)) {
        // A separator matches itself exactly, but only where no space can come before it.
        return separatorsArePlain ? static_cast<unsigned char>(c) : kAnyCharacter;
    }
    return static_cast<unsigned char>(ignoreCase ? toUpperAscii(c) : c);
}

FormatCandidates::FormatCandidates(const DirectivesBlock* block, bool ignoreCase,
                                   const std::string& separators) {
    if (!block) {
        return;
    }
    for (const auto& instruction : block->instructions()) {
        const std::string& format = instruction->format();
        // The leading blanks of a format match the one leading blank of the instruction field.
        std::size_t i = 0;
        while (i < format.size() && (format[i] == ' ' || format[i] == '\t')) {
            ++i;
        }
        m_index.add(instruction.get(),
                    requiredFirstCharacter(format, i, ignoreCase, separators, true));
    }
}

const std::vector<const Instruction*>& FormatCandidates::forLine(
    std::string_view instructionField) const {
    // The text proper starts after the one leading blank of a prepared instruction field.
    if (instructionField.size() < 2 || instructionField[0] != ' ' || instructionField[1] == ' ') {
        return m_index.all();
    }
    return m_index.startingWith(static_cast<unsigned char>(instructionField[1]));
}

SignAlternatives::Entry& SignAlternatives::entryOf(const SignReplacement& sign) {
    auto found = m_bySign.find(&sign);
    if (found == m_bySign.end()) {
        found = m_bySign.emplace(&sign, Entry()).first;
        Entry& entry = found->second;
        entry.alternatives.reserve(sign.formats().size());
        for (const auto& alternative : sign.formats()) {
            Alternative prepared;
            prepared.format = alternative.get();
            prepared.plainText = plainTextOf(alternative->format(), m_ignoreCase, m_separators);
            entry.alternatives.push_back(std::move(prepared));
        }
        for (const Alternative& alternative : entry.alternatives) {
            entry.index.add(&alternative,
                            requiredFirstCharacter(alternative.format->format(), 0, m_ignoreCase,
                                                   m_separators, false));
        }
    }
    m_recent.remember(&sign, &found->second);
    return found->second;
}

FormatCall FormatCall::read(const FormatString& format, std::size_t open) {
    const std::string& text = format.format();
    FormatCall call;
    call.close = text.find('`', open + 1);
    if (call.close == std::string::npos) {
        return call;
    }
    call.name = text.substr(open + 1, call.close - open - 1);
    call.strict = !call.name.empty() && call.name[0] == '=';
    if (call.strict) {
        call.name.erase(0, 1);
    }
    call.replacement = format.findCalledReplacement(call.name);
    return call;
}

FormatStepList FormatStepList::read(const FormatString& format, bool ignoreCase,
                                    const std::array<bool, 256>& separators) {
    using Kind = FormatStep::Kind;
    const std::string& f = format.format();
    FormatStepList list;
    list.text.reserve(f.size());
    const auto add = [&list](Kind kind) -> FormatStep& {
        list.steps.emplace_back();
        list.steps.back().kind = kind;
        return list.steps.back();
    };
    // Consecutive characters to compare make one step.
    const auto addCharacter = [&list, &add](char c) {
        if (list.steps.empty() || list.steps.back().kind != Kind::Text) {
            add(Kind::Text).textStart = static_cast<std::uint32_t>(list.text.size());
        }
        list.text += c;
        ++list.steps.back().textLength;
    };
    // The order of the tests is the order of precedence: a separator that is also a
    // backslash or a quote is a separator.
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == ' ' || c == '\t') {
            add(Kind::Space);
        } else if (separators[static_cast<unsigned char>(c)]) {
            add(Kind::Separator).separator = c;
        } else if (c == '\\' && i + 1 < f.size()) {
            const char next = f[i + 1];
            if (next == '_') {
                add(Kind::OptionalSpace);
                ++i;
            } else if (next == 'n') {
                add(Kind::OperandEnd);
                ++i;
            } else if (next == '\\' || next == '`' || next == '"') {
                addCharacter(next);
                ++i;
            } else {
                // A backslash before anything else is itself; the next character is read on
                // its own.
                addCharacter(c);
            }
        } else if (c == '`') {
            FormatStep& step = add(Kind::Call);
            step.call = FormatCall::read(format, i);
            if (step.call.close == std::string::npos) {
                break;
            }
            i = step.call.close;
        } else {
            // A line feed is compared as itself, like any character.
            addCharacter(ignoreCase ? toUpperAscii(c) : c);
        }
    }
    return list;
}

FormatSteps::FormatSteps(bool ignoreCase, const std::string& separators)
    : m_ignoreCase(ignoreCase), m_separators(characterTable(separators)) {}

const FormatStepList& FormatSteps::lookUp(const FormatString& format) {
    auto found = m_steps.find(&format);
    if (found == m_steps.end()) {
        found = m_steps.emplace(&format, FormatStepList::read(format, m_ignoreCase, m_separators))
                    .first;
    }
    m_recent.remember(&format, &found->second);
    return found->second;
}

}  // namespace valtoris
