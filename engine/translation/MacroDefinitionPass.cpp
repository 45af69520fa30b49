/*
 * Finds each macro definition in the program's line list, checks it and keeps the sound ones. run
 * scans for begin marks, and collect walks from each one to its end mark. Along the way it checks
 * the header's name and parameter list, every labelled body line and the end line, marking
 * accepted rows as definition rows. A definition is appended to the macro list only when its
 * header, body and end line are all sound and its body is not blank. Faults are reported on their
 * lines while scanning goes on, and firstMacroPass then throws ErrorExist if any error is
 * recorded.
 */
#include <list>
#include <string>
#include <unordered_set>

#include "base/CharClass.h"
#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "translation/Assembly.h"
#include "translation/MacroDefinition.h"
#include "translation/MacroPassSupport.h"
#include "vesk/DefinitionContext.h"

namespace valtoris {

// The first macro pass: every macro definition of the program is checked and recorded, and
// its lines are marked translated so that the assembly passes leave them alone.

namespace {

using Line = ProgramLine;
using LineIterator = Assembly::LineIterator;

bool startsLikeName(char c) {
    return isAsciiLetter(c) || c == '_';
}

bool startsWithTwoUnderscores(const std::string& name) {
    return name.size() >= 2 && name[0] == '_' && name[1] == '_';
}

void markDefinitionRow(Line& line) {
    line.originRowMark = -1;
    line.rowTranslationMark = 1;
}

// Without a valid name the messages cannot name the macro.
std::string nestedDefinitionMessage(bool validName, const std::string& name) {
    if (!validName) {
        return "Macro definition is forbidden inside body of another macro\n(Nesting of macro "
               "definitions is not allowed).";
    }
    return "Macro definition is forbidden inside body of another macro (\"" + name +
           "\").\n(Nesting of macro definitions is not allowed).";
}

std::string unterminatedMessage(bool validName, const std::string& name,
                                const std::string& endMark) {
    if (!validName) {
        return "Macro definition starting at this line is not terminated with macro-end line (" +
               endMark + ").";
    }
    return "Macro \"" + name + "\" which starts in this line is not terminated with " +
           "macro-end line (" + endMark + ").";
}

class DefinitionCollector {
public:
    DefinitionCollector(Assembly::LineList& lines, SymbolTable& labels,
                        std::list<MacroDefinition>& macros, const DefinitionContext& definition)
        : m_lines(lines),
          m_labels(labels),
          m_macros(macros),
          m_definition(definition),
          m_begin(definition.settings().macroBegin),
          m_end(definition.settings().macroEnd),
          m_prefix(definition.settings().macroParameterPrefix),
          m_maxLength(definition.settings().maxLabelLength) {}

    void run() {
        // collect returns the last line it examined, so ++it resumes after the definition's end
        // line. For an unterminated definition it returns the list's final line, and the scan
        // ends.
        for (LineIterator it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (startsWithMacroMark(it->instructionField(), m_begin)) {
                it = collect(it);
            } else if (startsWithMacroMark(it->instructionField(), m_end)) {
                // Reaching this branch means the end mark has no open definition, because collect
                // consumes every end mark that closes one.
                it->reportError("The macro end mark has appeared before the macro begin mark.");
            }
        }
    }

private:
    // Examines one definition from its begin line and records it when it is sound. Returns
    // the last line examined.
    LineIterator collect(LineIterator beginLine) {
        Line& begin = *beginLine;
        // The macro is named from the begin line's label field; checkHeader decides whether that
        // name is usable.
        MacroDefinition macro{std::string(begin.labelField())};
        bool validName = false;
        const bool headerSound = checkHeader(beginLine, macro, validName);
        // The begin row becomes a definition row only when its header is sound.
        if (headerSound) {
            begin.mnemonicRowType = Line::MacroBeginRow;
            markDefinitionRow(begin);
        }

        bool bodySound = true;
        LineIterator last = beginLine;
        LineIterator endLine = m_lines.end();
        std::unordered_set<std::string> bodyLabels;
        // Body lines are examined even after a fault, so that every fault of the definition is
        // reported in one pass.
        for (LineIterator it = std::next(beginLine); it != m_lines.end(); ++it) {
            last = it;
            if (startsWithMacroMark(it->instructionField(), m_end)) {
                endLine = it;
                break;
            }
            // A nested begin line is reported and skipped: it is neither added to the body nor
            // marked, and the walk goes on to find the outer end mark.
            if (startsWithMacroMark(it->instructionField(), m_begin)) {
                it->reportError(
                    nestedDefinitionMessage(validName, std::string(begin.labelField())));
                bodySound = false;
                continue;
            }
            // A line without a label needs no checks and joins the body as it is.
            if (!hasLabelField(*it)) {
                macro.addBodyLine(*it);
                markDefinitionRow(*it);
                continue;
            }
            // A refused label keeps its line out of the body and leaves it unmarked.
            if (!acceptBodyLabel(*it, macro, bodyLabels)) {
                bodySound = false;
                continue;
            }
            bodyLabels.emplace(it->labelField());
            macro.addBodyLine(*it);
            markDefinitionRow(*it);
            // A label naming a parameter takes that parameter's argument at expansion; any other
            // label becomes an automatic label renamed for each expansion.
            if (macro.isParameter(std::string(it->labelField()))) {
                it->labelFieldType = Line::ParameterLabel;
            } else {
                macro.addAutomaticLabel(std::string(it->labelField()));
                it->labelFieldType = Line::AutomaticLabel;
            }
        }

        // Unterminated: the walk reached the end of the list, and last is its final line.
        if (endLine == m_lines.end()) {
            begin.reportError(
                unterminatedMessage(validName, std::string(begin.labelField()), m_end), "after");
            return last;
        }
        if (!acceptEndLine(*endLine, macro)) {
            bodySound = false;
        }
        // Rows already marked during the walk keep their marks when the definition is dropped.
        if (!headerSound || !bodySound) {
            return last;
        }
        // A body in which no line has a label or instruction text is refused, even when every line
        // passed its checks.
        if (isEmptyBody(macro)) {
            endLine->reportError(
                "Macro \"" + macro.name() + "\" which end in this line has empty body.", "before");
            return last;
        }
        m_macros.push_back(std::move(macro));
        return last;
    }

