// Reads a highlighter file from arbitrary bytes and colours a few program lines and a few
// definition lines (strings, comments over lines) with its rules, as the editor's
// highlighters do, without a document.
#include <QGuiApplication>

#include "FuzzSupport.h"
#include "highlight/HighlightRules.h"

using namespace valtoris;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer ends the process through exit(), and tearing Qt down from the
    // exit handlers crashes inside Qt. A reachable pointer is no leak.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchDir scratch;
    const std::filesystem::path file = scratch.write("highlighter.xml", data, size);
    const HighlightRules rules(QString::fromStdString(file.string()));
    const auto check = [](int start, int length, const QTextCharFormat&) {
        if (start < 0 || length < 0) {
            __builtin_trap();
        }
    };
    for (const char* line : {"start:  LDI R1, #0x1F   ; count down", "loop:   DEC R1",
                             "        BNE loop, 'x'", "        .byte \"text\", 10", ""}) {
        rules.forEachMatch(QString::fromLatin1(line), check);
    }
    int state = HighlightRules::kOutsideComment;
    for (const char* line : {"init { // \"a\" /* b", "  setProcessorName(\"A/*B\\\"//\");",
                             "/* a comment", "", "   over lines */ \"NOP `rd`\" = 0x1F /*/"}) {
        state = rules.forEachMatchInDefinition(QString::fromLatin1(line), state, check);
    }
    return 0;
}
