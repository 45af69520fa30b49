/*
 * Turns a raw program row into a prepared line record and manages the line's stack of machine code
 * pieces. prepare reads the code part through codeLength, folds case and collapses blanks outside
 * strings into a buffer on the stack, checks the label and sets the row marks. It then copies
 * label and instruction text into a caller's memory resource through keepFields. Piece storage
 * sits behind one tagged word in PieceLevels: it is absent on most lines, made by made() on the
 * first piece, and emptied into spare lists or handed on by passPieceStorageTo. Every report
 * reaches the diagnostics pointer kept in that same word.
 */
#include "translation/ProgramLine.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <typeinfo>

#include "base/CharClass.h"
#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "translation/StringMask.h"
#include "vesk/DefinitionContext.h"
#include "vesk/check/FormatText.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

// The record of every line: its size is what a big program's memory grows by.
static_assert(sizeof(void*) != 8 || sizeof(ProgramLine) <= 80, "a line record grew");

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A record keeps the lengths of its texts in 32 bits.
std::uint32_t textLength(std::size_t size) {
    // Each caller passes its length through here before it changes the field that length guards.
    if (size > UINT32_MAX) {
        throw std::length_error("program line longer than 4 GiB");
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace

// Deleting a null storage does nothing, so a line that never held pieces frees nothing.
ProgramLine::PieceLevels::~PieceLevels() {
    delete storage();
}

// A copy takes only the other line's diagnostics. This line's storage and pieces are deleted, and
// the other's storage is never shared.
ProgramLine::PieceLevels& ProgramLine::PieceLevels::operator=(const PieceLevels& other) {
    if (this != &other) {
        Diagnostics* const kept = other.diagnostics();
        delete storage();
        m_word = wordOf(kept);
    }
    return *this;
}

// Once m_word has been taken, diagnostics() reads the diagnostics through it, so the source keeps
// the same diagnostics without storage, as in the move constructor.
ProgramLine::PieceLevels& ProgramLine::PieceLevels::operator=(PieceLevels&& other) noexcept {
    if (this != &other) {
        delete storage();
        m_word = other.m_word;
        other.m_word = wordOf(diagnostics());
    }
    return *this;
}

// While storage exists, the word holds the tagged storage pointer, so the diagnostics go inside
// the storage; overwriting the word would lose it.
void ProgramLine::PieceLevels::setDiagnostics(Diagnostics* diagnostics) {
    if (Levels* levels = storage()) {
        levels->diagnostics = diagnostics;
    } else {
        m_word = wordOf(diagnostics);
    }
}

// Reached only through made() when no storage exists, so diagnostics() still reads the plain word
// here, before it is overwritten.
ProgramLine::PieceLevels::Levels& ProgramLine::PieceLevels::make() {
    auto levels = std::make_unique<Levels>();
    levels->diagnostics = diagnostics();
    // Nested replacements are seldom deeper than this.
    levels->levels.reserve(4);
    // The storage starts with one empty level 0, and current is 0.
    levels->levels.resize(1);
    // The low bit marks the word as storage. The pointer is released to the word, and the
    // destructor and reset delete it through storage().
    m_word = reinterpret_cast<std::uintptr_t>(levels.get()) | 1u;
    return *levels.release();
}

// The diagnostics go back into the plain word before the storage that holds them is deleted.
void ProgramLine::PieceLevels::reset() {
    if (Levels* levels = storage()) {
        m_word = wordOf(levels->diagnostics);
        delete levels;
    }
}

// `other` must have storage and this object none. Example: line A with diagnostics DA passes to
// line B with DB. A's word becomes DA, the storage now holds DB, and B's word is the tagged
// storage pointer.
void ProgramLine::PieceLevels::takeStorageOf(PieceLevels& other) {
    Levels* levels = other.storage();
    other.m_word = wordOf(levels->diagnostics);
    levels->diagnostics = diagnostics();
    m_word = reinterpret_cast<std::uintptr_t>(levels) | 1u;
}

// A static empty vector lets a line without storage answer by reference without making any.
const std::vector<ProgramLine::Pieces>& ProgramLine::pieceLevels() const {
    static const std::vector<Pieces> kNone;
    const PieceLevels::Levels* levels = m_pieces.storage();
    return levels ? levels->levels : kNone;
}

// This form makes storage; the const form below returns a static empty level instead.
ProgramLine::Pieces& ProgramLine::currentPieces() {
    PieceLevels::Levels& levels = m_pieces.made();
    return levels.levels[levels.current];
}

const ProgramLine::Pieces& ProgramLine::currentPieces() const {
    static const Pieces kNone;
    const PieceLevels::Levels* levels = m_pieces.storage();
    return levels ? levels->levels[levels->current] : kNone;
}

void ProgramLine::appendPiece(std::unique_ptr<MachineCodeBase> piece) {
    Pieces& pieces = currentPieces();
    // A format has a few operands: room for them at once instead of growing one by one.
    if (pieces.capacity() == 0) {
        pieces.reserve(4);
    }
    pieces.push_back(std::move(piece));
}

// The returned reference stays valid after the append, because moving the unique_ptr into the
// level does not move the piece. A spare piece is remade in place rather than allocated.
MachineCodeIntegerRepl& ProgramLine::appendIntegerPiece(const std::string& name, BinaryNumber value,
                                                        const Integer* declaration) {
    PieceLevels::Levels& levels = m_pieces.made();
    std::unique_ptr<MachineCodeIntegerRepl> piece;
    if (levels.spareIntegers.empty()) {
        piece = std::make_unique<MachineCodeIntegerRepl>(name, std::move(value), declaration);
    } else {
        piece = std::move(levels.spareIntegers.back());
        levels.spareIntegers.pop_back();
        piece->remake(name, std::move(value), declaration);
    }
    MachineCodeIntegerRepl& made = *piece;
    appendPiece(std::move(piece));
    return made;
}

void ProgramLine::appendSignPiece(const std::string& name, const SignReplacement* declaration,
                                  std::shared_ptr<const SignTranslations> translations) {
    std::unique_ptr<MachineCodeSignRepl> piece = takeSignPiece();
    piece->remake(name, declaration, std::move(translations));
    appendPiece(std::move(piece));
}

std::unique_ptr<MachineCodeSignRepl> ProgramLine::takeSignPiece() {
    PieceLevels::Levels& levels = m_pieces.made();
    if (levels.spareSigns.empty()) {
        // A new piece is made empty, with no declaration and no translations, for the caller to
        // remake.
        return std::make_unique<MachineCodeSignRepl>(std::string(), nullptr, nullptr);
    }
    std::unique_ptr<MachineCodeSignRepl> piece = std::move(levels.spareSigns.back());
    levels.spareSigns.pop_back();
    return piece;
}

// Pieces kept as spares leave null pointers in the level, and clear then destroys every other
// piece. Example: a level holding an integer piece, a sign piece and a piece of another class
// keeps the first two and deletes the third.
void ProgramLine::PieceLevels::Levels::release(Pieces& level) {
    for (std::unique_ptr<MachineCodeBase>& piece : level) {
        // Only pieces of exactly these classes are remade; any other is deleted. The kind
        // is asked first: the class comparison of another kind's piece compares names.
        const MachineCodeBase& held = *piece;
        if (held.isIntegerReplacement() && typeid(held) == typeid(MachineCodeIntegerRepl)) {
            spareIntegers.emplace_back(static_cast<MachineCodeIntegerRepl*>(piece.release()));
        } else if (held.isSignReplacement() && typeid(held) == typeid(MachineCodeSignRepl)) {
            spareSigns.emplace_back(static_cast<MachineCodeSignRepl*>(piece.release()));
        }
    }
    level.clear();
}

// Without storage the current level is already the empty level 0, so nothing is made.
void ProgramLine::clearCurrentPieceLevel() {
    if (PieceLevels::Levels* levels = m_pieces.storage()) {
        levels->release(levels->levels[levels->current]);
    }
}

// levels always holds current + 1 entries, so the loop adds one level, taken from spare with its
// room when there is one.
void ProgramLine::raisePieceLevel() {
    PieceLevels::Levels& levels = m_pieces.made();
    ++levels.current;
    while (levels.levels.size() <= levels.current) {
        if (levels.spare.empty()) {
            levels.levels.emplace_back();
        } else {
            levels.levels.push_back(std::move(levels.spare.back()));
            levels.spare.pop_back();
        }
    }
    levels.levels[levels.current].clear();
}

void ProgramLine::popPieceLevel() {
    PieceLevels::Levels* levels = m_pieces.storage();
    // Level 0 has nothing below it. This branch also covers a line without storage.
    if (!levels || levels->current == 0) {
        clearCurrentPieceLevel();
        return;
    }
    // The level's room for pieces is kept for the next nested call, on this line or on the
    // lines the storage is passed to.
    Pieces& left = levels->levels[levels->current];
    // The level is released first, so its integer and sign pieces become spares before the emptied
    // vector moves to spare.
    levels->release(left);
    levels->spare.push_back(std::move(left));
    levels->levels.pop_back();
    --levels->current;
}

void ProgramLine::resetPieceLevels() {
    m_pieces.reset();
}

void ProgramLine::passPieceStorageTo(ProgramLine& next) {
    // If there is nothing to pass, if `next` already has storage, or if `next` is this line, the
    // storage is given back instead.
    if (!m_pieces.storage() || next.m_pieces.storage() || &next == this) {
        resetPieceLevels();
        return;
    }
    PieceLevels::Levels& levels = *m_pieces.storage();
    // Every level above 0 becomes a spare and level 0 is emptied, so `next` gets one empty level 0
    // together with all spare pieces and rooms.
    while (levels.levels.size() > 1) {
        levels.release(levels.levels.back());
        levels.spare.push_back(std::move(levels.levels.back()));
        levels.levels.pop_back();
    }
    levels.release(levels.levels[0]);
    levels.current = 0;
    // This line keeps its own diagnostics, and `next`'s diagnostics move into the storage.
    next.m_pieces.takeStorageOf(m_pieces);
}

void ProgramLine::reportError(const std::string& message, const std::string& positionWord) const {
    // This needs diagnostics set through the Diagnostics constructor or prepare, because
    // diagnostics() dereferences the stored pointer.
    diagnostics().error(positionWord, rowNumberText(), macroRowNumberText(), message);
}

void ProgramLine::reportFatal(const std::string& message) const {
    diagnostics().fatalError("in", rowNumberText(), macroRowNumberText(), message);
}

void ProgramLine::reportWarning(const std::string& message) const {
    diagnostics().warning(rowNumberText(), macroRowNumberText(), message);
}

// Returns 0 after any reported error. Example, with ';' as the comment sign and single quotes as
// strings: in MOV 'a;b' ;x the ';' inside the string is passed over, 10 is returned and `strings`
// is set.
std::size_t ProgramLine::codeLength(std::string_view code, char commentSign, int stringQuoteMode,
                                    bool& strings) const {
    const bool singleQuotes = isStringQuote('\'', stringQuoteMode);
    const bool doubleQuotes = isStringQuote('"', stringQuoteMode);
    char open = 0;
    strings = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Scanning stops at the comment sign, so only comments may hold non-ASCII characters.
        if (static_cast<unsigned char>(c) >= 128) {
            reportError("Non-ASCII characters cannot be used (except in comments)!");
            return 0;
        }
        if (open == 0) {
            if (c == commentSign) {
                return i;
            }
            if ((c == '\'' && singleQuotes) || (c == '"' && doubleQuotes)) {
                open = c;
                strings = true;
            }
            continue;
        }
        // Inside a string only quote characters matter. The comment sign and everything else
        // belong to the string.
        if (c != '\'' && c != '"') {
            continue;
        }
        const bool escaped = isEscaped(code, i);
        if (c == open) {
            if (!escaped) {
                open = 0;
            }
        } else if (!escaped) {
            // A quote of the other kind must be escaped inside a string, whatever the mode.
            reportError(
                open == '\''
                    ? "String opened with single quote cannot be closed with double quote!"
                    : "String opened with double quote cannot be closed with single quote!");
            return 0;
        }
    }
    // A string still open at the end of the row fails the line even when there is no comment.
    if (open != 0) {
        reportError(open == '\'' ? "String opened with single quote is not closed!"
                                 : "String opened with double quote is not closed!");
        return 0;
    }
    return code.size();
}

void ProgramLine::setAssemblyLine(std::string_view text) {
    // Only a view is kept. The length is checked first, so a throw leaves the raw text unchanged.
    m_rawLength = textLength(text.size());
    m_rawText = text.data();
}

void ProgramLine::keepFields(std::pmr::memory_resource& texts, std::string_view label,
                             std::string_view instruction) {
    // One check on the sum covers both lengths, so the two 32-bit casts below cannot truncate.
    const std::size_t size = textLength(label.size() + instruction.size());
    char* kept = nullptr;
    // When both fields are empty, nothing is allocated and the pointer stays null, with both
    // lengths 0.
    if (size > 0) {
        // Copied before the fields are set: either may view the line's own kept texts.
        kept = static_cast<char*>(texts.allocate(size, 1));
        if (!label.empty()) {
            std::memcpy(kept, label.data(), label.size());
        }
        if (!instruction.empty()) {
            std::memcpy(kept + label.size(), instruction.data(), instruction.size());
        }
    }
    m_fieldTexts = kept;
    m_labelLength = static_cast<std::uint32_t>(label.size());
    m_instructionLength = static_cast<std::uint32_t>(instruction.size());
}

void ProgramLine::prepare(std::string_view text, std::uint16_t row, Diagnostics& diagnostics,
                          DefinitionContext& definition, int stringQuoteMode,
                          std::pmr::memory_resource& texts) {
    // Set first, so that errors raised by codeLength go to this run's diagnostics.
    m_pieces.setDiagnostics(&diagnostics);
    // The definition context always carries a settings record, so the missing-settings fatal
    // error of older engines cannot arise here.
    const ProcessorSyntax& settings = definition.settings();

    setAssemblyLine(text);
    originalRowIndex = row;
    macroRowIndex = 0;

    bool strings = false;
    const std::string_view code =
        text.substr(0, codeLength(text, settings.commentSign, stringQuoteMode, strings));
    // The label runs up to the first blank; the instruction text is the rest.
    std::size_t labelEnd = 0;
    if (!code.empty() && !isBlank(code[0])) {
        // Example: in "LOOP  ADD A" the label ends at index 4. A code part with no blank is all
        // label, because npos is turned into the size.
        labelEnd = std::min(code.find_first_of(" \t"), code.size());
        labelFieldProcessed = 0;
        labelFieldType = NormalLabel;
    } else {
        labelFieldProcessed = 1;
        labelFieldType = EmptyLabel;
    }

    // Case is folded outside the strings of the whole code part, blanks are collapsed outside
    // the strings of the instruction text read on its own. Most lines have no strings and are
    // read without masks.
    std::vector<bool> wholeStrings;
    std::vector<bool> instructionStrings;
    if (strings) {
        wholeStrings = stringMask(code, stringQuoteMode);
        // This mask is indexed from labelEnd, hence the i - labelEnd below.
        instructionStrings = stringMask(code.substr(labelEnd), stringQuoteMode);
    }
    const bool fold = settings.ignoreCase;
    const auto folded = [&](std::size_t i) {
        return fold && !(strings && wholeStrings[i]) ? toUpperAscii(code[i]) : code[i];
    };

    // Both fields are made in one buffer, the instruction text with room for its end, and kept
    // together; the buffer is on the stack for all but very long lines.
    std::array<char, 256> local;
    std::unique_ptr<char[]> large;
    // code.size() + 2 is enough: a run of blanks only shrinks, and at most a space and a line feed
    // are added. A 254-character code part just fits the array.
    char* const fields = code.size() + 2 <= local.size()
                             ? local.data()
                             : (large = std::make_unique<char[]>(code.size() + 2)).get();
    for (std::size_t i = 0; i < labelEnd; ++i) {
        fields[i] = folded(i);
    }
    const std::string_view label(fields, labelEnd);

    char* const instruction = fields + labelEnd;
    char* next = instruction;
    // A rejected label leaves the instruction text empty, so the row is marked empty below, though
    // the label is still kept.
    if (label.empty() || checkLabelWhenPrepared(label, settings)) {
        bool afterSpace = false;
        for (std::size_t i = labelEnd; i < code.size(); ++i) {
            // A run of blanks outside strings becomes one space; blanks inside strings are copied
            // as they are.
            if (isBlank(code[i]) && !(strings && instructionStrings[i - labelEnd])) {
                if (!afterSpace) {
                    *next++ = ' ';
                }
                afterSpace = true;
                continue;
            }
            *next++ = folded(i);
            afterSpace = false;
        }
    }

    const auto length = static_cast<std::size_t>(next - instruction);
    // A lone space is what blanks after a label leave, so that row is empty too.
    if (length == 0 || (length == 1 && instruction[0] == ' ')) {
        instructionFieldProcessed = 0;
        mnemonicRowType = EmptyRow;
        // A row without label and without instruction is done.
        rowTranslationMark = labelFieldProcessed == 1 ? 1 : 0;
    } else {
        // The text always begins with a space, from the blank that ended the label or began the
        // row. Example: "LOOP ADD A" gives " ADD A", which becomes " ADD A \n".
        instructionFieldProcessed = 1;
        mnemonicRowType = InstructionRow;
        rowTranslationMark = 0;
        // Format strings are compared against text of exactly this shape.
        if (next[-1] != ' ') {
            *next++ = ' ';
        }
        *next++ = '\n';
    }

    // The translation marks, the code and the addresses are reset, so a line prepared again starts
    // from nothing.
    originRowMark = 0;
    machineCode.clear();
    m_address = CompactNumber();
    m_startAddress = CompactNumber();
    // Copied last, because label and instruction are views into a buffer that ends with this call.
    keepFields(texts, label,
               std::string_view(instruction, static_cast<std::size_t>(next - instruction)));
}

// Writes each mark as text; a mark outside the values that prepare sets prints an error line.
void ProgramLine::dump(std::ostream& out) const {
    out << "Assembly line=" << assemblyLine() << '\n';
    out << "Original row index =" << originalRowIndex << '\n';
    out << "Macro row index=" << macroRowIndex << '\n';
    out << (labelFieldProcessed == 1 ? "Label field processed mark = Label Field Processed"
                                     : "Label field processed mark = Label Field NOT Processed")
        << '\n';
    switch (labelFieldType) {
        case NormalLabel:
            out << "Label field type mark = normal label\n";
            break;
        case EmptyLabel:
            out << "Label field type mark = empty label field\n";
            break;
        default:
            out << "LABEL ERROR => INIT STAGE!!\n";
            break;
    }
    out << (instructionFieldProcessed == 0
                ? " Instruction field processed mark = Instruction Field Processed"
                : " Instruction field processed mark = Instruction Field NOT Processed")
        << '\n';
    switch (mnemonicRowType) {
        case EmptyRow:
            out << "Mnemonic row type = Empty Instruction Row\n";
            break;
        case InstructionRow:
            out << "Mnemonic row type = normal Insructon\n";
            break;
        default:
            out << "INSTRUCTION ERROR => INIT STAGE!!\n";
            break;
    }
    out << (originRowMark == 0 ? "Origin row mark = row from original file"
                               : "ERROR ROW MARK => INIT STAGE!!")
        << '\n';
    out << (rowTranslationMark == 1 ? "Row translation mark = row transleted"
                                    : "Row translation mark = row NOT transleted")
        << '\n';
    out << "Machine code =" << machineCode << '\n';
    out << "Address =" << address().toDecimal() << '\n';
    out << "Start address =" << startAddress().toDecimal() << '\n';
    out << "Label field =" << labelField() << '\n';
    out << "Instruction field=" << instructionField() << '\n';
}

}  // namespace valtoris
