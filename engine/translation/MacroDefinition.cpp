/*
 * Holds one macro definition and turns a call into the text of each expanded body line.
 * takeArguments splits and checks the call's comma list and stores each argument in its parameter.
 * nameAutomaticLabels then sets the final names for the expansion number. expandedLabel and
 * expandedInstructionField read those values, the latter through substituteOutsideStrings. On a
 * refused call, and through clearArguments, the argument texts are emptied again.
 */
#include "translation/MacroDefinition.h"

#include <algorithm>

#include "translation/ProgramLine.h"
#include "translation/StringMask.h"
#include "translation/SymbolTable.h"
#include "vesk/check/FormatText.h"

namespace valtoris {

namespace {

bool matchesAt(const std::string& text, const std::vector<bool>& locked, std::size_t at,
               const std::string& name) {
    // compare takes at most the text left after at, so a name running past the end does not match.
    // When it does match, the whole span lies inside locked, and any locked character in it
    // refuses the match.
    if (text.compare(at, name.size(), name) != 0) {
        return false;
    }
    return std::none_of(locked.begin() + static_cast<std::ptrdiff_t>(at),
                        locked.begin() + static_cast<std::ptrdiff_t>(at + name.size()),
                        [](bool b) { return b; });
}

// One blank at each end of an argument or parameter piece belongs to the list's layout.
std::string stripOneBlank(std::string piece) {
    // Only one blank goes from each end: "  x" becomes " x", which takeArguments then refuses
    // because of its space.
    if (!piece.empty() && piece.front() == ' ') {
        piece.erase(0, 1);
    }
    if (!piece.empty() && piece.back() == ' ') {
        piece.pop_back();
    }
    return piece;
}

}  // namespace

std::string substituteOutsideStrings(
    const std::string& text, const std::vector<std::pair<std::string, std::string>>& replacements,
    int stringQuoteMode) {
    // Most body lines name no parameter and no label: leave them without building anything.
    if (std::none_of(replacements.begin(), replacements.end(), [&](const auto& replacement) {
            // Looks for plain substrings, strings included, so a name present only inside a string
            // still leads to the full walk, which then leaves it alone.
            return !replacement.first.empty() && text.find(replacement.first) != std::string::npos;
        })) {
        return text;
    }
    std::string current = text;
    // Characters that no later name may match: strings, and text already substituted.
    std::vector<bool> locked = stringMask(text, stringQuoteMode);
    // Each name gets one left-to-right walk over the current text that builds a new text and mask,
    // with inserted values marked locked. Example: with A to "AB" and then B to "x", "A B" becomes
    // "AB B" with its first two characters locked. The second walk then changes only the last B,
    // giving "AB x".
    for (const auto& [name, value] : replacements) {
        if (name.empty() || current.find(name) == std::string::npos) {
            continue;
        }
        std::string out;
        std::vector<bool> outLocked;
        out.reserve(current.size());
        outLocked.reserve(current.size());
        std::size_t i = 0;
        while (i < current.size()) {
            // After a match the walk resumes past the name, so overlapping occurrences are not
            // considered.
            if (!locked[i] && matchesAt(current, locked, i, name)) {
                out += value;
                outLocked.insert(outLocked.end(), value.size(), true);
                i += name.size();
            } else {
                out += current[i];
                outLocked.push_back(locked[i]);
                ++i;
            }
        }
        current.swap(out);
        locked.swap(outLocked);
    }
    return current;
}

MacroDefinition::MacroDefinition(std::string name) : m_name(std::move(name)) {}

void MacroDefinition::addParameter(std::string name) {
    m_parameters.push_back({std::move(name), {}});
}

void MacroDefinition::addAutomaticLabel(std::string label) {
    m_automaticLabels.push_back({std::move(label), {}});
}

void MacroDefinition::addBodyLine(const ProgramLine& line) {
    m_body.push_back(&line);
}

void MacroDefinition::setEndLine(const ProgramLine& line) {
    m_endLine = &line;
}

bool MacroDefinition::isParameter(const std::string& name) const {
    return std::any_of(m_parameters.begin(), m_parameters.end(),
                       [&](const Parameter& p) { return p.name == name; });
}

std::string MacroDefinition::finalName(const std::string& label, unsigned expansionNumber) {
    std::string number = std::to_string(expansionNumber);
    // Example: label L with expansion 7 gives "__L_007", while 1234 keeps all four digits, giving
    // "__L_1234".
    if (number.size() < 3) {
        number.insert(0, 3 - number.size(), '0');
    }
    return "__" + label + "_" + number;
}

void MacroDefinition::nameAutomaticLabels(unsigned expansionNumber) {
    for (AutomaticLabel& automatic : m_automaticLabels) {
        // Overwrites the names left by the previous expansion.
        automatic.finalName = finalName(automatic.label, expansionNumber);
    }
}

void MacroDefinition::clearArguments() {
    for (Parameter& parameter : m_parameters) {
        parameter.argument.clear();
    }
}

bool MacroDefinition::takeArguments(const ProgramLine& call, const SymbolTable& macroNames,
                                    char prefix, int stringQuoteMode) {
    const std::string field(call.instructionField());
    // The operation word is this macro's name, between the leading blank and one blank.
    const std::size_t start = m_name.size() + 2;
    // A field no longer than the name and its blanks gives "\n", the same as an empty list.
    const std::string arguments = start < field.size() ? field.substr(start) : "\n";
    const std::string count = std::to_string(m_parameters.size());

    if (m_parameters.empty()) {
        // With no parameters, only a list that starts at the line end is accepted.
        if (arguments[0] != '\n') {
            call.reportError("Arguments are forbidden because macro \"" + m_name +
                             "\" is defined without arguments.");
            return false;
        }
        return true;
    }
    const auto commas =
        static_cast<std::size_t>(std::count(arguments.begin(), arguments.end(), ','));
    // Counting the commas first refuses a call with too few pieces before any argument is
    // examined.
    if (commas + 1 < m_parameters.size()) {
        call.reportError("Arguments are missing. Macro \"" + m_name + "\" is defined with " +
                         count + "arguments.");
        return false;
    }

    clearArguments();
    // Only the text up to the line end is split. Example: with parameters a and b, name M and
    // field " M x, y\n", start is 3, the list is "x, y" and the pieces are "x" and "y".
    const std::string list = arguments.substr(0, arguments.find('\n'));
    bool accepted = true;
    std::size_t index = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        const std::string piece =
            stripOneBlank(list.substr(from, comma == std::string::npos ? comma : comma - from));
        std::string fault;
        // Faults are tried in this order, and only the first one found is reported for a piece;
        // the loop goes on so that every piece gets its report.
        if (piece.empty()) {
            fault = "Macro argument cannot be empty.";
        } else if (piece.find(' ') != std::string::npos) {
            fault = "Macro argument \"" + piece + "\" cannot contain spaces.";
        } else if (prefix != '\0' && piece.find(prefix) != std::string::npos) {
            fault = "Macro argument \"" + piece + "\" cannot contain macro-prefix char \"" +
                    std::string(1, prefix) + "\".";
        } else if (const Symbol* entry = macroNames.find(piece);
                   entry && entry->type() == Symbol::MacroReplacementName) {
            // Any symbol registered as a macro replacement name is refused, not only this macro's
            // own name.
            fault = "Macro argument \"" + piece + "\" cannot have the same name as its macro.";
        } else {
            const auto quote = std::find_if(piece.begin(), piece.end(), [&](char c) {
                return isStringQuote(c, stringQuoteMode);
            });
            if (quote != piece.end()) {
                fault = "Macro argument \"" + piece + "\" cannot contain quote character " +
                        std::string(1, *quote) + " for strings.";
            }
        }
        if (!fault.empty()) {
            call.reportError(fault);
            accepted = false;
        }
        // The surplus piece has been checked like the others before the count is refused.
        if (index >= m_parameters.size()) {
            call.reportError("Too many arguments. Macro \"" + m_name + "\" is defined with " +
                             count + "arguments.");
            accepted = false;
            break;
        }
        // A faulty piece leaves its parameter empty.
        if (fault.empty()) {
            m_parameters[index].argument = piece;
        }
        ++index;
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    if (!accepted) {
        // Keeps the rule that arguments are empty between expansions.
        clearArguments();
    }
    return accepted;
}

std::string MacroDefinition::expandedLabel(const ProgramLine& bodyLine) const {
    const std::string label(bodyLine.labelField());
    // Automatic and parameter labels are looked up by their text as written; a label of another
    // type, or one with no match, is returned unchanged.
    if (bodyLine.labelFieldType == ProgramLine::AutomaticLabel) {
        for (const AutomaticLabel& automatic : m_automaticLabels) {
            if (automatic.label == label) {
                return automatic.finalName;
            }
        }
    } else if (bodyLine.labelFieldType == ProgramLine::ParameterLabel) {
        for (const Parameter& parameter : m_parameters) {
            if (parameter.name == label) {
                return parameter.argument;
            }
        }
    }
    return label;
}

std::string MacroDefinition::expandedInstructionField(const std::string& field,
                                                      int stringQuoteMode) const {
    std::vector<std::pair<std::string, std::string>> replacements;
    replacements.reserve(m_automaticLabels.size() + m_parameters.size());
    // Automatic labels go first, so their final names are locked before parameters are
    // substituted, and a parameter name inside a final name stays as it is.
    for (const AutomaticLabel& automatic : m_automaticLabels) {
        replacements.emplace_back(automatic.label, automatic.finalName);
    }
    for (const Parameter& parameter : m_parameters) {
        replacements.emplace_back(parameter.name, parameter.argument);
    }
    return substituteOutsideStrings(field, replacements, stringQuoteMode);
}

}  // namespace valtoris
