/*
 * Measures, in bits, the machine code that a sign replacement produces for one translation, and
 * reports why when the length cannot be measured. length uses a translation's declared lengths or,
 * without them, lengths measured over all its formats. formatLength adds up the pieces of one
 * format's machine code, and measureReference sizes each replacement it calls through m_lookup,
 * going back into length for further sign replacements. m_memo caches each sign and translation
 * pair and marks pairs still in progress, so a reference cycle yields Undetermined, and m_depth
 * caps the nesting. A failure travels back as a Measure carrying a Problem and possibly a name,
 * which message turns into text.
 */
#include "vesk/check/SignReplacementLengths.h"

#include <climits>

namespace valtoris {

namespace {

using Measure = SignReplacementLengths::Measure;
using Problem = SignReplacementLengths::Problem;

Measure problem(Problem kind, std::string name = {}) {
    Measure measure;
    measure.problem = kind;
    measure.name = std::move(name);
    return measure;
}

Measure bits(long long count) {
    Measure measure;
    measure.bits = count;
    return measure;
}

// The translation a reference selects of a sign replacement, or -1 when it cannot be told.
int selectedTranslation(const ReplacementName& reference, const SignReplacement& sign) {
    switch (reference.translation()) {
        case ReplacementName::Translation::None:
            return sign.translationCount() > 1 ? -1 : 0;
        case ReplacementName::Translation::ByIndex: {
            // The index is read as a bit number, so an oversized positive value becomes INT32_MAX
            // and then fails the range test.
            const long long index = SignReplacementLengths::bitNumber(reference.translationIndex());
            return index >= 0 && index < sign.translationCount() ? static_cast<int>(index) : -1;
        }
        case ReplacementName::Translation::ByName: {
            const auto& names = sign.translationNames();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == reference.translationName()) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        }
    }
    return -1;
}

}  // namespace

// Returns the declared width of an Integer or Index, and 32 or 64 for a Real depending on its
// format. Any other kind, sign replacements included, gives -1, which callers treat as unknown.
long long SignReplacementLengths::numberWidth(const Replacement& replacement) {
    switch (replacement.replacementKind()) {
        case ReplacementKind::Integer:
            return bitNumber(static_cast<const Integer&>(replacement).width());
        case ReplacementKind::Index:
            return bitNumber(static_cast<const IndexReplacement&>(replacement).width());
        case ReplacementKind::Real:
            return static_cast<const RealNumber&>(replacement).isIeee32() ? 32 : 64;
        default:
            return -1;
    }
}

bool SignReplacementLengths::hasWordBoundary(const MachineCodeLengthList& lengths) {
    for (const auto& item : lengths) {
        if (item->hasWordBoundaryBefore()) {
            return true;
        }
    }
    return false;
}

// Only items carrying a number add to the sum; items of 8 and 4 bits plus one without a number
// give 12.
long long SignReplacementLengths::declaredBits(const MachineCodeLengthList& lengths) {
    long long sum = 0;
    for (const auto& item : lengths) {
        if (item->hasNumber()) {
            sum += bitNumber(item->bits());
        }
    }
    return sum;
}

long long SignReplacementLengths::bitNumber(const BinaryNumber& number) {
    const int32_t value = number.toInt32();
    // A non-negative number whose int32 conversion yields INT32_MIN is returned as INT32_MAX. It
    // then stays positive and fails the later range tests instead of reading as a large negative.
    if (value == INT32_MIN && !number.isNegative()) {
        return INT32_MAX;
    }
    return value;
}

SignReplacementLengths::Measure SignReplacementLengths::formatLength(
    const FormatWithTranslation& format, int translation) {
    const auto& codes = format.machineCodes();
    // A translation index out of range, or a null machine code at that index, is Undetermined.
    if (translation < 0 || static_cast<std::size_t>(translation) >= codes.size() ||
        !codes[translation]) {
        return problem(Problem::Undetermined);
    }
    const MachineCode& code = *codes[translation];
    // A word boundary, whether flagged on the whole code or met as a piece, ends the measure with
    // MoreThanOneStream.
    if (code.containsWordBoundaries()) {
        return problem(Problem::MoreThanOneStream);
    }
    long long total = 0;
    for (const auto& piece : code.pieces()) {
        switch (piece->kind()) {
            case BitStream::Kind::WordBoundary:
                return problem(Problem::MoreThanOneStream);
            case BitStream::Kind::Constant:
                // A constant piece counts its size(); a four-character constant adds 4.
                total += static_cast<long long>(piece->constant().size());
                break;
            case BitStream::Kind::VeskBlock: {
                const VeskBlock* block = piece->veskBlock();
                // A VESK block counts only with a declared length that holds no word boundary.
                if (block == nullptr || !block->hasLength()) {
                    return problem(Problem::VeskBlockLength);
                }
                if (hasWordBoundary(block->length())) {
                    return problem(Problem::HashTag);
                }
                total += declaredBits(block->length());
                break;
            }
            case BitStream::Kind::Replacement: {
                if (piece->replacement() == nullptr) {
                    return problem(Problem::Undetermined);
                }
                Measure part = measureReference(*piece->replacement());
                if (!part.known()) {
                    // A failed reference is returned unchanged, keeping any name it already
                    // carries.
                    return part;
                }
                total += part.bits;
                break;
            }
        }
    }
    return bits(total);
}

