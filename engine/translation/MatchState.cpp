#include "translation/MatchState.h"

#include "base/ProcessorSyntax.h"

namespace valtoris {

void MatchState::useSettings(const ProcessorSyntax& used) {
    settings = &used;
    separatorTable.fill(false);
    for (const char c : used.separators) {
        separatorTable[static_cast<unsigned char>(c)] = true;
    }
}

}  // namespace valtoris
