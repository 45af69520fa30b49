#pragma once

#include <string>
#include <vector>

#include "base/Diagnostics.h"

// Errors and warnings in the form that Vim's quickfix, Emacs' compile mode and the problem
// matchers of editors read: "FILE:LINE: error: MESSAGE" (or "warning:"), one line each. A
// message about a line that a macro call expanded names the macro body line and adds a note
// at the call. Messages about the program name it as `programName`.
std::string gnuDiagnosticLines(const std::vector<valtoris::Diagnostic>& diagnostics,
                               const std::string& programName);
