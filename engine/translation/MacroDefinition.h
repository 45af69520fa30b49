#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace valtoris {

class SymbolTable;
class ProgramLine;

// How far macro expansion may go. A macro that calls itself, directly or through other
// macros, would otherwise grow the program without end; the expansion counter is 16 bits wide,
// and expansion number 0 would make expanded rows look like rows of the program file.
constexpr int kMaxMacroNestingDepth = 100;
constexpr int kMaxMacroExpansions = 65535;
// Expansions times body lines could still reach billions of lines; this many lines in all,
// expanded copies included, is far beyond any real program.
constexpr std::size_t kMaxExpandedLines = std::size_t(1) << 19;

// One macro definition of the program: its parameters, the labels written in its body and
// references to its body and end lines, which stay in the line list. Between expansions the
// argument texts are empty; the final names of the automatic labels are those of the last
// expansion.
class MacroDefinition {
public:
    struct Parameter {
        std::string name;
        std::string argument;
    };
    struct AutomaticLabel {
        std::string label;  // as written in the body
        std::string finalName;
    };

    explicit MacroDefinition(std::string name);

    const std::string& name() const { return m_name; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::vector<AutomaticLabel>& automaticLabels() const { return m_automaticLabels; }
    const std::vector<const ProgramLine*>& body() const { return m_body; }
    const ProgramLine* endLine() const { return m_endLine; }

    void addParameter(std::string name);
    void addAutomaticLabel(std::string label);
    void addBodyLine(const ProgramLine& line);
    void setEndLine(const ProgramLine& line);

    bool isParameter(const std::string& name) const;

    // "__" + label + "_" + the expansion number with at least three digits.
    static std::string finalName(const std::string& label, unsigned expansionNumber);
    void nameAutomaticLabels(unsigned expansionNumber);

    // Checks the arguments of a call line (its instruction field holds this macro's name as
    // operation word), reporting every fault in the call line. On success each parameter
    // holds its argument. `macroNames` tells which arguments name a macro; `prefix` is the
    // macro-parameter prefix ('\0' for none) and `stringQuoteMode` that of the program file.
    bool takeArguments(const ProgramLine& call, const SymbolTable& macroNames, char prefix,
                       int stringQuoteMode);
    void clearArguments();

    // The label and the instruction field of the copy of a body line made by the expansion
    // in progress.
    std::string expandedLabel(const ProgramLine& bodyLine) const;
    std::string expandedInstructionField(const std::string& field, int stringQuoteMode) const;

private:
    std::string m_name;
    std::vector<Parameter> m_parameters;
    std::vector<AutomaticLabel> m_automaticLabels;
    std::vector<const ProgramLine*> m_body;
    const ProgramLine* m_endLine = nullptr;
};

// Replaces, name by name in the order given, every occurrence of the name that stands outside
// the strings of `text` (recognised by the string-quote mode of the program file) by its value.
// Matches are substrings, not whole words. Text that an earlier replacement inserted is never
// matched again, so an argument that happens to contain another parameter's name, or a final
// name that contains one, stays as it was given.
std::string substituteOutsideStrings(
    const std::string& text, const std::vector<std::pair<std::string, std::string>>& replacements,
    int stringQuoteMode);

}  // namespace valtoris
