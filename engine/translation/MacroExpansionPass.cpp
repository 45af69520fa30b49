#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CharClass.h"
#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "translation/Assembly.h"
#include "translation/MacroDefinition.h"
#include "translation/MacroPassSupport.h"
#include "vesk/DefinitionContext.h"

namespace valtoris {

// The second macro pass: every macro call is replaced by a copy of its macro's body, inserted
// right after the call line. The walk goes on into the inserted lines, so calls inside a body
// are expanded when their copies are reached.

namespace {

using Line = ProgramLine;
using LineIterator = Assembly::LineIterator;

// The word after the leading blank, up to the next blank.
std::string operationWord(std::string_view instructionField) {
    if (instructionField.size() < 2) {
        return {};
    }
    const std::size_t end = instructionField.find(' ', 1);
    return std::string(instructionField.substr(1, end == std::string_view::npos ? end : end - 1));
}

bool isCandidateName(const std::string& word, int maxLength) {
    if (word.empty() || static_cast<int>(word.size()) > maxLength) {
        return false;
    }
    if (!isAsciiLetter(word[0]) && word[0] != '_') {
        return false;
    }
    if (word.size() >= 2 && word[0] == '_' && word[1] == '_') {
        return false;
    }
    for (const char c : word) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

class CallExpander {
public:
    CallExpander(Assembly::LineList& lines, std::pmr::memory_resource& lineTexts,
                 const SymbolTable& labels, std::list<MacroDefinition>& macros,
                 const ProcessorSyntax& settings, int stringQuoteMode)
        : m_lines(lines),
          m_lineTexts(lineTexts),
          m_labels(labels),
          m_prefix(settings.macroParameterPrefix),
          m_maxLength(settings.maxLabelLength),
          m_stringQuoteMode(stringQuoteMode) {
        for (MacroDefinition& macro : macros) {
            // The first definition of a name is the one that is called.
            m_byName.emplace(macro.name(), &macro);
        }
    }

    void run() {
        if (m_byName.empty()) {
            return;
        }
        for (LineIterator it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (it->rowTranslationMark != 0 || it->instructionFieldProcessed != 1) {
                continue;
            }
            const std::string word = operationWord(it->instructionField());
            if (!isCandidateName(word, m_maxLength)) {
                continue;
            }
            const auto found = m_byName.find(word);
            if (found == m_byName.end()) {
                continue;
            }
            MacroDefinition& macro = *found->second;
            if (!macro.takeArguments(*it, m_labels, m_prefix, m_stringQuoteMode)) {
                continue;
            }
            if (!withinBounds(*it, macro)) {
                // Going on would only repeat the report for every further call.
                macro.clearArguments();
                return;
            }
            ++m_expansions;
            m_depths.push_back(static_cast<std::uint8_t>(depthOf(*it) + 1));
            expand(it, macro, m_expansions);
            macro.clearArguments();
        }
    }

private:
    // How many expansions enclose a line: 0 for a line of the program file.
    int depthOf(const Line& line) const {
        const int expansion = line.originRowMark;
        if (expansion <= 0 || static_cast<std::size_t>(expansion) >= m_depths.size()) {
            return 0;
        }
        return m_depths[static_cast<std::size_t>(expansion)];
    }

    bool withinBounds(const Line& call, const MacroDefinition& macro) const {
        if (depthOf(call) + 1 > kMaxMacroNestingDepth) {
            call.reportError("Macro \"" + macro.name() +
                             "\" cannot be expanded: macro calls are nested deeper than " +
                             std::to_string(kMaxMacroNestingDepth) +
                             " levels.\n(A macro probably calls itself, directly or through "
                             "other macros.)");
            return false;
        }
        if (m_expansions >= kMaxMacroExpansions) {
            call.reportError("Macro \"" + macro.name() +
                             "\" cannot be expanded: a program can have at most " +
                             std::to_string(kMaxMacroExpansions) + " macro expansions.");
            return false;
        }
        // The body, a line for the call's label and the end line.
        if (macro.body().size() + 2 > kMaxExpandedLines - m_lines.size()) {
            call.reportError("Macro \"" + macro.name() +
                             "\" cannot be expanded: the expanded program would have more than " +
                             std::to_string(kMaxExpandedLines) + " lines.");
            return false;
        }
        return true;
    }

    void expand(LineIterator call, MacroDefinition& macro, int expansionNumber) {
        call->rowTranslationMark = 1;
        call->mnemonicRowType = Line::MacroCallRow;
        // Everything is inserted in order before the line that followed the call.
        const LineIterator next = std::next(call);

        if (hasLabelField(*call)) {
            // The call's label names the first line of the expansion.
            Line carrier = *call;
            carrier.instructionFieldProcessed = 0;
            carrier.clearInstructionField();
            carrier.mnemonicRowType = Line::EmptyRow;
            carrier.rowTranslationMark = 0;
            m_lines.insert(next, std::move(carrier));
        }

        macro.nameAutomaticLabels(static_cast<unsigned>(expansionNumber));
        for (const Line* body : macro.body()) {
            Line copy = *body;
            // The expansion's own label and instruction text, kept together as every line's.
            const std::string label = macro.expandedLabel(*body);
            if (hasInstructionText(*body)) {
                copy.keepFields(m_lineTexts, label,
                                macro.expandedInstructionField(
                                    std::string(body->instructionField()), m_stringQuoteMode));
            } else {
                copy.keepFields(m_lineTexts, label, body->instructionField());
            }
            copy.macroRowIndex = body->originalRowIndex;
            copy.originalRowIndex = call->originalRowIndex;
            copy.originRowMark = expansionNumber;
            copy.rowTranslationMark = hasLabelField(*body) || hasInstructionText(*body) ? 0 : 1;
            m_lines.insert(next, std::move(copy));
        }

        Line end = *macro.endLine();
        end.mnemonicRowType = Line::MacroExpansionEndRow;
        end.originRowMark = expansionNumber;
        end.originalRowIndex = call->originalRowIndex;
        end.macroRowIndex = 0;
        m_lines.insert(next, std::move(end));
    }

    Assembly::LineList& m_lines;
    std::pmr::memory_resource& m_lineTexts;
    const SymbolTable& m_labels;
    std::unordered_map<std::string, MacroDefinition*> m_byName;
    const char m_prefix;
    const int m_maxLength;
    const int m_stringQuoteMode;
    int m_expansions = 0;
    // The nesting depth of every expansion, by expansion number (index 0: the program file).
    std::vector<std::uint8_t> m_depths{0};
};

}  // namespace

void Assembly::secondMacroPass(DefinitionContext& definition) {
    const ProcessorSyntax& settings = definition.settings();
    if (settings.macroBegin.empty()) {
        return;
    }
    CallExpander(m_lines, m_lineTexts, m_labelTable, m_macros, settings, m_stringQuoteMode).run();
    if (m_diagnostics.hasErrors()) {
        throw ErrorExist();
    }
}

}  // namespace valtoris
