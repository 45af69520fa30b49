#pragma once

#include <array>
#include <string>

#include "translation/SymbolTable.h"

namespace valtoris {

class DefinitionContext;
class FormatSteps;
class KeywordIndex;
class SymbolTable;
class MachineCodeBuilder;
class ProcessorSyntax;
class SignAlternatives;
struct BuiltInValues;

// Everything the search of one line against the formats carries from call to call, besides
// the line and the position. The pointers are set once per pass; `strict` is the only part
// that changes while a line is matched.
struct MatchState {
    const DefinitionContext* definition = nullptr;  // keyword groups, for the reserved words
    const ProcessorSyntax* settings =
        nullptr;  // separators, base markers, ignore case; see useSettings
    const SymbolTable* labels = nullptr;
    // defaultBase and passNumber are read live: VESK code of an earlier line may change them.
    const BuiltInValues* builtIns = nullptr;
    // Builds the machine code of a matched sign-replacement alternative; null where no sign
    // replacement can be called.
    MachineCodeBuilder* builder = nullptr;
    // Reserved-word answers by name, so that a label used on many lines is compared with the
    // keyword groups once; null to compare every time.
    ReservedWordCache* reservedWords = nullptr;
    // The keywords by the first character of a name, for the names that reservedWords does
    // not know yet; null to try every keyword.
    KeywordIndex* keywordIndex = nullptr;
    // The alternatives of sign replacements by the character they start with; null to try
    // every alternative.
    SignAlternatives* signAlternatives = nullptr;
    // The format texts read into steps once; null to read them at every match.
    FormatSteps* formatSteps = nullptr;

    // Set by a strict call and by the messages that are reported whatever the call: the
    // recognisers report their failures only while it is set, and a search stops at a format
    // that fails with it set (the line's error has been reported).
    bool strict = false;

    // The instruction text of the line being searched, copied here once per search (the
    // matchers read a string; the line only views its text).
    std::string lineText;

    // Sets `settings`, and the separator table that the per-character tests read.
    void useSettings(const ProcessorSyntax& used);
    bool isSeparator(char c) const { return separatorTable[static_cast<unsigned char>(c)]; }

    std::array<bool, 256> separatorTable{};
};

}  // namespace valtoris