    bool checkHeader(LineIterator beginLine, MacroDefinition& macro, bool& validName) {
        Line& begin = *beginLine;
        const std::string name(begin.labelField());
        bool sound = true;
        if (name.empty()) {
            begin.reportError("Missing macro replacement name.");
            sound = false;
        } else if (m_labels.registerMacroReplacement(name, begin.macroRowIndex,
                                                     begin.originalRowIndex, m_definition,
                                                     begin.diagnostics())) {
            validName = true;
            begin.labelFieldType = Line::MacroName;
            sound = checkRowBeforeDefinition(beginLine, name);
        } else {
            // registerMacroReplacement refused the name; no message is added here, and validName
            // stays false so that later messages leave the name out.
            sound = false;
        }

        const std::string text(begin.instructionField());
        // The instruction field starts with a blank and the begin mark, so blank indexes the
        // character just after the mark. Example: with mark "MACRO" and field " MACRO a, b\n",
        // index 6 is the blank and the list is "a, b".
        const std::size_t blank = m_begin.size() + 1;
        if (blank >= text.size() || text[blank] != ' ') {
            begin.reportError("At least one space is required between " + m_begin +
                              "\" and macro parameters.");
            // Without the blank, the parameter list is not parsed at all.
            return false;
        }
        // A blank followed at once by the line end means the macro has no parameters.
        if (blank + 1 < text.size() && text[blank + 1] == '\n') {
            return sound;
        }
        const std::size_t listEnd = text.find('\n', blank + 1);
        const std::string list =
            text.substr(blank + 1, listEnd == std::string::npos ? listEnd : listEnd - (blank + 1));
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = list.find(',', from);
            std::string piece =
                list.substr(from, comma == std::string::npos ? comma : comma - from);
            if (!piece.empty() && piece.front() == ' ') {
                piece.erase(0, 1);
            }
            if (!piece.empty() && piece.back() == ' ') {
                piece.pop_back();
            }
            // An empty piece, from ",," or a trailing comma, is refused and then added as an empty
            // name, which the later name comparisons skip.
            if (!checkParameter(piece, macro, begin)) {
                sound = false;
            }
            // Later names are compared with this one even when it was refused.
            macro.addParameter(piece);
            if (comma == std::string::npos) {
                break;
            }
            from = comma + 1;
        }
        return sound;
    }

    // A label written alone just before a definition would name nothing: the definition's
    // lines are no code.
    bool checkRowBeforeDefinition(LineIterator beginLine, const std::string& name) {
        // Walks back over rows that have neither a label nor instruction text, and the first other
        // row decides. A label standing alone is refused, while a row with instruction text is
        // accepted, and reaching the first line is accepted too.
        for (LineIterator it = beginLine; it != m_lines.begin();) {
            --it;
            if (!hasLabelField(*it) && !hasInstructionText(*it)) {
                continue;
            }
            if (!hasInstructionText(*it)) {
                it->reportError("Empty line with label (\"" + std::string(it->labelField()) +
                                "\") cannot stand immediately before definition of macro (\"" +
                                name + "\").");
                return false;
            }
            return true;
        }
        return true;
    }

