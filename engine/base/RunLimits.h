#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace valtoris {

// How much work the VESK code of a definition may do, so that code that loops for ever,
// recurses without end or grows a number without bound ends with an error of its line
// instead of running (or filling memory) for ever. Both limits lie far beyond what
// definitions of real processors need; tests lower them so that they never wait.
struct RunLimits {
    // Steps for one program line in one pass (every match tried and the machine code built),
    // or for one globals or init block. A loop round and a call are a step each, since only
    // they repeat code; work on numbers wider than 64 bits costs a step per 64 bits it makes
    // or reads. The longest machine code a line may have, emitted a bit at a time in a loop,
    // stays well within; an endless loop ends after about a second.
    std::uint64_t stepsPerLine = 100'000'000;
    // The longest number, in bits, that VESK code may make.
    std::size_t maxNumberBits = std::size_t{1} << 20;
    // When set, a request to stop: it is looked at between lines and every few thousand
    // steps, and ends the assembling with AssemblingCancelled.
    const std::atomic<bool>* cancel = nullptr;
};

}  // namespace valtoris
