#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vesk/front/AstReplacements.h"

namespace valtoris {

class Interpreter;
class MachineCodeSignRepl;
class ProgramLine;
struct SignTranslations;

// Turns machine-code templates into machine code text ('0' and '1', '#' between memory words)
// from the pieces of a line's current level, running the templates' VESK blocks through the
// interpreter. Every refusal is a fatal error of the line that names the format's line in the
// definition file.
class MachineCodeBuilder {
public:
    // `interpreter` runs the VESK blocks; it may be null for templates without any.
    explicit MachineCodeBuilder(Interpreter* interpreter) : m_interpreter(interpreter) {}

    // The template's text, piece by piece; word marks stay as the pieces give them. A null
    // template (a directive without machine code) gives "".
    std::string build(ProgramLine& line, const MachineCode* code, int definitionLine);
    // The same, appended to `out`, so that a caller can keep one buffer for every line.
    void buildInto(std::string& out, ProgramLine& line, const MachineCode* code,
                   int definitionLine);

    // The translations of a sign replacement whose alternative `format` matched, built into
    // `into` (whose room is reused): each from the line's current (nested) level and checked
    // against its declared length. Returns a shared copy when the machine code is constant,
    // which constantTranslationsOf gives from then on; null otherwise.
    std::shared_ptr<const SignTranslations> buildSignTranslations(
        ProgramLine& line, const SignReplacement& sign, const FormatWithTranslation& format,
        SignTranslations& into);

    // The translations of `format` when its machine code is constant and it has been matched
    // before; null otherwise.
    std::shared_ptr<const SignTranslations> constantTranslationsOf(
        const FormatWithTranslation& format) const;

    // Checks what a VESK block emitted against the block's length specification.
    static void checkVeskBlockLength(const ProgramLine& line, const std::string& emitted,
                                     const MachineCodeLengthList& length, int definitionLine);
    // Checks a sign replacement translation's text against its declared length.
    static void checkSignReplacementLength(const ProgramLine& line, const std::string& text,
                                           const MachineCodeLengthList& length, int definitionLine);

    // Runs of '#' become one, and one leading and one trailing '#' go.
    static std::string normaliseWordMarks(std::string code);
    static void normaliseWordMarksInPlace(std::string& code);
    // 0 for empty machine code, otherwise the number of '#' plus one.
    static long long wordCount(const std::string& code);

private:
    void appendReference(ProgramLine& line, const ReplacementName& reference, int definitionLine,
                         std::string& out) const;

    Interpreter* m_interpreter;
    // The translations of alternatives whose machine code is constant (bits and word marks
    // only), built once: registers and the like are matched on nearly every line.
    std::unordered_map<const FormatWithTranslation*, std::shared_ptr<const SignTranslations>>
        m_constantTranslations;
};

}  // namespace valtoris
