/*
 * Turns a machine-code template into text of '0', '1' and '#' word marks by walking its pieces.
 * Constants and marks are copied, and each replacement reference is looked up among the pieces the
 * program line matched. Each VESK block is run by the interpreter and, when it declares a length,
 * checked against that length. buildSignTranslations uses the same walk for every alternative of a
 * sign replacement, checks each result against its declared length, and caches the results by
 * format address when all of them are constant. Faults go to the line's reportFatal with the
 * definition line appended, while the static helpers check lengths, collapse runs of marks and
 * count words.
 */
#include "translation/MachineCodeBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "translation/ProgramLine.h"
#include "vesk/interp/Interpreter.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

namespace {

// Suffix of every fatal message, naming the line in the definition file that the template came
// from.
std::string lookAt(int definitionLine) {
    return "\nLook at the line " + std::to_string(definitionLine) + " in VESK file!";
}

bool isBit(char c) {
    return c == '0' || c == '1';
}

int formatLineOf(const FormatStringInterface& format) {
    // The format's own line wins; 0 means it has none, so the line of the enclosing item is used
    // instead.
    return format.formatLine() != 0 ? format.formatLine() : format.line();
}

// Picks which translation of a sign replacement a reference wants: 0 when it names none, the given
// index, or the position of the first declared translation name equal to the reference's name.
// Gives -1 when no name matches, which the caller reports as fatal.
int translationOf(const ReplacementName& reference, const MachineCodeSignRepl& piece) {
    switch (reference.translation()) {
        case ReplacementName::Translation::None:
            return 0;
        case ReplacementName::Translation::ByIndex:
            return reference.translationIndex().toInt32();
        case ReplacementName::Translation::ByName: {
            const auto& names = piece.declaration()->translationNames();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == reference.translationName()) {
                    return static_cast<int>(i);
                }
            }
            break;
        }
    }
    return -1;
}

// Bits and word marks only: the same text whatever the line.
bool isConstant(const MachineCode* code) {
    // A null template builds "", so it counts as constant.
    if (!code) {
        return true;
    }
    for (const auto& piece : code->pieces()) {
        if (piece->kind() != BitStream::Kind::Constant &&
            piece->kind() != BitStream::Kind::WordBoundary) {
            return false;
        }
    }
    return true;
}

// whole means no bit range was written; otherwise only bits lower to higher of the value are
// appended by appendPattern.
void appendValueBits(std::string& out, const BinaryNumber& value, int width, bool whole, int lower,
                     int higher) {
    if (whole) {
        appendPattern(out, value, width);
    } else {
        appendPattern(out, value, width, lower, higher);
    }
}

