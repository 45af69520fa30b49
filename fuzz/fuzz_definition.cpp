// Loads a processor definition from arbitrary bytes: lexer, parser, checker and the settings
// commands of the init block.
#include "FuzzSupport.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchDir scratch;
    static SilentConsole console;
    static valtoris::AssemblyDriver driver(&console, scratch.path());
    driver.loadDefinition(scratch.write("definition.vsk", data, size).string());
    return 0;
}
