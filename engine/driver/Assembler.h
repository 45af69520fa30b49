#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "base/ConsoleSink.h"
#include "base/RunLimits.h"
#include "translation/Assembly.h"

namespace valtoris {

class DefinitionContext;
class Diagnostics;
class Interpreter;
class TemporaryFiles;

// One assembling's phases over its program: the loading phase (the program reader), the two
// assembly passes and the listing; the macro passes come from Assembly. The driver creates
// one for every assembling and destroys it at the end.
class Assembler : public Assembly {
public:
    // `input` is the program text, or null when the program file could not be opened: the
    // loading phase then fails after the definition's init block has run.
    Assembler(Diagnostics& diagnostics, std::unique_ptr<std::istream> input);
    ~Assembler() override;

    // The program file named by the diagnostics' program path, opened for the loading phase;
    // null, after its message, when it cannot be opened.
    static std::unique_ptr<std::istream> openProgram(Diagnostics& diagnostics);

    // The limits of the definition's code in this assembling; set before the loading phase.
    void setRunLimits(const RunLimits& limits) { m_limits = limits; }

    // The phases, in the order the driver runs them. Each ends with an exception on failure.
    void loadingPhase(DefinitionContext& definition);
    void assemblyPass(DefinitionContext& definition, int passNumber);
    // Writes the listing beside the program file: 0, 1 or -1, as the listing writer reports.
    // `temporaries` hears of the temporary file the listing is written to.
    int writeOutputFile(DefinitionContext& definition, std::vector<Breakpoint>& breakpoints,
                        TemporaryFiles* temporaries = nullptr);
    // Why the listing could not be written: the file and the system's reason; else empty.
    const std::string& outputProblem() const { return m_outputProblem; }
    // The listing as text, written nowhere; true when a line has machine code.
    bool writeListingText(const DefinitionContext& definition, std::vector<Breakpoint>& breakpoints,
                          std::string& listing) const;

private:
    // Sets up the definition's built-ins and runs its init block before a program is read.
    void initialiseEngine(DefinitionContext& definition);

    std::unique_ptr<std::istream> m_input;
    // The program as read; the line records' raw texts are views into it.
    std::string m_programText;
    std::unique_ptr<Interpreter> m_interpreter;
    RunLimits m_limits;
    std::string m_outputProblem;
};

}  // namespace valtoris
