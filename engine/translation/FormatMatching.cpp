#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/CharClass.h"
#include "base/ProcessorSyntax.h"
#include "translation/FormatCandidates.h"
#include "translation/MachineCodeBuilder.h"
#include "translation/MatchState.h"
#include "translation/ProgramLine.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

// Format matching: which directive or instruction a line is, with its operands collected as
// pieces. Positions follow one convention throughout: a step leaves the position on the last
// character it consumed, and a step that consumes nothing leaves it one before where it
// started, so that the walk always advances text and format together.

namespace {

char charAt(const std::string& text, std::size_t at) {
    return at < text.size() ? text[at] : '\0';
}

// A space of the format: a space of the text, or nothing right after a space (the leading
// space of a line, or the one a separator took along).
bool matchSpace(const std::string& text, std::size_t& position) {
    if (charAt(text, position) == ' ') {
        return true;
    }
    if (position > 0 && charAt(text, position - 1) == ' ') {
        --position;
        return true;
    }
    return false;
}

// A separator of the format: the same character, with spaces in front of it skipped and one
// space after it taken along.
bool matchSeparator(char separator, const std::string& text, std::size_t& position) {
    std::size_t p = position;
    while (charAt(text, p) == ' ') {
        ++p;
    }
    if (charAt(text, p) != separator) {
        return false;
    }
    if (charAt(text, p + 1) == ' ') {
        ++p;
    }
    position = p;
    return true;
}

// \n of the format: the operands end here (a space and the line feed follow, or the line feed
// after a space). Nothing is consumed.
bool matchOperandEnd(const std::string& text, std::size_t& position) {
    const bool atEnd =
        (charAt(text, position) == ' ' && charAt(text, position + 1) == '\n') ||
        (charAt(text, position) == '\n' && position > 0 && charAt(text, position - 1) == ' ');
    --position;
    return atEnd;
}

const char* const kReplacementNotFound =
    "Fatal error: Assembler doesn't work correctly: \nReplacement from a format string isn't "
    "found!\nLook at the method OriginalAssemblyLine::executeSearchAndCompareAlgorithm, 1st "
    "assembly pass!";

// Pieces of a nested level are removed however the nested match ends.
class NestedLevel {
public:
    explicit NestedLevel(ProgramLine& line) : m_line(line) { m_line.raisePieceLevel(); }
    ~NestedLevel() {
        if (m_raised) {
            m_line.popPieceLevel();
        }
    }
    NestedLevel(const NestedLevel&) = delete;
    NestedLevel& operator=(const NestedLevel&) = delete;

    void leave() {
        m_line.popPieceLevel();
        m_raised = false;
    }

private:
    ProgramLine& m_line;
    bool m_raised = true;
};

// Whether `format` certainly fails at `position` of `text` on its leading plain text, before
// any blank, separator, escape or call: the same comparison that the full match would make
// first. Most alternatives of a register operand, and many formats of a mnemonic's first
// letter, fail on their second character; this spares them the full match.
bool failsOnPlainText(const std::string& format, const std::string& text, std::size_t position,
                      const MatchState& state) {
    for (const char c : format) {
        if (c == ' ' || c == '\t' || c == '\\' || c == '\n' || c == '`' || state.isSeparator(c) ||
            position >= text.size()) {
            return false;
        }
        if ((state.settings->ignoreCase ? toUpperAscii(c) : c) != text[position]) {
            return true;
        }
        ++position;
    }
    return false;
}

// What the match of an alternative needs: the alternative, and what it can skip (nothing
// when the alternatives come without an index).
const FormatWithTranslation& formatOf(const std::unique_ptr<FormatWithTranslation>& alternative) {
    return *alternative;
}
const FormatWithTranslation& formatOf(const SignAlternatives::Alternative* alternative) {
    return *alternative->format;
}
const SignAlternatives::Alternative* preparedOf(const std::unique_ptr<FormatWithTranslation>&) {
    return nullptr;
}
const SignAlternatives::Alternative* preparedOf(const SignAlternatives::Alternative* alternative) {
    return alternative;
}

// The nested match of a sign replacement: the first of `alternatives` (the replacement's own,
// in their order, or the part of them that can start at the position) that matches, one
// piece level up. A plain-text alternative with constant translations needs no level of its
// own: it is raised for the first alternative that is matched the full way.
template <class Alternatives>
bool matchAlternatives(ProgramLine& line, const std::string& text, std::size_t& position,
                       const SignReplacement& sign, const Alternatives& alternatives,
                       MatchState& state, const std::string& callName) {
    std::optional<NestedLevel> nested;
    for (const auto& entry : alternatives) {
        const FormatWithTranslation& alternative = formatOf(entry);
        const SignAlternatives::Alternative* prepared = preparedOf(entry);
        const std::size_t start = position;
        const bool plain = prepared && !prepared->plainText.empty();
        if (plain && !prepared->matchesAt(text, position)) {
            // Fails as the full match would, without a piece or a message.
        } else if (plain && prepared->constant) {
            position = start + prepared->plainText.size() - 1;
            if (nested) {
                nested->leave();
            }
            line.appendSignPiece(callName, &sign, prepared->constant);
            return true;
        } else {
            if (!nested) {
                nested.emplace(line);
            }
            if (!failsOnPlainText(alternative.format(), text, position, state) &&
                line.executeSearchAndCompareAlgorithm(alternative, position, text, state)) {
                if (!state.builder) {
                    throw std::logic_error("a sign replacement needs a machine code builder");
                }
                if (std::shared_ptr<const SignTranslations> constant =
                        state.builder->constantTranslationsOf(alternative)) {
                    if (prepared) {
                        prepared->constant = constant;
                    }
                    nested->leave();
                    line.appendSignPiece(callName, &sign, std::move(constant));
                    return true;
                }
                // Built in place into the piece, which is appended once the nested level
                // whose pieces the translations read is gone.
                std::unique_ptr<MachineCodeSignRepl> piece = line.takeSignPiece();
                std::shared_ptr<const SignTranslations> constant =
                    state.builder->buildSignTranslations(line, sign, alternative,
                                                         piece->remakeOwn(callName, &sign));
                if (prepared) {
                    prepared->constant = std::move(constant);
                }
                nested->leave();
                line.appendPiece(std::move(piece));
                return true;
            }
            position = start;
            line.clearCurrentPieceLevel();
        }
        if (state.strict) {
            return false;
        }
    }
    return false;
}

}  // namespace

