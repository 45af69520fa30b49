#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "vesk/front/AstReplacements.h"

namespace valtoris {

// The lengths in bits of the machine codes of sign replacements, as far as they can be known
// before a program is assembled. Bits can only be selected from a sign replacement whose
// length is known; the length follows the calls of its machine code into further sign
// replacements, so every answer is remembered and a call that leads back into a replacement
// still being measured counts as undetermined instead of recursing for ever.
class SignReplacementLengths {
public:
    // Finds a replacement by the name it is called under; null for an undeclared name.
    using Lookup = std::function<Replacement*(const std::string&)>;

    // What stands in the way of knowing a length.
    enum class Problem {
        None,
        MoreThanOneStream,
        HashTag,
        TooFewMachineCodes,
        VeskBlockLength,
        Undetermined,
        InnerHigherBit,
        InnerLowerBit,
        LengthDiffers,
    };

    struct Measure {
        Problem problem = Problem::None;
        long long bits = 0;
        // The sign replacement the problem's message names; empty for the one measured.
        std::string name;
        bool known() const { return problem == Problem::None; }
    };

    explicit SignReplacementLengths(Lookup lookup) : m_lookup(std::move(lookup)) {}

    // Machine code `translation` of one format of `sign`, measured from its pieces.
    Measure formatLength(const FormatWithTranslation& format, int translation);
    // Translation `translation` of `sign`: its declared length, checked against its formats,
    // or else the length that all its formats agree on.
    Measure length(const SignReplacement& sign, int translation);

    // The message of a problem; `calledName` is the name the measured replacement was called by.
    static std::string message(const Measure& measure, const std::string& calledName);

    // The width in bits of an integer, index or real replacement; -1 for the other kinds.
    static long long numberWidth(const Replacement& replacement);
    // Whether a declared machine-code length has a word boundary (`#`) in it.
    static bool hasWordBoundary(const MachineCodeLengthList& lengths);
    // The number of bits a declared machine-code length adds up to.
    static long long declaredBits(const MachineCodeLengthList& lengths);
    // A bit number or index as written; a positive number too big for 32 bits stays positive.
    static long long bitNumber(const BinaryNumber& number);

private:
    Measure measureReference(const ReplacementName& reference);

    Lookup m_lookup;
    // Calls followed at once; past the limit a length counts as undetermined, so that a long
    // chain of calls cannot exhaust the stack.
    static constexpr int kMaxDepth = 200;
    int m_depth = 0;
    // Absent: not measured yet; present with `done` false: being measured.
    struct Entry {
        bool done = false;
        Measure measure;
    };
    std::map<std::pair<const SignReplacement*, int>, Entry> m_memo;
};

}  // namespace valtoris
