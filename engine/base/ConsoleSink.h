#pragma once

#include <string>
#include <vector>

namespace valtoris {

struct Diagnostic;

// One entry of the breakpoint list that the editor hands to an assembling and the listing's
// debug section carries.
struct Breakpoint {
    int line = 0;       // 1-based program line; negative when the breakpoint is switched off
    int macroLine = 0;  // 0 for a line of the program file, else the macro body line
    bool mark = false;
};

// Where every diagnostic of the engine goes: the editor's console or the command-line tool's
// standard output. The engine asks the same caller for the breakpoint list of the listing.
class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // line 0: plain text; otherwise the 1-based program line that the text links to.
    virtual void append(int line, const std::string& text) = 0;
    virtual std::vector<Breakpoint> breakpoints() { return {}; }
    // Every error and warning also as data, as it is reported, for a front end that shows
    // them in a form of its own; also those about definition lines, which the console gets
    // only as text.
    virtual void report(const Diagnostic& /*diagnostic*/) {}
};

}  // namespace valtoris