    bool checkParameter(const std::string& name, const MacroDefinition& macro, const Line& begin) {
        if (name.empty()) {
            begin.reportError("Missing macro parameter name (or double comma).");
            return false;
        }
        const std::string quoted = "\n(Macro parameter name:\"" + name + "\").";
        const std::string prefix(1, m_prefix);
        // The length counts the prefix character as well.
        if (static_cast<int>(name.size()) > m_maxLength) {
            begin.reportError("Macro parameter name is too long. Max length is " +
                              std::to_string(m_maxLength) + "." + quoted);
            return false;
        }
        // With a prefix set, a name may start with it; rest is then the name after the prefix, and
        // otherwise it is the whole name.
        const bool prefixed = m_prefix != '\0' && name[0] == m_prefix;
        const std::string rest = prefixed ? name.substr(1) : name;
        if (prefixed && (rest.empty() || !startsLikeName(rest[0]))) {
            begin.reportError("The name of macro parameter that has macro-prefix character \"" +
                              prefix + "\",\nmust start with underscore or letter." + quoted);
            return false;
        }
        if (prefixed && startsWithTwoUnderscores(rest)) {
            begin.reportError("The name of macro parameter that has macro-prefix \ncharacter \"" +
                              prefix + "\"cannot start with two consecutive underscores." + quoted);
            return false;
        }
        if (m_prefix != '\0' && !prefixed && !startsLikeName(name[0])) {
            begin.reportError(
                "The name of macro parameter must start with letter or underscore \nor "
                "macro-prefix character \"" +
                prefix + "\"." + quoted);
            return false;
        }
        if (m_prefix == '\0' && !startsLikeName(name[0])) {
            begin.reportError("The name of macro parameter must start with letter or underscore." +
                              quoted);
            return false;
        }
        // For unprefixed names, rest is the whole name, so this covers them; prefixed names were
        // handled above.
        if (startsWithTwoUnderscores(rest)) {
            begin.reportError(
                "The name of macro parameter cannot start with two consecutive underscores." +
                quoted);
            return false;
        }
        // Starts from index 1 of rest, because its first character was checked by the rules above.
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (!isNameChar(rest[i])) {
                begin.reportError(
                    "Illegal name of macro parameter.\nIt can contain only letters, numbers, and "
                    "underscores." +
                    quoted);
                return false;
            }
        }
        // An empty earlier name was refused already; as a substring of everything it would
        // only add false reports.
        for (const MacroDefinition::Parameter& earlier : macro.parameters()) {
            // The duplicate check comes before the substring check, so equal names get this
            // message rather than the substring one.
            if (!earlier.name.empty() && earlier.name == name) {
                begin.reportError("Two macro parameters \"" + name +
                                  "\" cannot have the same names.");
                return false;
            }
        }
        // Substitution matches substrings, so a name inside another would rewrite part of each
        // occurrence of the longer one. Example: after "ab" has been declared, both "abc" and "a"
        // are refused.
        for (const MacroDefinition::Parameter& earlier : macro.parameters()) {
            if (!earlier.name.empty() && (earlier.name.find(name) != std::string::npos ||
                                          name.find(earlier.name) != std::string::npos)) {
                begin.reportError("Macro parameter name \"" + name +
                                  "\" cannot be substring of\nother macro parameter name \"" +
                                  earlier.name + "\".");
                return false;
            }
        }
        if (!begin.labelField().empty() && name == begin.labelField()) {
            begin.reportError("The macro and its parameter cannot be equal." + quoted);
            return false;
        }
        // Prefixed names skip the reserved-word lookup; when isReservedWord refuses a name, no
        // message is added here.
        if (!prefixed &&
            Symbol::isReservedWord(name, Symbol::MacroParameterSubject, begin.macroRowIndex,
                                   begin.originalRowIndex, m_definition, begin.diagnostics())) {
            return false;
        }
        // A one-letter name is accepted, with only a warning.
        if (rest.size() == 1 && isAsciiLetter(rest[0])) {
            begin.reportWarning(
                "The name of macro parameter has only one letter.\nProbably it will be mixed up "
                "with the same letters inside macro-body." +
                quoted);
        }
        return true;
    }

