// Reads a highlighter file from arbitrary bytes and colours a few program lines with its rules.
#include <QGuiApplication>
#include <QTextDocument>

#include "FuzzSupport.h"
#include "highlight/AssemblerHighlighter.h"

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
    QTextDocument document(
        QStringLiteral("start:  LDI R1, #0x1F   ; count down\n"
                       "loop:   DEC R1\n"
                       "        BNE loop, 'x'\n"
                       "        .byte \"text\", 10\n"));
    AssemblerHighlighter highlighter(&document, QString::fromStdString(file.string()));
    highlighter.rehighlight();
    return 0;
}
