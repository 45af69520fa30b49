#pragma once

#include "base/BinaryNumber.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

// What VESK code may ask of the assembling about the program line being translated. The
// translation layer implements it; the interpreter holds no line state of its own. The line
// numbers, the pass number and the label flags live in the record of built-in values, which
// the translation layer sets before it runs a block.
class AssemblingServices {
public:
    virtual ~AssemblingServices() = default;

    // The pieces of the level being built, looked up by name when VESK code names a
    // replacement; null when no line is being translated.
    virtual const PieceList* currentPieces() const = 0;

    // `currentLabelValue` was assigned while the current line defines a label: the label's
    // entry in the label table takes `value`.
    virtual void updateCurrentLabel(const BinaryNumber& value) = 0;

    // The labels that precede the current line: walk back from the line, collecting the label
    // of every label-only row (mnemonic row type 0 with a label) and passing over rows that
    // have neither label nor instruction and over macro-call and end-of-expansion rows (types 2
    // and 3); any other row ends the walk. So several labels written alone above an
    // instruction all precede it, as the location-counter move treats the nearest one.
    //
    // findPrecedingLabels answers how many such labels there are; updatePrecedingLabels gives
    // each of them `value`.
    virtual BinaryNumber findPrecedingLabels() = 0;
    virtual void updatePrecedingLabels(const BinaryNumber& value) = 0;
};

}  // namespace valtoris
