#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/ConsoleSink.h"

namespace valtoris {

// Captures what the engine prints, keeping the link line of every piece.
class RecordingConsole : public ConsoleSink {
public:
    void append(int line, const std::string& text) override {
        pieces.emplace_back(line, text);
        all += text;
    }
    std::vector<Breakpoint> breakpoints() override { return breakpointList; }

    void clear() {
        pieces.clear();
        all.clear();
    }

    std::vector<std::pair<int, std::string>> pieces;
    std::string all;
    std::vector<Breakpoint> breakpointList;
};

}  // namespace valtoris
