/*
 * Two label-name checks of ProgramLine, sharing small helpers for the prefix, double-underscore,
 * first-character and name-character tests. checkLabelWhenPrepared checks a label as its line is
 * prepared. validateLabelNameLexicalAndLength runs in the first assembly pass and dispatches on
 * labelFieldType: a normal label is checked only for a leading macro-parameter prefix, while a
 * label made from a macro parameter gets the length, double-underscore and character rules. Each
 * check reports through reportError and returns false at the first rule that is broken.
 */
#include <string>
#include <string_view>

#include "base/CharClass.h"
#include "base/ProcessorSyntax.h"
#include "translation/ProgramLine.h"

namespace valtoris {

// The label name rules: the check made when a line is prepared and the check of the first
// assembly pass.

namespace {

// A '\0' prefix means none is set, so it never matches.
bool startsWith(std::string_view text, char c) {
    return c != '\0' && !text.empty() && text[0] == c;
}

bool startsWithTwoUnderscores(std::string_view text) {
    return text.size() >= 2 && text[0] == '_' && text[1] == '_';
}

bool hasLegalFirstChar(std::string_view text) {
    return !text.empty() && (isAsciiLetter(text[0]) || text[0] == '_');
}

// Empty text passes here; the first-character test is what rejects an empty label.
bool hasOnlyNameChars(std::string_view text) {
    for (const char c : text) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Rules are tried in order (length, double underscore, first character, remaining characters), and
// only the first one that fails is reported. Example: with macros enabled and a maximum of 32, a
// 40-character label starting with "__" reports only the length.
bool ProgramLine::checkLabelWhenPrepared(std::string_view label,
                                         const ProcessorSyntax& settings) const {
    // An empty macroBegin is taken as a syntax without macros. That turns off both the pass for
    // parameter-prefixed labels and the double-underscore rule.
    const bool macros = !settings.macroBegin.empty();
    // A label made of a macro parameter gets its final name only in an expansion.
    if (macros && startsWith(label, settings.macroParameterPrefix)) {
        return true;
    }
    // Made only for a message: every label of a program comes here.
    const auto named = [&label] { return "\n(Label name:\"" + std::string(label) + "\")"; };
    if (static_cast<long long>(label.size()) > settings.maxLabelLength) {
        reportError("The maximum label length (" + std::to_string(settings.maxLabelLength) +
                    ") is exceeded." + named());
        return false;
    }
    // Names starting with two underscores are left to the automatic labels of expansions.
    if (macros && startsWithTwoUnderscores(label)) {
        reportError("Label name cannot start with two consecutive underscores." + named());
        return false;
    }
    if (!hasLegalFirstChar(label)) {
        reportError("The first character in label must be letter or underscore." + named());
        return false;
    }
    if (!hasOnlyNameChars(label)) {
        reportError("Label name can contain only letters, numbers, and underscores." + named());
        return false;
    }
    return true;
}

bool ProgramLine::validateLabelNameLexicalAndLength(const ProcessorSyntax& settings) const {
    const std::string_view label = labelField();
    const char prefix = settings.macroParameterPrefix;
    // Empty and automatic labels pass unchecked.
    switch (labelFieldType) {
        case EmptyLabel:
        case AutomaticLabel:
            return true;
        case NormalLabel:
            // A normal label is checked here only for starting with the macro-parameter prefix.
            if (startsWith(label, prefix)) {
                reportError("Label name " + std::string(label) +
                            " is illegal.\nThe starting character cannot be macro-prefix "
                            "character " +
                            std::string(1, prefix));
                return false;
            }
            return true;
        // A parameter label's final name comes from the macro argument, so it is checked here
        // against the full rules. The double-underscore rule applies whatever the macro syntax is,
        // unlike in checkLabelWhenPrepared.
        case ParameterLabel:
            if (static_cast<long long>(label.size()) > settings.maxLabelLength) {
                reportError("Label name " + std::string(label) +
                            " (as defined by macro parameter) is too long.\nMax length is " +
                            std::to_string(settings.maxLabelLength) + ".");
                return false;
            }
            if (startsWithTwoUnderscores(label)) {
                reportError("Label name " + std::string(label) +
                            " (as defined by macro parameter) is illegal.\nIt cannot start "
                            "with two conecutive underscores.");
                return false;
            }
            if (!hasLegalFirstChar(label)) {
                reportError("Label name " + std::string(label) +
                            " (as defined by macro parameter) is illegal.\nThe starting "
                            "character must be letter or underscore.");
                return false;
            }
            if (!hasOnlyNameChars(label)) {
                reportError("Label name " + std::string(label) +
                            " (as defined by macro parameter) is illegal.\nThe name can contain "
                            "only letters, digits, and underscores.");
                return false;
            }
            return true;
        // A label of the macro-name type reaching this pass is reported as a fatal error.
        case MacroName:
            reportFatal(
                "Fatal error: In the 1st assembly pass a label type is macroReplacementName.\n"
                "That line should be marked as translated. Check the 1st macro pass methods.\n"
                "Look at the method \"OriginalAssemblyLine::validateLabelNameLexicalAndLength.");
        default:
            return true;
    }
}

}  // namespace valtoris
