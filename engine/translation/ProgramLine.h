#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "base/BinaryNumber.h"
#include "translation/CompactNumber.h"
#include "translation/PackedMachineCode.h"

namespace valtoris {

class DefinitionContext;
class Diagnostics;
class FormatString;
struct FormatStepList;
class IndexReplacement;
class Instruction;
class Integer;
class MachineCodeBase;
class MachineCodeIntegerRepl;
class MachineCodeSignRepl;
struct SignTranslations;
class RealNumber;
class Replacement;
class ProcessorSyntax;
class SignReplacement;
class StringReplacement;
struct MatchState;

// One line of the assembly program with the marks that the phases set on it. Every
// diagnostic about the line is raised by the line itself, located at its row indexes.
//
// The phases read and write the data fields directly; the behaviour is spread over several
// files: preparation and the piece levels here, the label name rules in LabelNameRules.cpp,
// and the recognisers and format matching in their own files.
class ProgramLine {
public:
    // Label field type marks.
    enum LabelType {
        NormalLabel = 0,
        EmptyLabel = 1,
        MacroName = 2,
        AutomaticLabel = 3,
        ParameterLabel = 4
    };
    // Mnemonic row types.
    enum RowType {
        EmptyRow = 0,
        InstructionRow = 1,
        MacroCallRow = 2,
        MacroExpansionEndRow = 3,
        MacroBeginRow = 4,
        MacroEndRow = 5
    };
    // The pieces of one nesting level, in the order of the calls that made them.
    using Pieces = std::vector<std::unique_ptr<MachineCodeBase>>;

    // A copy takes every field but no pieces (see PieceLevels).
    ProgramLine()
        : labelFieldProcessed(0),
          labelFieldType(EmptyLabel),
          instructionFieldProcessed(1),
          mnemonicRowType(InstructionRow),
          rowTranslationMark(0),
          outputMark(true) {}
    // A line that reports to `diagnostics` (prepare sets them too).
    explicit ProgramLine(Diagnostics& diagnostics) : ProgramLine() {
        m_pieces.setDiagnostics(&diagnostics);
    }
    ~ProgramLine() = default;
    ProgramLine(const ProgramLine&) = default;
    ProgramLine& operator=(const ProgramLine&) = default;
    ProgramLine(ProgramLine&&) = default;
    ProgramLine& operator=(ProgramLine&&) = default;

    // The program reader prepares every line once: cuts the comment, folds case, splits label and
    // instruction field, normalises white space, checks the label and sets the row marks. Errors
    // are errors of this line; after one the line goes on with an empty code part. The line reports
    // to `diagnostics` from here on. The line keeps a view of `text` as its raw text, so `text`
    // must live as long as the line (the assembling keeps the program).
    void prepare(std::string_view text, std::uint16_t row, Diagnostics& diagnostics,
                 DefinitionContext& definition, int stringQuoteMode,
                 std::pmr::memory_resource& texts);

    // The check of the first assembly pass (LabelNameRules.cpp), by the label field type mark.
    // False (after reporting) when the label must not be entered.
    bool validateLabelNameLexicalAndLength(const ProcessorSyntax& settings) const;

    // The literal recognisers (LiteralRecognisers.cpp). Each reads the literal that starts at
    // `position` of `text` (the instruction field), checks it against the declaration, appends one
    // piece named `callName` to the current level and leaves `position` on the last character
    // consumed. `state.strict` is the report flag: a failure is reported only while it is set,
    // except the few that are always reported, which set it. A failure appends nothing and leaves
    // `position` as it was.
    bool recogniseInteger(const std::string& text, std::size_t& position,
                          const Integer& declaration, const std::string& callName,
                          MatchState& state);
    bool recogniseIndex(const std::string& text, std::size_t& position,
                        const IndexReplacement& declaration, const std::string& callName,
                        MatchState& state);
    bool recogniseReal(const std::string& text, std::size_t& position,
                       const RealNumber& declaration, const std::string& callName,
                       MatchState& state);
    bool recogniseString(const std::string& text, std::size_t& position,
                         const StringReplacement& declaration, const std::string& callName,
                         MatchState& state);