// One replacement reference inside a machine code being measured. A problem found in a further
// sign replacement names it by the name it is called under here.
SignReplacementLengths::Measure SignReplacementLengths::measureReference(
    const ReplacementName& reference) {
    Replacement* called = m_lookup(reference.name());
    if (called == nullptr) {
        return problem(Problem::Undetermined);
    }
    const bool selected = reference.translation() != ReplacementName::Translation::None;
    long long available = numberWidth(*called);
    // numberWidth gives -1 for a sign, so its width is measured instead, from the translation the
    // reference selects.
    if (called->replacementKind() == ReplacementKind::Sign) {
        const auto& sign = static_cast<const SignReplacement&>(*called);
        if (selected && sign.translationCount() < 2) {
            return problem(Problem::TooFewMachineCodes);
        }
        const int translation = selectedTranslation(reference, sign);
        if (translation < 0) {
            return problem(Problem::Undetermined);
        }
        Measure inner = length(sign, translation);
        if (!inner.known()) {
            // An unnamed problem from deeper down takes the name used here. Outer references never
            // overwrite it, so the message names the reference nearest the problem.
            if (inner.name.empty()) {
                inner.name = reference.name();
            }
            return inner;
        }
        available = inner.bits;
    } else if (available < 0) {
        return problem(Problem::Undetermined);
    } else if (selected) {
        return problem(Problem::TooFewMachineCodes);
    }

    if (reference.bits() == ReplacementName::Bits::None) {
        return bits(available);
    }
    // The bit range must fit the available width. With 8 bits available, lower 2 and higher 7 give
    // 6 bits, while higher 8 gives InnerHigherBit. Higher is tested before lower, and a negative
    // or reversed range is Undetermined.
    const long long lower = bitNumber(reference.lowerBit());
    const long long higher = bitNumber(reference.higherBit());
    if (higher >= available) {
        return problem(Problem::InnerHigherBit);
    }
    if (lower >= available) {
        return problem(Problem::InnerLowerBit);
    }
    if (lower < 0 || higher < lower) {
        return problem(Problem::Undetermined);
    }
    return bits(higher - lower + 1);
}

SignReplacementLengths::Measure SignReplacementLengths::length(const SignReplacement& sign,
                                                               int translation) {
    const auto key = std::make_pair(&sign, translation);
    const auto found = m_memo.find(key);
    if (found != m_memo.end()) {
        // Still being measured: the calls lead back into it.
        return found->second.done ? found->second.measure : problem(Problem::Undetermined);
    }
    // Nesting past kMaxDepth gives Undetermined, and that result is not memoized.
    if (m_depth >= kMaxDepth) {
        return problem(Problem::Undetermined);
    }
    // An entry whose done flag is false marks the pair as in progress before any recursion can
    // lead back to it.
    m_memo[key] = Entry{};
    ++m_depth;

    Measure result;
    const auto& declared = sign.lengths();
    // With declared lengths, the translation's declaration is the answer, and every format must
    // measure exactly that; declared 16 with one format measuring 12 gives LengthDiffers.
    if (!declared.empty()) {
        if (translation < 0 || static_cast<std::size_t>(translation) >= declared.size()) {
            result = problem(Problem::Undetermined);
        } else if (hasWordBoundary(declared[translation])) {
            result = problem(Problem::HashTag);
        } else {
            result = bits(declaredBits(declared[translation]));
            for (const auto& format : sign.formats()) {
                const Measure measured = formatLength(*format, translation);
                if (!measured.known()) {
                    result = measured;
                    break;
                }
                if (measured.bits != result.bits) {
                    result = problem(Problem::LengthDiffers);
                    break;
                }
            }
        }
    } else {
        // Without declared lengths, the first format sets the value and every other format must
        // match it. A disagreement here is Undetermined, not LengthDiffers.
        bool first = true;
        for (const auto& format : sign.formats()) {
            const Measure measured = formatLength(*format, translation);
            if (!measured.known()) {
                result = measured;
                break;
            }
            if (!first && measured.bits != result.bits) {
                result = problem(Problem::Undetermined);
                break;
            }
            result = measured;
            first = false;
        }
        // If first is still true, no format was measured, so a sign with no formats is
        // Undetermined.
        if (first && result.known()) {
            result = problem(Problem::Undetermined);
        }
    }

    --m_depth;
    // The entry is looked up again after the recursion; the stored result answers every later
    // request for this pair.
    Entry& entry = m_memo[key];
    entry.done = true;
    entry.measure = result;
    return result;
}

// Uses the name carried by the measure, or the caller's name when it has none. Problem::None gives
// an empty string.
std::string SignReplacementLengths::message(const Measure& measure, const std::string& calledName) {
    const std::string name = measure.name.empty() ? calledName : measure.name;
    switch (measure.problem) {
        case Problem::None:
            return {};
        case Problem::MoreThanOneStream:
            return "in the called sign replacement, there is more then one stream of 0's and 1's "
                   "in the machine code, that is the stream has hash tag(s) #!";
        case Problem::HashTag:
            return "in the called sign replacement, the machine code has hash tag(s) #!";
        case Problem::TooFewMachineCodes:
            return "there has to be at least two or more machine codes defined for the selection "
                   "of the way of translation!";
        case Problem::VeskBlockLength:
            return "in the called sign replacement '" + name +
                   "', machine code length of VESK block cannot be determined!" +
                   "(therefore, bits cannot be extracted)";
        case Problem::Undetermined:
            return "machine code length of sign replacement '" + name + "' cannot be determined!" +
                   "(therefore, bits cannot be extracted)";
        case Problem::InnerHigherBit:
            return "in the inner sign replacement '" + name + "', higher bit is out of range!";
        case Problem::InnerLowerBit:
            return "in the inner sign replacement '" + name + "', lower bit is out of range!";
        case Problem::LengthDiffers:
            return "calculated lenght of machine code differs from expected lenght, for the sign "
                   "replacement and its selected translation mode!";
    }
    return {};
}

}  // namespace valtoris
