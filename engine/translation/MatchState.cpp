#include "translation/MatchState.h"

#include "base/Settings.h"

void MatchState::useSettings(const Settings& used) {
    settings = &used;
    separatorTable.fill(false);
    for (const char c : used.separators) {
        separatorTable[static_cast<unsigned char>(c)] = true;
    }
}
