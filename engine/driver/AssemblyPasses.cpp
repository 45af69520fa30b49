#include <stdexcept>
#include <string>
#include <unordered_map>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "driver/Assembler.h"
#include "translation/FormatCandidates.h"
#include "translation/KeywordComparison.h"
#include "translation/MachineCodeBuilder.h"
#include "translation/MatchState.h"
#include "vesk/DefinitionContext.h"
#include "vesk/front/Ast.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/Interpreter.h"

namespace valtoris {

// The two assembly passes. The first gives every line its address, enters its label, finds its
// directive or instruction and builds its machine code; lines that used a label not yet
// defined are left untranslated, and the second pass translates exactly those again and checks
// that their length and address did not change.

namespace {

const char* const kUnrecognized = "Unrecognized assembly instruction (or assembler directive)!";

int formatLineOf(const Instruction& format) {
    return format.formatLine() != 0 ? format.formatLine() : format.line();
}

std::string lookAt(int definitionLine) {
    return "\nLook at the line " + std::to_string(definitionLine) + " in VESK file!";
}

// Upper-case hexadecimal without leading zeros.
std::string hexText(const BinaryNumber& value) {
    if (value.isNegative()) {
        return "-" + hexText(-value);
    }
    const std::string digits = value.toBase(16, static_cast<int>(value.length()));
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// One pass over the line list: what stays the same for every line of it.
class AssemblyPass {
public:
    AssemblyPass(Assembler& assembler, DefinitionContext& definition, Interpreter& interpreter,
                 int passNumber)
        : m_assembler(assembler),
          m_definition(definition),
          m_settings(definition.settings()),
          m_builtIns(*definition.builtIns()),
          m_builder(&interpreter),
          m_directives(definition.tree()->directives(), m_settings.ignoreCase,
                       m_settings.separators),
          m_instructions(definition.tree()->instructions(), m_settings.ignoreCase,
                         m_settings.separators),
          m_signAlternatives(m_settings.ignoreCase, m_settings.separators),
          m_formatSteps(m_settings.ignoreCase, m_settings.separators),
          m_keywordIndex(definition),
          m_pass(passNumber) {
        m_state.definition = &definition;
        m_state.useSettings(m_settings);
        m_state.labels = &assembler.labelTable();
        m_state.builtIns = &m_builtIns;
        m_state.builder = &m_builder;
        m_state.reservedWords = &m_reservedWords;
        m_state.keywordIndex = &m_keywordIndex;
        m_state.signAlternatives = &m_signAlternatives;
        m_state.formatSteps = &m_formatSteps;
        if (m_settings.addressWidth > 0) {
            m_addressLimit = BinaryNumber::fromInt(1).shiftLeft(m_settings.addressWidth);
        }
    }

    void translate(ProgramLine& line) {
        if (m_pass == 2) {
            translateInSecondPass(line);
        } else {
            translateInFirstPass(line);
        }
    }

private:
    void translateInFirstPass(ProgramLine& line) {
        bool labelEntered = true;
        m_builtIns.currentLineHasLabel = BinaryNumber();
        if (line.labelFieldType != ProgramLine::EmptyLabel) {
            labelEntered =
                line.validateLabelNameLexicalAndLength(m_settings) &&
                Symbol::enterLabelIfValid(std::string(line.labelField()), line.macroRowIndex,
                                          line.originalRowIndex, m_assembler.labelTable(),
                                          line.labelFieldType, line.originRowMark, m_definition,
                                          line.diagnostics(), &m_reservedWords, &m_keywordIndex);
            if (labelEntered) {
                m_builtIns.currentLineHasLabel = BinaryNumber::fromInt(1);
                m_builtIns.currentLabelValue = m_builtIns.asmLC;
            }
        }
        line.rowTranslationMark = 1;
        line.setStartAddress(m_builtIns.asmLC, m_assembler.lineTexts());
        if (!labelEntered || line.instructionFieldProcessed != 1) {
            return;
        }

        setLineNumbers(line);
        m_state.strict = false;
        bool matched = translateWithBlock(line, m_directives);
        if (!matched && !m_state.strict) {
            alignForInstructions(line);
            matched = translateWithBlock(line, m_instructions);
            if (matched && line.machineCode.empty()) {
                line.reportFatal("Fatal error: Instructions cannot have empty machine code!");
            }
            if (!matched && !m_state.strict) {
                line.reportError(kUnrecognized);
            }
        }
        if (matched) {
            m_builtIns.asmLC = m_builtIns.asmLC + BinaryNumber::fromInt(m_words);
        }
    }

    void translateInSecondPass(ProgramLine& line) {
        m_builtIns.asmLC = line.startAddress();
        line.rowTranslationMark = 1;
        setLineNumbers(line);
        const bool hasLabel = line.labelFieldType != ProgramLine::EmptyLabel;
        m_builtIns.currentLineHasLabel = BinaryNumber::fromInt(hasLabel ? 1 : 0);
        if (hasLabel) {
            m_builtIns.currentLabelValue = m_builtIns.asmLC;
        }

        m_state.strict = false;
        bool matched = translateWithBlock(line, m_directives);
        if (!matched && !m_state.strict) {
            matched = translateWithBlock(line, m_instructions);
        }
        // The line matched in the first pass with its labels still unknown; if it matches
        // nothing now (a label's value is out of an operand's range), keeping the first pass's
        // placeholder would list wrong machine code as a success.
        if (!matched && !m_state.strict) {
            line.reportError(kUnrecognized);
        }
    }

    void setLineNumbers(const ProgramLine& line) {
        m_builtIns.currentLineNumber = BinaryNumber::fromInt(line.originalRowIndex);
        m_builtIns.currentMacroLineNumber = BinaryNumber::fromInt(line.macroRowIndex);
        m_builtIns.insideMacro = BinaryNumber::fromInt(line.originRowMark != 0 ? 1 : 0);
    }

    // Instructions start at a multiple of the code alignment; their label, and a label alone on
    // the rows before, follow them there.
    void alignForInstructions(ProgramLine& line) {
        if (m_settings.codeAlign <= 1) {
            return;
        }
        const BinaryNumber align = BinaryNumber::fromInt(m_settings.codeAlign);
        const BinaryNumber rest = m_builtIns.asmLC % align;
        if (rest.isZero()) {
            return;
        }
        m_builtIns.asmLC = m_builtIns.asmLC + (align - rest);
        line.setStartAddress(m_builtIns.asmLC, m_assembler.lineTexts());
        if (!m_builtIns.currentLineHasLabel.isZero()) {
            m_builtIns.currentLabelValue = m_builtIns.asmLC;
        }
        m_assembler.registerLocationCounterMove(line.originalRowIndex, line.macroRowIndex,
                                                m_builtIns.asmLC);
    }

    // Finds the line's format in the block and stores the machine code it builds. False when
    // no format matched; m_state.strict then tells whether an error was reported.
    bool translateWithBlock(ProgramLine& line, const FormatCandidates& block) {
        if (block.empty()) {
            return false;
        }
        const Instruction* format =
            line.searchBlock(block.forLine(line.instructionField()), m_state);
        if (!format) {
            return false;
        }
        const int definitionLine = formatLineOf(*format);
        std::string& code = m_code;
        code.clear();
        m_builder.buildInto(code, line, format->machineCode(), definitionLine);
        MachineCodeBuilder::normaliseWordMarksInPlace(code);
        m_words = checkWordWidths(line, code, definitionLine);

        BinaryNumber& asmLC = m_builtIns.asmLC;
        if (m_pass != 2) {
            const BinaryNumber start = line.startAddress();
            if (BinaryNumber::compare(start, asmLC) > 0) {
                line.reportFatal(
                    "Fatal error: Returning of addresse backwards is not allowed (start address > "
                    "final address)!" +
                    lookAt(definitionLine));
            }
            if (asmLC.isNegative() || (m_settings.addressWidth > 0 &&
                                       BinaryNumber::compare(asmLC, m_addressLimit) >= 0)) {
                line.reportFatal(
                    "Fatal error: Location counter asmLC is out of allowed bounds!\nasmLC has "
                    "value: 0x" +
                    hexText(asmLC));
            }
            if (BinaryNumber::compare(start, asmLC) < 0) {
                m_assembler.registerLocationCounterMove(line.originalRowIndex, line.macroRowIndex,
                                                        asmLC);
            }
        } else {
            if (code.size() != line.machineCode.size()) {
                line.reportFatal(
                    "Fatal error: Lengths of machine codes from the 1st and 2nd assembly pass are "
                    "different!" +
                    lookAt(definitionLine));
            }
            if (BinaryNumber::compare(line.address(), asmLC) != 0) {
                line.reportFatal(
                    "Fatal error: Final addresses from the 1st and 2nd assembly pass are "
                    "different!" +
                    lookAt(definitionLine));
            }
        }

        line.setAddress(asmLC, m_assembler.lineTexts());
        // The code is kept packed until the listing; the buffer it was built in serves the
        // next line.
        line.machineCode.assign(code);
        line.clearCurrentPieceLevel();
        if (format->isDirective()) {
            line.outputMark = false;
        }
        return true;
    }

    // The number of memory words of `code`, each checked for its width.
    long long checkWordWidths(const ProgramLine& line, const std::string& code,
                              int definitionLine) const {
        if (code.empty()) {
            return 0;
        }
        const std::size_t width = static_cast<std::size_t>(m_settings.memoryWordWidth);
        long long words = 1;
        std::size_t bits = 0;
        for (const char c : code) {
            if (c != '#') {
                ++bits;
                continue;
            }
            if (bits != width) {
                reportWordWidth(line, definitionLine);
            }
            bits = 0;
            ++words;
        }
        if (bits != width) {
            reportWordWidth(line, definitionLine);
        }
        return words;
    }

    [[noreturn]] void reportWordWidth(const ProgramLine& line, int definitionLine) const {
        line.reportFatal(
            "Fatal error: Every word of instruction (or directive) machine "
            "code must be " +
            std::to_string(m_settings.memoryWordWidth) + " bits long!" + lookAt(definitionLine));
    }

    Assembler& m_assembler;
    DefinitionContext& m_definition;
    const ProcessorSyntax& m_settings;
    BuiltInValues& m_builtIns;
    MachineCodeBuilder m_builder;
    FormatCandidates m_directives;
    FormatCandidates m_instructions;
    SignAlternatives m_signAlternatives;
    FormatSteps m_formatSteps;
    std::string m_code;     // the machine code of the line being translated
    long long m_words = 0;  // the number of memory words of the last line translated
    ReservedWordCache m_reservedWords;
    KeywordIndex m_keywordIndex;
    MatchState m_state;
    int m_pass;
    BinaryNumber m_addressLimit;
};

}  // namespace

void Assembler::assemblyPass(DefinitionContext& definition, int passNumber) {
    if (!m_interpreter || !definition.builtIns() || !definition.tree()) {
        throw std::logic_error("the assembly passes need the loading phase first");
    }
    definition.builtIns()->passNumber = BinaryNumber::fromInt(passNumber);
    m_interpreter->setServices(this);
    clearCurrentLine();
    if (passNumber == 2) {
        m_interpreter->runSecondPassInit();
    } else {
        m_interpreter->runFirstPassInit();
    }

    AssemblyPass pass(*this, definition, *m_interpreter, passNumber);
    // The pieces serve one line's match only; their storage passes from line to line.
    ProgramLine* previous = nullptr;
    for (auto line = m_lines.begin(); line != m_lines.end(); ++line) {
        if (line->rowTranslationMark != 0) {
            continue;
        }
        if (previous) {
            previous->passPieceStorageTo(*line);
        }
        previous = &*line;
        setCurrentLine(line);
        m_interpreter->startLine();
        try {
            pass.translate(*line);
        } catch (const ErrorOccurred&) {
            // The definition's `error` ended this line; the pass goes on.
        }
    }
    if (previous) {
        previous->resetPieceLevels();
    }
    clearCurrentLine();
    if (m_diagnostics.hasErrors()) {
        throw ErrorExist();
    }
}

}  // namespace valtoris
