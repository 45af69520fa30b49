/*
 * Routes every engine message to the optional console sink and keeps a copy of each as a
 * Diagnostic in m_recorded, in console order. Plain text goes out through append as a note;
 * printAndCount and printAndFail then retag that last record as an error, report it, and count it
 * or throw. Located messages build their console text piece by piece in writeLocated, so that each
 * piece links to its own line, and record then stores and reports the whole text. Errors are
 * counted through errorCounter, which may be the definition's own counter, and the tenth error
 * throws TenErrorsAppeard.
 */
#include "base/Diagnostics.h"

#include <cstdlib>

#include "base/ConsoleSink.h"
#include "base/Exceptions.h"

namespace valtoris {

namespace {

// atoi yields 0 for text that does not start with a number, so such a text, like "0", gives no
// link.
int lineNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

bool Diagnostics::hasErrors() {
    return errorCounter().toInt32() >= 1;
}

void Diagnostics::countError() {
    BinaryNumber& counter = errorCounter();
    // Counted in BinaryNumber arithmetic so that a definition's own counter sees the new value;
    // going from 9 to 10 stores 10 and then throws.
    counter = counter + BinaryNumber::fromInt(1);
    if (counter.toInt32() >= 10) {
        throw TenErrorsAppeard();
    }
}

void Diagnostics::setProgramPath(const std::string& local, const std::string& utf8) {
    m_programPathLocal = local;
    m_programPathUtf8 = utf8;
}

void Diagnostics::definitionError(int line, const std::string& message) {
    // Only reported; definition errors never enter m_recorded, and without a console nothing
    // happens.
    if (m_console) {
        Diagnostic diagnostic;
        diagnostic.severity = Severity::Error;
        diagnostic.line = line;
        diagnostic.message = message;
        diagnostic.file = m_definitionPath;
        m_console->report(diagnostic);
    }
}

void Diagnostics::logSyntaxError(const std::string& text, int line, const std::string& message) {
    // The console text is kept in the log only; printing it is left to the code that loads the
    // definition.
    m_syntaxLog += text;
    ++m_syntaxCount;
    definitionError(line, message);
}

void Diagnostics::logSemanticError(const std::string& text, int line, const std::string& message) {
    m_semanticLog += text;
    ++m_semanticCount;
    definitionError(line, message);
}

void Diagnostics::clearDefinitionLogs() {
    m_syntaxLog.clear();
    m_syntaxCount = 0;
    m_semanticLog.clear();
    m_semanticCount = 0;
}

void Diagnostics::toConsole(int line, const std::string& text) {
    if (m_console) {
        m_console->append(line, text);
    }
}

void Diagnostics::append(int line, const std::string& text) {
    toConsole(line, text);
    // Both message and text hold the raw text, and file stays empty.
    m_recorded.push_back({Severity::Note, line, 0, text, text, {}});
}

void Diagnostics::print(const std::string& text) {
    append(0, text + "\n");
}

void Diagnostics::printAndCount(const std::string& text) {
    print(text);
    // back() is the note that print just pushed through append.
    m_recorded.back().severity = Severity::Error;
    reportLast();
    countError();
}

void Diagnostics::printAndFail(const std::string& text) {
    print(text);
    m_recorded.back().severity = Severity::Error;
    reportLast();
    throw AsmFatalError();
}

void Diagnostics::reportLast() {
    if (m_console) {
        m_console->report(m_recorded.back());
    }
}

std::string Diagnostics::writeLocated(const std::string& prefix, const std::string& line,
                                      const std::string& macroLine, const std::string& message) {
    std::string text;
    auto piece = [&](int link, const std::string& part) {
        toConsole(link, part);
        text += part;
    };
    if (macroLine == "0") {
        piece(lineNumber(line), prefix + line + ":");
    } else {
        piece(lineNumber(macroLine), prefix + macroLine + " in macro:");
        piece(0, "\n    ");
        piece(lineNumber(line), "Expanded from macro-call in line " + line + ":");
    }
    // The message itself links nowhere.
    piece(0, " " + message);
    return text;
}

void Diagnostics::record(Severity severity, const std::string& line, const std::string& macroLine,
                         const std::string& message, std::string text) {
    m_recorded.push_back(
        {severity, lineNumber(line), lineNumber(macroLine), message, std::move(text), {}});
    reportLast();
}

void Diagnostics::error(const std::string& positionWord, const std::string& line,
                        const std::string& macroLine, const std::string& given) {
    // Shortened once, so that the recorded message and the console text agree.
    const std::string message = shortenLongWords(given);
    record(Severity::Error, line, macroLine, message,
           writeLocated("Error " + positionWord + " line ", line, macroLine, message + "\n"));
    countError();
}

void Diagnostics::fatalError(const std::string& positionWord, const std::string& line,
                             const std::string& macroLine, const std::string& given) {
    const std::string message = shortenLongWords(given);
    record(Severity::Error, line, macroLine, message,
           writeLocated("Error " + positionWord + " line ", line, macroLine, message + "\n"));
    throw AsmFatalError();
}

void Diagnostics::warning(const std::string& line, const std::string& macroLine,
                          const std::string& given) {
    const std::string message = shortenLongWords(given);
    record(Severity::Warning, line, macroLine, message,
           writeLocated("Warning for line ", line, macroLine, message + "\n"));
}

void Diagnostics::definitionMessage(const std::string& prefix, const std::string& line,
                                    const std::string& macroLine, const std::string& text) {
    const std::string message = unescape(text);
    // Any prefix beginning with "Error" is recorded as an error, every other as a warning; neither
    // is counted.
    const Severity severity =
        prefix.compare(0, 5, "Error") == 0 ? Severity::Error : Severity::Warning;
    record(severity, line, macroLine, message, writeLocated(prefix, line, macroLine, message));
}

std::string Diagnostics::shortenLongWords(const std::string& message) {
    auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    // Cuts fall on the start of a UTF-8 character.
    auto characterStart = [&message](std::size_t at) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that no character is split.
        while (at > 0 && (static_cast<unsigned char>(message[at]) & 0xC0) == 0x80) {
            --at;
        }
        return at;
    };
    // Example: a 250-byte word keeps its first 100 bytes or fewer, an ellipsis, and its last 100
    // bytes or more, since both cuts move back to a character start; a word of exactly 200 bytes
    // stays whole.
    constexpr std::size_t kKept = kLongestWord / 2;
    std::string out;
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t end = at;
        while (end < message.size() && !isBlank(message[end])) {
            ++end;
        }
        if (end - at > kLongestWord) {
            // Both ends stay: a label's start, and the quote or stop that closes it.
            out.append(message, at, characterStart(at + kKept) - at);
            out += "\xE2\x80\xA6";  // the ellipsis, in UTF-8
            const std::size_t tail = characterStart(end - kKept);
            out.append(message, tail, end - tail);
        } else {
            out.append(message, at, end - at);
        }
        // Blanks are copied unchanged, so the message's line breaks and indents survive.
        while (end < message.size() && isBlank(message[end])) {
            out += message[end++];
        }
        at = end;
    }
    return out;
}

std::string Diagnostics::unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before any other character, is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == '\\' || next == '"') {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace valtoris