    // Format matching (FormatMatching.cpp): the first of `formats` (in their order) that the
    // instruction field matches, with its pieces left in level 0; null when none does.
    // `state.strict` set on return means that an error of the line has been reported.
    const Instruction* searchBlock(const std::vector<const Instruction*>& formats,
                                   MatchState& state);
    // Compares `format` with `text` from `position`; on a match `position` is on the last
    // character consumed (one before where it started when nothing was consumed).
    bool executeSearchAndCompareAlgorithm(const FormatString& format, std::size_t& position,
                                          const std::string& text, MatchState& state);
    // The same with the format read into steps.
    bool matchSteps(const FormatStepList& steps, std::size_t& position, const std::string& text,
                    MatchState& state);
    // One replacement call at `position`, dispatched by the replacement's kind.
    bool compareReplacement(const std::string& text, std::size_t& position,
                            const Replacement& replacement, MatchState& state,
                            const std::string& callName);
    // The piece of the current level called `name`, or null.
    const MachineCodeBase* getPieceOfReplacementMachineCode(const std::string& name) const;

    std::string rowNumberText() const { return std::to_string(originalRowIndex); }
    std::string macroRowNumberText() const { return std::to_string(macroRowIndex); }
    void reportError(const std::string& message, const std::string& positionWord = "in") const;
    [[noreturn]] void reportFatal(const std::string& message) const;
    void reportWarning(const std::string& message) const;
    // The diagnostics of the assembling the line belongs to.
    Diagnostics& diagnostics() const { return *m_pieces.diagnostics(); }

    // Machine code piece levels: level 0 is the format being matched; each nested replacement call
    // works one level up. Storage is made on first use and given back by resetPieceLevels, so that
    // the many lines that are not being matched carry none.
    void appendPiece(std::unique_ptr<MachineCodeBase> piece);
    // The same for the two kinds made on nearly every line, reusing a piece of that kind
    // that an earlier match on this line (or on the lines the storage came from) let go.
    MachineCodeIntegerRepl& appendIntegerPiece(const std::string& name, BinaryNumber value,
                                               const Integer* declaration);
    void appendSignPiece(const std::string& name, const SignReplacement* declaration,
                         std::shared_ptr<const SignTranslations> translations);
    // A sign-replacement piece in no level, to be remade by the caller and appended with
    // appendPiece: a spare one when there is one, so that its translations' room is reused.
    std::unique_ptr<MachineCodeSignRepl> takeSignPiece();
    Pieces& currentPieces();
    const Pieces& currentPieces() const;
    unsigned currentPieceLevel() const {
        const PieceLevels::Levels* levels = m_pieces.storage();
        return levels ? levels->current : 0;
    }
    // The levels in use; empty when nothing has been stored since the last reset.
    const std::vector<Pieces>& pieceLevels() const;
    // Removes the pieces of the current level: integer and sign-replacement pieces are kept
    // for reuse by the storage, the others are deleted.
    void clearCurrentPieceLevel();
    // Enters a nested call: the next level becomes current and starts empty.
    void raisePieceLevel();
    // Leaves a nested call: the current level's pieces are deleted and the level below
    // becomes current. At level 0 the level is only cleared.
    void popPieceLevel();
    // Back to one empty level, with no storage.
    void resetPieceLevels();
    // Back to one empty level, handing the storage to `next` (which has none) instead of
    // giving it back: lines matched one after the other then allocate it once.
    void passPieceStorageTo(ProgramLine& next);

    void dump(std::ostream& out) const;

    // The raw text as read: a view into the program text that the assembling keeps, which
    // spares every line a copy of its own.
    std::string_view assemblyLine() const { return {m_rawText, m_rawLength}; }
    void setAssemblyLine(std::string_view text);
    // The label field, as written.
    std::string_view labelField() const { return {m_fieldTexts, m_labelLength}; }
    // The instruction text in its normalised shape: a leading space, single spaces outside
    // strings, and " " plus a line feed at the end; empty (or one space) for an empty row.
    std::string_view instructionField() const {
        return {m_fieldTexts + m_labelLength, m_instructionLength};
    }
    // Both fields, copied one after the other into `texts`: one assembling's fields are kept
    // there instead of each line holding strings, and one pointer finds both.
    void keepFields(std::pmr::memory_resource& texts, std::string_view label,
                    std::string_view instruction);
    void clearInstructionField() { m_instructionLength = 0; }

    // The location counter at the end of the line's translation, and where it started.
    BinaryNumber address() const { return m_address.value(); }
    BinaryNumber startAddress() const { return m_startAddress.value(); }
    // `store` keeps an address too long for the record; it must outlive the line (the
    // assembling's texts do).
    void setAddress(const BinaryNumber& value, std::pmr::memory_resource& store) {
        m_address.assign(value, store);
    }
    void setStartAddress(const BinaryNumber& value, std::pmr::memory_resource& store) {
        m_startAddress.assign(value, store);
    }