const MachineCodeBase* ProgramLine::getPieceOfReplacementMachineCode(
    const std::string& name) const {
    return findPiece(currentPieces(), name);
}

const Instruction* ProgramLine::searchBlock(const std::vector<const Instruction*>& formats,
                                            MatchState& state) {
    const std::string& text = state.lineText.assign(instructionField());
    for (const Instruction* format : formats) {
        std::size_t position = 1;
        if (!failsOnPlainText(format->format(), text, position, state) &&
            executeSearchAndCompareAlgorithm(*format, position, text, state)) {
            return format;
        }
        clearCurrentPieceLevel();
        if (state.strict) {
            return nullptr;
        }
    }
    return nullptr;
}

bool ProgramLine::executeSearchAndCompareAlgorithm(const FormatString& format,
                                                   std::size_t& position, const std::string& text,
                                                   MatchState& state) {
    if (!state.formatSteps) {
        const FormatStepList steps =
            FormatStepList::read(format, state.settings->ignoreCase, state.separatorTable);
        return matchSteps(steps, position, text, state);
    }
    return matchSteps(state.formatSteps->of(format), position, text, state);
}

bool ProgramLine::matchSteps(const FormatStepList& list, std::size_t& position,
                             const std::string& text, MatchState& state) {
    const FormatStep* step = list.steps.data();
    const FormatStep* const end = step + list.steps.size();
    if (step == end) {
        --position;
        return true;
    }
    // Each step leaves the position on its last character; the next starts one further.
    bool matched = false;
    for (; position < text.size(); ++step, ++position) {
        bool ok = false;
        switch (step->kind) {
            case FormatStep::Kind::Space:
                ok = matchSpace(text, position);
                break;
            case FormatStep::Kind::Separator:
                ok = matchSeparator(step->separator, text, position);
                break;
            case FormatStep::Kind::OptionalSpace:
                if (charAt(text, position) != ' ') {
                    --position;
                }
                ok = true;
                break;
            case FormatStep::Kind::OperandEnd:
                ok = matchOperandEnd(text, position);
                break;
            case FormatStep::Kind::Text: {
                // Character by character, as far as the text goes: a text that ends inside
                // the step ends the match as it stands.
                const char* wanted = list.text.data() + step->textStart;
                for (std::uint32_t k = 0;; ++k) {
                    if (wanted[k] != text[position]) {
                        return false;
                    }
                    matched = true;
                    if (k + 1 == step->textLength) {
                        break;
                    }
                    if (++position >= text.size()) {
                        return true;
                    }
                }
                ok = true;
                break;
            }
            case FormatStep::Kind::Call: {
                const FormatCall& call = step->call;
                if (call.close == std::string::npos || !call.replacement) {
                    reportFatal(kReplacementNotFound);
                }
                state.strict = call.strict;
                ok = compareReplacement(text, position, *call.replacement, state, call.name);
                break;
            }
        }
        if (!ok) {
            return false;
        }
        matched = true;
        if (step + 1 == end) {
            return true;
        }
    }
    return matched;
}

bool ProgramLine::compareReplacement(const std::string& text, std::size_t& position,
                                     const Replacement& replacement, MatchState& state,
                                     const std::string& callName) {
    bool matched = false;
    switch (replacement.replacementKind()) {
        case ReplacementKind::Sign:
            matched = matchSignReplacement(
                text, position, static_cast<const SignReplacement&>(replacement), state, callName);
            break;
        case ReplacementKind::Index:
            matched = recogniseIndex(
                text, position, static_cast<const IndexReplacement&>(replacement), callName, state);
            break;
        case ReplacementKind::Real:
            matched = recogniseReal(text, position, static_cast<const RealNumber&>(replacement),
                                    callName, state);
            break;
        case ReplacementKind::Integer:
            matched = recogniseInteger(text, position, static_cast<const Integer&>(replacement),
                                       callName, state);
            break;
        case ReplacementKind::String:
            matched =
                recogniseString(text, position, static_cast<const StringReplacement&>(replacement),
                                callName, state);
            break;
        case ReplacementKind::KeywordsGroup:
            reportFatal(
                "Fatal error: Assembler or Parser doesn't work correctly:\nIn the 1st assembly "
                "pass replacement type is keyword group!\nLook at the method "
                "OriginalAssemblyLine::compareReplacement!");
    }
    if (matched) {
        state.strict = false;
    }
    return matched;
}

bool ProgramLine::matchSignReplacement(const std::string& text, std::size_t& position,
                                       const SignReplacement& sign, MatchState& state,
                                       const std::string& callName) {
    if (state.signAlternatives) {
        return matchAlternatives(*this, text, position, sign,
                                 state.signAlternatives->forNext(sign, charAt(text, position)),
                                 state, callName);
    }
    return matchAlternatives(*this, text, position, sign, sign.formats(), state, callName);
}

}  // namespace valtoris