    // The rules for a label written in a body: it becomes an automatic label or takes the
    // argument of the parameter it names, and substitution works on substrings.
    bool acceptBodyLabel(const Line& line, const MacroDefinition& macro,
                         const std::unordered_set<std::string>& bodyLabels) {
        const std::string label(line.labelField());
        // bodyLabels holds only the labels accepted earlier in this body.
        if (bodyLabels.count(label) != 0) {
            line.reportError("Label \"" + label + "\" already exists inside the same macro body.");
            return false;
        }
        if (label == macro.name()) {
            line.reportError("Label \"" + label + "\" and its macro cannot have the same names.");
            return false;
        }
        const bool prefixed = m_prefix != '\0' && label[0] == m_prefix;
        // Labels that name a parameter skip the automatic-label rules.
        if (!macro.isParameter(label)) {
            if (prefixed) {
                line.reportError("Automatic label cannot start with macro-prefix \"" +
                                 std::string(1, m_prefix) + "\".\n(Automatic label:\"" + label +
                                 "\")");
                return false;
            }
            // Automatic labels are substituted before parameters, so a label inside a parameter
            // name would rewrite part of each occurrence of that parameter and lock it from the
            // parameter's own substitution.
            for (const MacroDefinition::Parameter& parameter : macro.parameters()) {
                if (!parameter.name.empty() && parameter.name.find(label) != std::string::npos) {
                    line.reportError("Automatic label \"" + label +
                                     "\" cannot be substring of macro parameter (\"" +
                                     parameter.name + "\").");
                    return false;
                }
            }
            // The size test already follows from find succeeding; this refuses the reverse
            // direction, a label containing a parameter name.
            for (const MacroDefinition::Parameter& parameter : macro.parameters()) {
                if (!parameter.name.empty() && parameter.name.size() <= label.size() &&
                    label.find(parameter.name) != std::string::npos) {
                    line.reportError("Automatic label \"" + label +
                                     "\" cannot be superstring of macro parameter (\"" +
                                     parameter.name + "\").");
                    return false;
                }
            }
            // automaticLabels holds only labels accepted earlier; equal labels were already
            // stopped by bodyLabels.
            for (const MacroDefinition::AutomaticLabel& other : macro.automaticLabels()) {
                if (other.label.find(label) != std::string::npos) {
                    line.reportError("The automatic label \"" + label +
                                     "\" cannot be substring of another automatic label (\"" +
                                     other.label + "\").");
                    return false;
                }
            }
            for (const MacroDefinition::AutomaticLabel& other : macro.automaticLabels()) {
                if (label.find(other.label) != std::string::npos) {
                    line.reportError("The automatic label \"" + label +
                                     "\" cannot be superstring of another automatic label (\"" +
                                     other.label + "\").");
                    return false;
                }
            }
        }
        // Parameter labels written with the prefix skip this check as well.
        if (!prefixed &&
            Symbol::isReservedWord(label, Symbol::MacroBodyLabelSubject, line.macroRowIndex,
                                   line.originalRowIndex, m_definition, line.diagnostics())) {
            return false;
        }
        return true;
    }

    bool acceptEndLine(Line& end, MacroDefinition& macro) {
        bool sound = true;
        if (hasLabelField(end)) {
            end.reportError("The ending line of macro definition cannot have label.");
            sound = false;
        }
        // The field must be exactly a blank, the end mark, one blank and the line end; with mark
        // "ENDM" that is " ENDM \n".
        if (end.instructionField() != " " + m_end + " \n") {
            end.reportError("Any kind of text is forbidden after \"" + m_end + "\".");
            sound = false;
        }
        // Only a sound end line is recorded and marked.
        if (sound) {
            macro.setEndLine(end);
            end.mnemonicRowType = Line::MacroEndRow;
            markDefinitionRow(end);
        }
        return sound;
    }

    static bool isEmptyBody(const MacroDefinition& macro) {
        for (const Line* line : macro.body()) {
            if (hasLabelField(*line) || hasInstructionText(*line)) {
                return false;
            }
        }
        return true;
    }

    Assembly::LineList& m_lines;
    SymbolTable& m_labels;
    std::list<MacroDefinition>& m_macros;
    const DefinitionContext& m_definition;
    // The marks, the prefix and the maximum label length are copied from the settings once, at
    // construction.
    const std::string m_begin;
    const std::string m_end;
    const char m_prefix;
    const int m_maxLength;
};

}  // namespace

void Assembly::firstMacroPass(DefinitionContext& definition) {
    // Without a macro-begin mark the program has no macros.
    if (definition.settings().macroBegin.empty()) {
        return;
    }
    DefinitionCollector(m_lines, m_labelTable, m_macros, definition).run();
    // Checked after the whole scan, so that the faults of every definition are reported together;
    // an error already in the diagnostics also stops here.
    if (m_diagnostics.hasErrors()) {
        throw ErrorExist();
    }
}

}  // namespace valtoris
