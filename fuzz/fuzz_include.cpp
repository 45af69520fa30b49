// The first-line include rule of a definition file, on arbitrary first lines. The scratch
// folder holds a few files for names to hit, including a "$" models folder.
#include <fstream>

#include "FuzzSupport.h"
#include "driver/AssemblyDriver.h"

using namespace valtoris;

namespace {

struct Setup {
    Setup() : driver(&console, scratch.path() / "app") {
        std::filesystem::create_directories(scratch.path() / "app/models/cpu");
        std::filesystem::create_directories(scratch.path() / "defs");
        std::ofstream(scratch.path() / "app/models/cpu/x.assembler") << "init {}\n";
        std::ofstream(scratch.path() / "defs/base.assembler") << "init {}\n";
    }
    ScratchDir scratch;
    SilentConsole console;
    valtoris::AssemblyDriver driver;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.driver.resolveInclude(setup.scratch.write("defs/main.vsk", data, size));
    return 0;
}
