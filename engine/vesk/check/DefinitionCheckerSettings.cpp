// The settings commands of the init block, the consistency of the settings after it, and the
// final rules that relate the settings to the replacements and keyword groups.
#include <algorithm>
#include <cctype>

#include "base/ProcessorSyntax.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/check/FormatText.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/SettingsCommands.h"

namespace valtoris {

namespace {

// Returns the first nonzero line in the list, or 0 when all are zero. Callers put the line of the
// command that set a value first and the init block's line last, so firstLine({0, 12}) gives 12
// when no command set the value.
int firstLine(std::initializer_list<int> lines) {
    for (int line : lines) {
        if (line != 0) {
            return line;
        }
    }
    return 0;
}

// Compares the strings character by character after std::toupper. Each char is cast to unsigned
// char so that bytes above 127 are never passed to toupper as negative values. Strings of
// different sizes are never equal.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A failed settings command has no effect; checking goes on with the next command.
void DefinitionChecker::visitSettingsCommandCall(SettingsCommandCall& node) {
    checkElement([&] {
        const int line = node.line();
        if (m_context != BlockContext::Init) {
            fail(line, "settings can only be initialized in init-block!");
        }
        // A name counts as a settings command only when it is in the settings command list and
        // builtInOf also finds a built-in for its declaration in the identification table. A user
        // declaration under the same name fails this test.
        const std::optional<SettingsCommand> command = findSettingsCommand(node.name());
        const Declaration* declaration = m_ids->lookup(node.name());
        if (!command || builtInOf(node.name(), declaration) == nullptr) {
            fail(line, "is not original settings function!");
        }
        // A call written without arguments is checked against the empty list held in none, which
        // lives until checkAndApply returns.
        const ConstantArguments none;
        const ConstantArguments& arguments = node.arguments() ? *node.arguments() : none;
        // An empty message from checkAndApply means the arguments were accepted; any other text is
        // the error, reported on the command's line.
        const std::string message = m_settingsChecks->checkAndApply(*command, arguments, line);
        if (!message.empty()) {
            fail(line, message);
        }
    });
}

// Joins the binary, decimal and hexadecimal markers, in that order and keeping duplicates, so the
// consistency rules can look for repeats and forbidden characters across all three kinds at once.
std::vector<std::string> DefinitionChecker::markers() const {
    std::vector<std::string> all = m_settings.binaryMarkers;
    all.insert(all.end(), m_settings.decimalMarkers.begin(), m_settings.decimalMarkers.end());
    all.insert(all.end(), m_settings.hexadecimalMarkers.begin(),
               m_settings.hexadecimalMarkers.end());
    return all;
}

// The line of the last base-marker command, for rules about the markers as a whole.
int DefinitionChecker::markersLine() const {
    return std::max({m_settings.binaryMarkersLine, m_settings.decimalMarkersLine,
                     m_settings.hexadecimalMarkersLine});
}

// Each rule is reported on its own; a rule about a value names the line of the command that
// set it, and a rule about a missing value the line of the init block.
void DefinitionChecker::checkSettingsConsistency(int initLine) {
    const ProcessorSyntax& s = m_settings;
    const std::vector<std::string> all = markers();
    // When no marker command ran, marker rules are reported on the init block's line.
    const int markerLine = firstLine({markersLine(), initLine});
    // An empty begin or end string, or a prefix of '\0', means that sign was never set.
    const bool macroBegin = !s.macroBegin.empty();
    const bool macroEnd = !s.macroEnd.empty();
    const bool parameterPrefix = s.macroParameterPrefix != '\0';
    auto anyMarkerContains = [&](char c) {
        return std::any_of(all.begin(), all.end(),
                           [c](const std::string& m) { return m.find(c) != std::string::npos; });
    };

    // Compares each marker with every later one and stops at the first repeat. For example, binary
    // {"b"} and hexadecimal {"b"} give all = {"b", "b"}, which is one report at markerLine.
    bool repeating = false;
    for (std::size_t i = 0; i < all.size() && !repeating; ++i) {
        repeating = std::find(all.begin() + i + 1, all.end(), all[i]) != all.end();
    }
    if (repeating) {
        report(markerLine, "sufixes or prefixes are repeating!");
    }
    if (parameterPrefix && anyMarkerContains(s.macroParameterPrefix)) {
        report(firstLine({s.macroParameterPrefixLine, markerLine}),
               "one of sufixes or prefixes contains macro parameter prefix sign!");
    }
    // Label rules apply to the macro signs only when both are set; a lone sign is reported further
    // down instead. An empty violation text means the sign passes.
    if (macroBegin && macroEnd) {
        const std::string beginViolation = labelRuleViolation(s.macroBegin, s.maxLabelLength);
        if (!beginViolation.empty()) {
            report(firstLine({s.macroBeginLine, initLine}), beginViolation);
        }
        const std::string endViolation = labelRuleViolation(s.macroEnd, s.maxLabelLength);
        if (!endViolation.empty()) {
            report(firstLine({s.macroEndLine, initLine}), endViolation);
        }
    }
    // The comment sign is checked in force, set or not: a marker holding it could never be read.
    if (anyMarkerContains(s.commentSign)) {
        report(firstLine({s.commentSignLine, markerLine}),
               "one of sufixes or prefixes contains comment sign!");
    }
    // A comma comment sign is refused as soon as either macro sign is set, even if only one of
    // them is.
    if ((macroBegin || macroEnd) && s.commentSign == ',') {
        report(firstLine({s.commentSignLine, initLine}),
               "comment sign cannot be \",\" when macro replacements are in use!");
    }
    // With ignoreCase on, "Mac" and "MAC" count as the same sign; with it off, only an exact match
    // does. The report goes on the end sign's line.
    if (macroBegin && macroEnd) {
        const int line = firstLine({s.macroEndLine, initLine});
        if (s.ignoreCase) {
            if (equalIgnoringCase(s.macroBegin, s.macroEnd)) {
                report(line,
                       "macro begin sign is equal to the macro end sign! (ignore case is "
                       "enabled)");
            }
        } else if (s.macroBegin == s.macroEnd) {
            report(line, "macro begin sign is equal to the macro end sign!");
        }
    }
    // Like the marker check, this applies to the comment sign in force, whether or not a command
    // set it.
    if (s.separators.find(s.commentSign) != std::string::npos) {
        report(firstLine({s.commentSignLine, s.separatorsLine, initLine}),
               "comment sign is equal to one of the separator signs!");
    }
    if (parameterPrefix && s.separators.find(s.macroParameterPrefix) != std::string::npos) {
        report(firstLine({s.macroParameterPrefixLine, initLine}),
               "macro prefix sign is equal to one of separator signs!");
    }
    // A width, align or word width of zero, or an empty processor name, means the command was
    // never given, so there is no command line and the init block's line is used.
    if (s.addressWidth == 0) {
        report(initLine, "address width is not set!");
    }
    if (s.codeAlign == 0) {
        report(initLine, "code align is not set!");
    }
    if (s.memoryWordWidth == 0) {
        report(initLine, "memory word width is not set!");
    }
    if (s.processorName.empty()) {
        report(initLine, "processor name is not set!");
    }
    // True exactly when one of the two macro signs is set. The report names the first nonzero of
    // the begin and end lines.
    if (macroBegin != macroEnd) {
        report(firstLine({s.macroBeginLine, s.macroEndLine, initLine}),
               "only macro begin or macro end has been set!");
    }
    // The prefix needs both macro signs; with only one set, this and the rule above both report.
    if (parameterPrefix && !(macroBegin && macroEnd)) {
        report(firstLine({s.macroParameterPrefixLine, initLine}),
               "macro parameter prefix sign has been set without macro-begin and macro-end signs "
               "being set!");
    }
    if (parameterPrefix && s.commentSign == s.macroParameterPrefix) {
        report(firstLine({s.macroParameterPrefixLine, initLine}),
               "comment sign and macro parameter prefix sign are equal!");
    }
}

// These rules need the replacements and keyword groups as well as the settings. Unlike
// checkSettingsConsistency, the macro sign rules report the stored command lines with no init-line
// fallback, so an unset line stays 0.
void DefinitionChecker::finalSettingsChecks() {
    const ProcessorSyntax& s = m_settings;
    const Program& program = *m_tree;

    if (program.keywords() != nullptr) {
        // Searches only the KeywordsGroup entries of the keywords block and skips other
        // replacement kinds there. The comparison follows the ignoreCase setting, as the macro
        // sign rules do.
        auto isKeyword = [&](const std::string& sign) {
            for (const auto& replacement : program.keywords()->replacements()) {
                const auto* group = dynamic_cast<const KeywordsGroup*>(replacement.get());
                if (group == nullptr) {
                    continue;
                }
                for (const auto& keyword : group->keywords()) {
                    if (s.ignoreCase ? equalIgnoringCase(keyword->format(), sign)
                                     : keyword->format() == sign) {
                        return true;
                    }
                }
            }
            return false;
        };
        const char* message = "MacroEnd and MacroBegin sings cannot be equal to any of keywords!";
        if (!s.macroBegin.empty() && isKeyword(s.macroBegin)) {
            report(s.macroBeginLine, message);
        }
        if (!s.macroEnd.empty() && isKeyword(s.macroEnd)) {
            report(s.macroEndLine, message);
        }
    }

    // The init line is 0 when the program has no init block; firstLine then gives 0 if the
    // setting's own line is 0 as well.
    const int initLine = program.init() ? program.init()->line() : 0;
    // A dot is reserved only when at least one reals replacement exists; an empty reals block
    // imposes nothing.
    if (program.reals() != nullptr && !program.reals()->replacements().empty()) {
        if (s.macroParameterPrefix == '.') {
            report(firstLine({s.macroParameterPrefixLine, initLine}),
                   "macro parameter prefix cannot be \".\" when reals replacements are used!");
        }
        if (s.commentSign == '.') {
            report(firstLine({s.commentSignLine, initLine}),
                   "comment sign cannot be \".\" when reals replacements are used!");
        }
    }

    // Mode 0 means the definition has no string replacements, so no quote is reserved and the
    // remaining rules are skipped.
    const int mode = m_stringQuoteMode;
    if (mode == 0) {
        return;
    }
    // In mode 1 only ' is a quote, in mode 2 only ", and in mode 3 both are; no other character
    // ever counts.
    auto isQuote = [mode](char c) { return isStringQuote(c, mode); };
    if (std::any_of(s.separators.begin(), s.separators.end(), isQuote)) {
        const int line = firstLine({s.separatorsLine, initLine});
        // The message is chosen by mode: mode 3 and mode 2 have their own texts, and mode 1 takes
        // the last branch.
        if (mode == 3) {
            report(line,
                   "separator sign cannot be equal to sign used as quotation mark in strings "
                   "in mnemonic file(` or \")!");
        } else if (mode == 2) {
            report(line,
                   "separator sign cannot be equal to sign used as quotation mark in strings "
                   "in mnemonic file(\")!");
        } else {
            report(line,
                   "separator sign cannot be equal to sign used as quotation mark in strings "
                   "in mnemonic file(`)!");
        }
    }
    if (isQuote(s.commentSign)) {
        report(firstLine({s.commentSignLine, initLine}),
               "comment sign cannot be equal to sign used as quotation mark in strings in mnemonic "
               "file(' or \")!");
    }
    if (s.macroParameterPrefix != '\0' && isQuote(s.macroParameterPrefix)) {
        report(firstLine({s.macroParameterPrefixLine, initLine}),
               "macro parameter prefix cannot be equal to sign used as quotation mark in strings "
               "in mnemonic file(` or \")!");
    }
    // A marker breaks the rule if any one of its characters is a reserved quote. One report covers
    // all markers, on the line of the last marker command or the init line.
    const std::vector<std::string> all = markers();
    const bool quoted = std::any_of(all.begin(), all.end(), [&](const std::string& marker) {
        return std::any_of(marker.begin(), marker.end(), isQuote);
    });
    if (quoted) {
        const int line = firstLine({markersLine(), initLine});
        if (mode == 1) {
            report(line,
                   "quotation mark ' is reserved for string in mnemonic file and used in "
                   "suffixes or prefixes!");
        } else if (mode == 2) {
            report(line,
                   "quotation mark \" is reserved for string in mnemonic file and used in "
                   "suffixes or prefixes!");
        } else {
            report(line,
                   "quotation mark which is reserved for string in mnemonic file are used "
                   "in suffixes or prefixes (set in init block)!");
        }
    }
}

}  // namespace valtoris
