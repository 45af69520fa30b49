// Machine-code templates: bit streams, replacement calls with their translation and bit
// selections, and the VESK blocks inside them.
#include "vesk/check/DefinitionChecker.h"
#include "vesk/front/Ast.h"

namespace valtoris {

namespace {

// Returns the position of the first translation name equal to `name`, so with duplicate names the
// earliest wins; -1 means no translation has that name, and the caller turns that into an error.
int selectedByName(const SignReplacement& sign, const std::string& name) {
    const auto& names = sign.translationNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Checks each piece of the machine code in its written order by dispatching it back into this
// checker, so bit streams and VESK blocks reach their own visit methods.
void DefinitionChecker::visitMachineCode(MachineCode& node) {
    for (const auto& piece : node.pieces()) {
        piece->accept(*this);
    }
}

void DefinitionChecker::visitBitStream(BitStream& node) {
    // Every bit stream is checked against the format that owns it, which the caller stores in
    // m_format before visiting its machine code and clears afterwards.
    if (m_format == nullptr) {
        fail(node.line(), "something strange, parent format is not defined?");
    }
    switch (node.kind()) {
        case BitStream::Kind::WordBoundary:
            return;
        case BitStream::Kind::Constant:
            // Only 0, 1 and # may appear in a constant stream; an empty constant has no other
            // character, so it passes this check.
            if (node.constant().find_first_not_of("01#") != std::string::npos) {
                fail(node.line(), "binary stream doesn't contain only 0's and 1's!");
            }
            return;
        case BitStream::Kind::Replacement:
            // A replacement or VESK stream without its node is skipped rather than refused.
            if (node.replacement() != nullptr) {
                node.replacement()->accept(*this);
            }
            return;
        case BitStream::Kind::VeskBlock:
            if (node.veskBlock() != nullptr) {
                node.veskBlock()->accept(*this);
            }
            return;
    }
}

// VESK code of a machine code: a local scope of its own; it may use the replacements that
// the format string on the left calls.
void DefinitionChecker::visitVeskBlock(VeskBlock& node) {
    // The enclosing context and function are saved so that they can be restored after the block;
    // the block's commands are checked as machine-code context and with no current function.
    const BlockContext context = m_context;
    Function* function = m_function;
    m_context = BlockContext::MachineCode;
    m_function = nullptr;
    inLocalScope(node.line(), [&] {
        checkDeclarations(node);
        checkCommands(node);
    });
    m_context = context;
    m_function = function;
}

void DefinitionChecker::visitReplacementName(ReplacementName& node) {
    const int line = node.line();
    if (m_format == nullptr) {
        fail(line, "something strange, parent format is not defined?");
    }
    // Only replacements that the owning format string called can be named here, so a replacement
    // that is declared but not called on the left side is refused.
    Replacement* called = m_format->findCalledReplacement(node.name());
    if (called == nullptr || called->replacementKind() == ReplacementKind::KeywordsGroup) {
        fail(line, "replacement call '" + node.name() +
                       "' not defined in the format string on the left side!");
    }
    if (called->replacementKind() == ReplacementKind::String) {
        fail(line, "string replacement in the machine code!");
    }
    // Integer, index and real calls have no translations; only their bit selection is checked,
    // against the replacement's number width.
    if (called->replacementKind() != ReplacementKind::Sign) {
        if (node.translation() != ReplacementName::Translation::None) {
            fail(line, "number replacements cannot have selection of translation!");
        }
        if (node.bits() != ReplacementName::Bits::None) {
            checkNumberBits(node, SignReplacementLengths::numberWidth(*called));
        }
        return;
    }
    const auto& sign = static_cast<const SignReplacement&>(*called);
    // The selection check writes the chosen translation index here, and the bit check then
    // measures that translation; zero is used when nothing is selected.
    int translation = 0;
    checkSignSelection(node, sign, translation);
    if (node.bits() != ReplacementName::Bits::None) {
        checkSignBits(node, sign, translation);
    }
}

std::pair<long long, long long> DefinitionChecker::selectedBits(
    const ReplacementName& reference) const {
    // The bounds are inclusive: lower 3 and higher 7 select five bits. Order is checked before
    // sign, so lower -1 with higher -2 reports the higher bit as smaller.
    const long long lower = SignReplacementLengths::bitNumber(reference.lowerBit());
    const long long higher = SignReplacementLengths::bitNumber(reference.higherBit());
    if (higher < lower) {
        fail(reference.line(), "higher bit is smaller than lower bit!");
    }
    if (lower < 0) {
        fail(reference.line(), "lower bit is negative!");
    }
    return {lower, higher};
}

void DefinitionChecker::checkBitsWithin(int line, long long lower, long long higher,
                                        long long width) const {
    // Valid bits are 0 to width-1: for width 8, a higher bit of 8 fails. Because higher is at
    // least lower, a lower bit out of range is reported before the higher one.
    if (lower >= width) {
        fail(line, "lower bit is out of range!");
    }
    if (higher >= width) {
        fail(line, "higher bit is out of range!");
    }
}

void DefinitionChecker::checkNumberBits(const ReplacementName& reference, long long width) const {
    const auto [lower, higher] = selectedBits(reference);
    checkBitsWithin(reference.line(), lower, higher, width);
}

void DefinitionChecker::checkSignSelection(const ReplacementName& reference,
                                           const SignReplacement& sign, int& translation) const {
    const int line = reference.line();
    const int ways = sign.translationCount();
    // Reset first so that every early return leaves a defined index.
    translation = 0;
    switch (reference.translation()) {
        case ReplacementName::Translation::None:
            // A sign replacement with zero or one translation needs no selection and keeps index
            // 0. With several, omitting the selection is an error, with a more specific message
            // when bits are also selected.
            if (ways > 1) {
                if (reference.bits() != ReplacementName::Bits::None) {
                    fail(line,
                         "if bits are selected, but there is no selection of translation, "
                         "then replacement must have only one machine code!");
                }
                fail(line,
                     "if there is more than one way of translation for a sign replacement, "
                     "then one must be selected!");
            }
            return;
        case ReplacementName::Translation::ByIndex: {
            if (ways == 1) {
                fail(line,
                     "way of translation cannot be selected if the sign replacement has only "
                     "one way of translation!");
            }
            // With three ways, indexes 0 to 2 are accepted and 3 fails. Selecting by index is
            // refused outright when there is exactly one way.
            const long long index = SignReplacementLengths::bitNumber(reference.translationIndex());
            if (index < 0) {
                fail(line, "Index of selected way of translation is less then zero!");
            }
            if (index >= ways) {
                fail(line,
                     "Index of selected way of translation is bigger then the number of ways!");
            }
            translation = static_cast<int>(index);
            return;
        }
        case ReplacementName::Translation::ByName:
            if (ways == 1) {
                fail(line,
                     "way of translation cannot be selected if the sign replacement has only "
                     "one way of translation!");
            }
            // The name is matched against the sign replacement's translation names; it is not
            // looked up in any other table.
            translation = selectedByName(sign, reference.translationName());
            if (translation < 0) {
                fail(line, "unrecognized translation mode name!");
            }
            return;
    }
}

// Bits of a sign replacement come out of the machine code of its selected translation, which
// must be one stream of a known length: the declared one, which every format must then have,
// or else the length of each format's own machine code.
void DefinitionChecker::checkSignBits(const ReplacementName& reference, const SignReplacement& sign,
                                      int translation) const {
    const int line = reference.line();
    const std::string& name = reference.name();
    // The selection's order and sign are checked before either branch, so both declared and
    // measured lengths start from a valid range.
    const auto [lower, higher] = selectedBits(reference);

    const auto& declared = sign.lengths();
    if (!declared.empty()) {
        // A translation index beyond the declared lengths is reported with the same
        // undetermined-length message that the measurer produces.
        if (static_cast<std::size_t>(translation) >= declared.size()) {
            SignReplacementLengths::Measure unknown;
            unknown.problem = SignReplacementLengths::Problem::Undetermined;
            fail(line, SignReplacementLengths::message(unknown, name));
        }
        const MachineCodeLengthList& length = declared[translation];
        if (SignReplacementLengths::hasWordBoundary(length)) {
            fail(line,
                 "replacement must have a single stream of 0's and 1's for bit selection (# "
                 "not allowed)!");
        }
        // The declared width bounds the selection, and each format's measured length must equal it
        // exactly: if 8 bits are declared, a format whose machine code measures 10 fails even when
        // the selected bits fit.
        const long long bits = SignReplacementLengths::declaredBits(length);
        checkBitsWithin(line, lower, higher, bits);
        for (const auto& format : sign.formats()) {
            const auto measured = m_lengths->formatLength(*format, translation);
            if (!measured.known()) {
                fail(line, SignReplacementLengths::message(measured, name));
            }
            if (measured.bits != bits) {
                fail(line,
                     "calculated lenght of machine code differs from expected lenght, for "
                     "the sign replacement and its selected translation mode!");
            }
        }
        return;
    }
    // Without declared lengths, each format is checked separately, so in effect the shortest
    // format limits the selection: with formats of 8 and 6 bits, a higher bit of 7 passes the
    // first and fails the second.
    for (const auto& format : sign.formats()) {
        const auto measured = m_lengths->formatLength(*format, translation);
        if (!measured.known()) {
            fail(line, SignReplacementLengths::message(measured, name));
        }
        if (higher >= measured.bits) {
            fail(line, "upper bit is out of range in the selection of the bits!");
        }
        if (lower >= measured.bits) {
            fail(line, "lower bit is out of range in the selection of the bits!");
        }
    }
}

}  // namespace valtoris