// True when any item of the length list requires a word mark before it.
bool hasWordBoundary(const MachineCodeLengthList& length) {
    for (const auto& item : length) {
        if (item->hasWordBoundaryBefore()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string MachineCodeBuilder::build(ProgramLine& line, const MachineCode* code,
                                      int definitionLine) {
    std::string out;
    buildInto(out, line, code, definitionLine);
    return out;
}

void MachineCodeBuilder::buildInto(std::string& out, ProgramLine& line, const MachineCode* code,
                                   int definitionLine) {
    // A null template appends nothing, so out is left as it was given.
    if (!code) {
        return;
    }
    for (const auto& piece : code->pieces()) {
        switch (piece->kind()) {
            case BitStream::Kind::WordBoundary:
                out += '#';
                break;
            case BitStream::Kind::Constant:
                out += piece->constant();
                break;
            case BitStream::Kind::Replacement:
                appendReference(line, *piece->replacement(), definitionLine, out);
                break;
            case BitStream::Kind::VeskBlock: {
                VeskBlock& block = *piece->veskBlock();
                // Templates without VESK blocks need no interpreter, so the check happens only
                // when a block is met.
                if (!m_interpreter) {
                    throw std::logic_error("a VESK block needs the interpreter");
                }
                std::string emitted = m_interpreter->runVeskBlock(block);
                // The emitted text is checked before it is appended, so a refused block never
                // reaches out; blocks with no declared length go in unchecked.
                if (block.hasLength()) {
                    checkVeskBlockLength(line, emitted, block.length(), definitionLine);
                }
                out += emitted;
                break;
            }
        }
    }
}

void MachineCodeBuilder::appendReference(ProgramLine& line, const ReplacementName& reference,
                                         int definitionLine, std::string& out) const {
    const MachineCodeBase* piece = line.getPieceOfReplacementMachineCode(reference.name());
    if (!piece) {
        line.reportFatal(
            "Fatal error: Assembler doesn't work correctly:\nAfter succesfull comparison, the "
            "machine code of replacement doesn't exist!\nLook at the method "
            "OriginalAssemblyLine::getPieceOfReplacementMachineCode, 1st assembly pass!");
    }
    // String replacements give no bits in a template, so they are refused here.
    if (piece->isStringReplacement()) {
        line.reportFatal(
            "Fatal error: During machine code construction, string replacements must be used in "
            "VESK block!" +
            lookAt(definitionLine));
    }
    // lower and higher are read even when whole is true; they are then unused.
    const bool whole = reference.bits() == ReplacementName::Bits::None;
    const int lower = reference.lowerBit().toInt32();
    const int higher = reference.higherBit().toInt32();
    // The bits go straight into `out`: this runs for every operand of every line.
    if (piece->isIntegerReplacement()) {
        const auto& number = static_cast<const MachineCodeIntegerRepl&>(*piece);
        appendValueBits(out, number.value(), number.width(), whole, lower, higher);
    } else if (piece->isIndexReplacement()) {
        const auto& index = static_cast<const MachineCodeIndexRepl&>(*piece);
        appendValueBits(out, index.value(), index.width(), whole, lower, higher);
    } else if (piece->isRealReplacement()) {
        const auto& real = static_cast<const MachineCodeRealRepl&>(*piece);
        appendValueBits(out, real.value(), real.width(), whole, lower, higher);
    } else if (piece->isSignReplacement()) {
        const auto& sign = static_cast<const MachineCodeSignRepl&>(*piece);
        const int translation = translationOf(reference, sign);
        // The index must fall within the sign's translations; an unknown name (-1) also fails
        // here.
        if (translation < 0 || translation >= sign.translationCount()) {
            line.reportFatal(
                "Fatal error: Assembler doesn't work correctly:\nAfter succesfull comparison, the "
                "machine code of replacement doesn't exist!\nLook at the method "
                "OriginalAssemblyLine::getPieceOfReplacementMachineCode, 1st assembly pass!");
        }
        if (whole) {
            out += sign.bits(translation);
        } else {
            sign.appendBits(out, translation, lower, higher, definitionLine, line.diagnostics());
        }
    } else {
        // Any piece kind not tested above is taken as a VESK block result, and its bits are copied
        // as they are.
        out += static_cast<const MachineCodeVESKBlock&>(*piece).bits();
    }
}

std::shared_ptr<const SignTranslations> MachineCodeBuilder::buildSignTranslations(
    ProgramLine& line, const SignReplacement& sign, const FormatWithTranslation& format,
    SignTranslations& into) {
    // into gets one text and one flag per machine code of the alternative. Each text is cleared
    // rather than replaced, so its capacity is reused from line to line.
    const int definitionLine = formatLineOf(format);
    const auto& codes = format.machineCodes();
    const auto& lengths = sign.lengths();
    into.texts.resize(codes.size());
    into.hasPlainLength.resize(codes.size());
    bool constant = true;
    for (std::size_t t = 0; t < codes.size(); ++t) {
        // Once one template is not constant, the && skips isConstant for the rest; the texts are
        // still built.
        constant = constant && isConstant(codes[t].get());
        std::string& text = into.texts[t];
        text.clear();
        buildInto(text, line, codes[t].get(), definitionLine);
        // Codes beyond the declared lengths are built but not checked, and their hasPlainLength
        // stays false.
        const bool declared = t < lengths.size();
        if (declared) {
            checkSignReplacementLength(line, text, lengths[t], definitionLine);
        }
        // hasPlainLength is true only for a declared length with no word marks, that is, a plain
        // bit count.
        into.hasPlainLength[t] = declared && !hasWordBoundary(lengths[t]);
    }
    // Only texts that do not depend on the line are kept; the others are rebuilt on every match.
    if (!constant) {
        return nullptr;
    }
    auto shared = std::make_shared<const SignTranslations>(into);
    // Keyed by the format's address; emplace leaves an existing entry in place, so the first copy
    // stays.
    m_constantTranslations.emplace(&format, shared);
    return shared;
}

std::shared_ptr<const SignTranslations> MachineCodeBuilder::constantTranslationsOf(
    const FormatWithTranslation& format) const {
    // Only formats whose translations buildSignTranslations found constant are present.
    const auto cached = m_constantTranslations.find(&format);
    return cached != m_constantTranslations.end() ? cached->second : nullptr;
}

void MachineCodeBuilder::checkVeskBlockLength(const ProgramLine& line, const std::string& emitted,
                                              const MachineCodeLengthList& length,
                                              int definitionLine) {
    // p walks emitted item by item. Example: with items "8" and "#8" and emitted
    // "00000000#11111111", the first item takes p to 8. The second finds '#' at 8, skips it to 9,
    // takes 8 bits and ends at 17, the size.
    const std::size_t size = emitted.size();
    std::size_t p = 0;
    for (std::size_t k = 0; k < length.size(); ++k) {
        const MachineCodeLength& item = *length[k];
        if (item.hasWordBoundaryBefore()) {
            if (p >= size || emitted[p] != '#') {
                line.reportFatal(
                    "Fatal error: VESK block did not emit '#', but it was expected "
                    "before " +
                    std::to_string(k + 1) + ". word!(or after the " + std::to_string(k) +
                    ". word)" + lookAt(definitionLine));
            }
            // A whole run of marks is accepted here as one boundary.
            while (p < size && emitted[p] == '#') {
                ++p;
            }
        } else if (p < size && emitted[p] == '#') {
            line.reportFatal("Fatal error: VESK block emited '#' before " + std::to_string(k + 1) +
                             ". word, but it was not expected!" + lookAt(definitionLine));
        }
        // An item without a number only states whether a word mark stands before it.
        if (!item.hasNumber()) {
            continue;
        }
        // Negative counts are taken as 0; up to wanted characters are counted from p, and a '#'
        // among them is refused.
        const std::size_t wanted = static_cast<std::size_t>(std::max(0, item.bits().toInt32()));
        std::size_t found = 0;
        for (std::size_t i = p; i < p + wanted && i < size; ++i) {
            if (emitted[i] == '#') {
                line.reportFatal("Fatal error: VESK block emited '#' at position " +
                                 std::to_string(i) + ", which is not expected!" +
                                 lookAt(definitionLine));
            }
            ++found;
        }
        if (found < wanted) {
            line.reportFatal("Fatal error: VESK block emited " + std::to_string(found) +
                             " bits, but " + std::to_string(wanted) + " was expected!\n" +
                             "Look at the line " + std::to_string(definitionLine) +
                             " in VESK file!");
        }
        p += wanted;
    }
    // A '0' or '1' anywhere after the last item is reported first, so emitted "00000000#1" against
    // a single item "8" reports too many bits rather than a stray mark.
    for (std::size_t i = p; i < size; ++i) {
        if (isBit(emitted[i])) {
            line.reportFatal("Fatal error: VESK block emited more bits than expected!" +
                             lookAt(definitionLine));
        }
    }
    // No bits remain past p at this point, so a mark at p is a trailing one.
    if (p < size && emitted[p] == '#') {
        line.reportFatal("Fatal error: VESK block emited '#' at the end, but it was not expected!" +
                         lookAt(definitionLine));
    }
}

void MachineCodeBuilder::checkSignReplacementLength(const ProgramLine& line,
                                                    const std::string& text,
                                                    const MachineCodeLengthList& length,
                                                    int definitionLine) {
    // The messages are only composed when one is reported: this check runs for every
    // matched alternative.
    const auto forbidden = [definitionLine] {
        return "Fatal error: Machine code length checking (for sign replacement) detected "
               "forbidden character \"#\" in final machine code!" +
               lookAt(definitionLine);
    };
    const auto misplaced = [definitionLine] {
        return "Fatal error: Machine code length checking (for sign replacement) detected that "
               "char \"#\" is missing or is at wrong position!" +
               lookAt(definitionLine);
    };
    const auto invalid = [definitionLine] {
        return "Fatal error: Machine code length checking (for sign replacement) detected "
               "invalid machine code length!" +
               lookAt(definitionLine);
    };

    // With no word marks declared, the text is a single field: no '#' may appear, and its size
    // must equal the sum of the numbered items. For example, items 3 and 5 need exactly 8
    // characters.
    if (!hasWordBoundary(length)) {
        if (text.find('#') != std::string::npos) {
            line.reportFatal(forbidden());
        }
        long long bits = 0;
        for (const auto& item : length) {
            if (item->hasNumber()) {
                bits += item->bits().toInt32();
            }
        }
        if (static_cast<long long>(text.size()) != bits) {
            line.reportFatal(invalid());
        }
        return;
    }

    const std::size_t size = text.size();
    std::size_t p = 0;
    for (const auto& item : length) {
        // Unlike the VESK check, exactly one '#' is consumed per boundary, so "##" leaves a '#'
        // where a bit is expected and is reported as misplaced.
        if (item->hasWordBoundaryBefore()) {
            if (p >= size || text[p] != '#') {
                line.reportFatal(misplaced());
            }
            ++p;
        } else if (p < size && text[p] == '#') {
            line.reportFatal(misplaced());
        }
        if (!item->hasNumber()) {
            continue;
        }
        const std::size_t wanted = static_cast<std::size_t>(std::max(0, item->bits().toInt32()));
        std::size_t found = 0;
        // Counting stops at the first non-bit. Stopping before the end means a wrong character,
        // reported as misplaced; running out of text means the text is too short, reported as
        // invalid.
        while (found < wanted && p + found < size && isBit(text[p + found])) {
            ++found;
        }
        if (found < wanted) {
            line.reportFatal(p + found < size ? misplaced() : invalid());
        }
        p += wanted;
    }
    // Any text left over is either a stray mark or extra characters.
    if (p < size) {
        line.reportFatal(text[p] == '#' ? misplaced() : invalid());
    }
}

std::string MachineCodeBuilder::normaliseWordMarks(std::string code) {
    normaliseWordMarksInPlace(code);
    return code;
}

void MachineCodeBuilder::normaliseWordMarksInPlace(std::string& code) {
    // Most codes have no run of marks: hopping from mark to mark finds that soonest.
    bool runs = false;
    // Hops with find from one '#' to the next and stops at the first one directly followed by
    // another.
    for (std::size_t at = code.find('#'); at != std::string::npos; at = code.find('#', at + 1)) {
        if (at + 1 < code.size() && code[at + 1] == '#') {
            runs = true;
            break;
        }
    }
    if (runs) {
        // Runs of '#' become one, in place, in one walk.
        char* const begin = &code[0];
        const char* const end = begin + code.size();
        char* kept = begin;
        bool afterMark = false;
        for (const char* at = begin; at != end; ++at) {
            const char c = *at;
            if (c == '#' && afterMark) {
                continue;
            }
            afterMark = c == '#';
            *kept++ = c;
        }
        code.resize(static_cast<std::size_t>(kept - begin));
    }
    // After collapsing, at most one mark remains at each end. Example: "##01###1#" becomes
    // "#01#1#", then "#01#1", then "01#1".
    if (!code.empty() && code.back() == '#') {
        code.pop_back();
    }
    if (!code.empty() && code.front() == '#') {
        code.erase(0, 1);
    }
}

// Counts the marks as given, without normalising: "01#1" gives 2, and "#01" also gives 2.
long long MachineCodeBuilder::wordCount(const std::string& code) {
    if (code.empty()) {
        return 0;
    }
    return static_cast<long long>(std::count(code.begin(), code.end(), '#')) + 1;
}

}  // namespace valtoris
