// The engine as the page's worker sees it: one session per worker, with its own driver, that
// loads definitions and assembles programs held in the in-memory file system and hands back
// plain JavaScript values. Everything the page knows of the engine passes through this file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/ConsoleSink.h"
#include "driver/AssemblyDriver.h"
#include "ImageFormats.h"

using emscripten::val;
using namespace valtoris;

namespace {

// Keeps the console pieces with the program line each links to, as the editor's console
// would show them.
class PieceConsole : public ConsoleSink {
public:
    void append(int line, const std::string& text) override {
        if (!m_pieces.empty() && m_pieces.back().first == line && line == 0) {
            m_pieces.back().second += text;
        } else {
            m_pieces.emplace_back(line, text);
        }
    }
    val take() {
        val pieces = val::array();
        for (const auto& [line, text] : m_pieces) {
            val piece = val::object();
            piece.set("line", line);
            piece.set("text", text);
            pieces.call<void>("push", piece);
        }
        m_pieces.clear();
        return pieces;
    }

private:
    std::vector<std::pair<int, std::string>> m_pieces;
};

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            break;
    }
    return "note";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WebSession {
public:
    // `applicationDir` holds models/ for "$" includes.
    explicit WebSession(const std::string& applicationDir) : m_driver(&m_console, applicationDir) {}

    // {status, console}: status 0 when loaded.
    val loadDefinition(const std::string& path) {
        val result = val::object();
        result.set("status", m_driver.loadDefinition(path));
        result.set("console", m_console.take());
        result.set("processorName", m_driver.processorName());
        return result;
    }

    // A check while the user types: the messages as data and the listing (for the machine
    // code of each line); nothing is written.
    val check(const std::string& program, const std::string& path) {
        const AssemblyResult assembled = m_driver.assembleText(program, path);
        val result = val::object();
        result.set("status", assembled.status);
        val diagnostics = val::array();
        for (const Diagnostic& diagnostic : assembled.diagnostics) {
            if (diagnostic.severity == Severity::Note) {
                continue;
            }
            val entry = val::object();
            entry.set("severity", std::string(severityName(diagnostic.severity)));
            entry.set("line", diagnostic.line);
            entry.set("macroLine", diagnostic.macroLine);
            entry.set("message", diagnostic.message);
            entry.set("text", diagnostic.text);
            diagnostics.call<void>("push", entry);
        }
        result.set("diagnostics", diagnostics);
        result.set("listing", assembled.listing);
        return result;
    }

    // A full assembling of the program file at `path` as the command-line tool does it: the
    // console pieces and the listing written beside it. The machine code is kept for export.
    val assemble(const std::string& path) {
        const int status = m_driver.assemble(path, &m_image);
        val result = val::object();
        result.set("status", status);
        result.set("console", m_console.take());
        const std::string listingPath = path.substr(0, path.size() - 1) + "e";
        result.set("listing", status < 0 ? std::string() : readFile(listingPath));
        if (status < 0) {
            m_image = MemoryImage();
        }
        return result;
    }

    // {bytes} or {error} for the machine code of the last assembling in one export format.
    val exportImage(const std::string& formatName, int fill, bool bigEndianWords,
                    bool memhWholeWords, const std::string& symbolBase) {
        val result = val::object();
        const std::optional<ImageFormat> format = imageFormatNamed(formatName);
        if (!format) {
            result.set("error", "unknown format " + formatName);
            return result;
        }
        if (m_image.empty()) {
            result.set("error", std::string("the program has no machine code"));
            return result;
        }
        ImageOptions options;
        options.format = *format;
        options.fill = static_cast<std::uint8_t>(fill & 0xFF);
        options.bigEndianWords = bigEndianWords;
        options.memhWholeWords = memhWholeWords;
        try {
            const std::string contents = renderImage(m_image, options, symbolBase);
            // A copy that outlives this call: the view is only valid until the next one.
            result.set("bytes", val::global("Uint8Array")
                                    .new_(emscripten::typed_memory_view(
                                        contents.size(),
                                        reinterpret_cast<const unsigned char*>(contents.data())))
                                    .call<val>("slice"));
        } catch (const ImageFormatError& e) {
            result.set("error", std::string(e.what()));
        }
        return result;
    }

private:
    PieceConsole m_console;
    AssemblyDriver m_driver;
    MemoryImage m_image;
};

val exportFormats() {
    val formats = val::array();
    for (const ImageFormatInfo& info : imageFormats()) {
        val entry = val::object();
        entry.set("name", std::string(info.name));
        entry.set("extension", std::string(info.extension));
        entry.set("title", std::string(info.title));
        formats.call<void>("push", entry);
    }
    return formats;
}

}  // namespace

EMSCRIPTEN_BINDINGS(valtoris) {
    emscripten::class_<WebSession>("Session")
        .constructor<std::string>()
        .function("loadDefinition", &WebSession::loadDefinition)
        .function("check", &WebSession::check)
        .function("assemble", &WebSession::assemble)
        .function("exportImage", &WebSession::exportImage);
    emscripten::function("exportFormats", &exportFormats);
}
