/*
 * Binds a match state to a processor syntax and precomputes the separator lookup table its
 * per-character tests read.
 */
#include "translation/MatchState.h"

#include "base/CharClass.h"
#include "base/ProcessorSyntax.h"

namespace valtoris {

void MatchState::useSettings(const ProcessorSyntax& used) {
    settings = &used;
    separatorTable = characterTable(used.separators);
}

}  // namespace valtoris