    // Every line of a program has a record, so the record is laid out without gaps: pointers
    // and words first, then lengths, rows and marks. A program has at most 65,535 rows (a
    // macro row is a row of the program), and the marks take a few values each.

    PackedMachineCode machineCode;

private:
    const char* m_rawText = nullptr;
    const char* m_fieldTexts = nullptr;
    CompactNumber m_address;
    CompactNumber m_startAddress;

    // The length of the code part of `code`: the text before the comment sign, or nothing
    // after an error of the line (reported). `strings` tells whether a string opens in it.
    std::size_t codeLength(std::string_view code, char commentSign, int stringQuoteMode,
                           bool& strings) const;
    // The label about to be kept as the label field.
    bool checkLabelWhenPrepared(std::string_view label, const ProcessorSyntax& settings) const;
    // The nested match of a sign replacement's alternatives, one piece level up.
    bool matchSignReplacement(const std::string& text, std::size_t& position,
                              const SignReplacement& sign, MatchState& state,
                              const std::string& callName);
    // Reports `message` when `report` is set; always false, for the recognisers' failures.
    bool refuse(bool report, const std::string& message) const;

    // The line's diagnostics and its piece storage, in one word: nearly every line carries
    // only the diagnostics; the storage, made on first use, holds them while it exists.
    // Pieces belong to the match in progress on one line and are never shared: a copy of the
    // levels is the diagnostics and one empty level, and a moved-from line keeps its
    // diagnostics and one empty level too. No storage stands for one empty level 0.
    class PieceLevels {
    public:
        struct Levels {
            Diagnostics* diagnostics = nullptr;
            std::vector<Pieces> levels;  // never empty
            unsigned current = 0;
            // Emptied levels above the ones in use, with their room for pieces.
            std::vector<Pieces> spare;
            // Removed pieces of the kinds made on nearly every line, to be made again in place.
            std::vector<std::unique_ptr<MachineCodeIntegerRepl>> spareIntegers;
            std::vector<std::unique_ptr<MachineCodeSignRepl>> spareSigns;

            // Empties `level`, keeping its integer and sign-replacement pieces as spares.
            void release(Pieces& level);
        };

        PieceLevels() = default;
        ~PieceLevels();
        PieceLevels(const PieceLevels& other) : m_word(wordOf(other.diagnostics())) {}
        PieceLevels& operator=(const PieceLevels& other);
        PieceLevels(PieceLevels&& other) noexcept : m_word(other.m_word) {
            other.m_word = wordOf(diagnostics());
        }
        PieceLevels& operator=(PieceLevels&& other) noexcept;

        Diagnostics* diagnostics() const {
            const Levels* levels = storage();
            return levels ? levels->diagnostics : reinterpret_cast<Diagnostics*>(m_word);
        }
        void setDiagnostics(Diagnostics* diagnostics);
        // The storage, or null. The low bit of the word tells a storage from diagnostics:
        // both are objects aligned to more than one byte.
        Levels* storage() const {
            return (m_word & 1u) ? reinterpret_cast<Levels*>(m_word & ~std::uintptr_t{1}) : nullptr;
        }
        // The storage, made on first use. Every piece operation asks for it: the common case
        // is inline.
        Levels& made() {
            Levels* levels = storage();
            return levels ? *levels : make();
        }
        Levels& make();
        // Deletes the storage and its pieces, keeping the diagnostics.
        void reset();
        // Takes the storage of `other`, which then carries its diagnostics alone; this line's
        // diagnostics go with the storage, which this line must not have.
        void takeStorageOf(PieceLevels& other);

    private:
        static std::uintptr_t wordOf(Diagnostics* diagnostics) {
            return reinterpret_cast<std::uintptr_t>(diagnostics);
        }

        std::uintptr_t m_word = 0;
    };

    PieceLevels m_pieces;
    // The rest of the record (see Data above).
    std::uint32_t m_rawLength = 0;
    std::uint32_t m_labelLength = 0;
    std::uint32_t m_instructionLength = 0;

public:
    std::uint16_t originalRowIndex = 1;
    std::uint16_t macroRowIndex = 0;  // 0 for rows of the program file
    int originRowMark = 0;            // 0 file row, -1 macro definition, else the expansion number
    // Bit fields take no default values before C++20: the constructors set them.
    int labelFieldProcessed : 2;  // 1: processed, or nothing to process
    int labelFieldType : 4;
    int instructionFieldProcessed : 2;  // 0: processed, or empty
    int mnemonicRowType : 4;
    int rowTranslationMark : 2;  // 1: the assembly passes skip the row
    bool outputMark : 1;         // cleared for lines translated by a directive
};

}  // namespace valtoris
