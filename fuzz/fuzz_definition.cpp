// Loads a processor definition from arbitrary bytes: lexer, parser, checker and the settings
// commands of the init block; a definition that loads then assembles a few lines, so that its
// VESK code runs, under the run limits.
#include "FuzzSupport.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchDir scratch;
    static SilentConsole console;
    static valtoris::AssemblyDriver driver(&console, scratch.path());
    static const bool limited = [] {
        driver.setRunLimits(fuzzRunLimits());
        return true;
    }();
    (void)limited;
    if (driver.loadDefinition(scratch.write("definition.vsk", data, size).string()) == 0) {
        driver.assembleText("start\tnop\n\tadd r1, 2\n\t.word 5, start\nlabel: ld a, (ix+3)\n");
    }
    return 0;
}
