// Assembles arbitrary program bytes with one shipped model, chosen at build time so that each
// model gets its own target, corpus and time budget.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

#ifndef VALTORIS_FUZZ_MODEL
#error "VALTORIS_FUZZ_MODEL names the definition file to assemble with"
#endif
#ifndef VALTORIS_SOURCE_DIR
#error "VALTORIS_SOURCE_DIR names the source tree"
#endif

namespace {

std::unique_ptr<ScratchDir> scratch;
SilentConsole console;
std::unique_ptr<valtoris::AssemblyDriver> driver;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<ScratchDir>();
    // "$" includes resolve under <source>/models, as they do beside the executable.
    driver = std::make_unique<valtoris::AssemblyDriver>(&console, VALTORIS_SOURCE_DIR);
    driver->setRunLimits(fuzzRunLimits());
    if (driver->loadDefinition(VALTORIS_SOURCE_DIR "/models/" VALTORIS_FUZZ_MODEL) != 0) {
        std::fprintf(stderr, "cannot load %s\n", VALTORIS_FUZZ_MODEL);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    driver->assemble(scratch->write("program.a", data, size).string());
    return 0;
}
