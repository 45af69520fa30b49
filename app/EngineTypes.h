#pragma once

// The engine's types that the editor speaks in, under their short names. The editor has a
// `markers::Breakpoint` of its own; `::Breakpoint` is the engine's list entry.
#include "base/ConsoleSink.h"

namespace valtoris {
class AssemblyDriver;
}

using valtoris::AssemblyDriver;
using valtoris::Breakpoint;
using valtoris::ConsoleSink;
