#include "document/TextEncoding.h"

#include <QList>
#include <QStringView>
#include <algorithm>

namespace TextEncoding {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

int lineAt(const QByteArray& bytes, int position) {
    return static_cast<int>(std::count(bytes.constBegin(), bytes.constBegin() + position, '\n')) +
           1;
}

// Characters at which the editor's document starts a new line, besides "\n".
bool breaksLine(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// A carriage return that the layout does not write itself.
bool isStrayReturn(const QByteArray& bytes, int i, bool crlf) {
    // With crlf, only a CR right before LF belongs to the layout; without crlf, every CR is stray.
    return bytes.at(i) == '\r' && !(crlf && i + 1 < bytes.size() && bytes.at(i + 1) == '\n');
}

}  // namespace

Layout layoutOf(const QByteArray& bytes) {
    Layout layout;
    layout.bom = bytes.startsWith(kBom);
    const int lineFeeds = bytes.count('\n');
    // Example: "a\r\nb\r\n" has 2 LF and 2 CR LF, so crlf is true; "a\r\nb\n" has 2 against 1, so
    // it is false. A file with no LF is never crlf.
    layout.crlf = lineFeeds > 0 && bytes.count("\r\n") == lineFeeds;
    return layout;
}

Problem findProblem(const QByteArray& bytes) {
    const Layout layout = layoutOf(bytes);
    Problem problem;
    const auto note = [&problem, &bytes](Problem::Kind kind, int position) {
        const int line = lineAt(bytes, position);
        // Keeps the earliest line; on a tie the kind noted first wins, so a NUL beats invalid
        // UTF-8 on the same line.
        if (problem.kind == Problem::Kind::None || line < problem.line) {
            problem = {kind, line};
        }
    };
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        note(Problem::Kind::NulByte, nul);
    }
    // Valid UTF-8 comes back unchanged from the decoder; the first byte that does not is the
    // first invalid one.
    const int start = layout.bom ? kBom.size() : 0;
    // The decoder puts a replacement character in for invalid bytes, which encodes differently, so
    // re-encoding and comparing finds the first bad byte.
    const QString text = QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
    const QByteArray again = text.toUtf8();
    const int length = bytes.size() - start;
    const auto mismatch = std::mismatch(again.constBegin(), again.constEnd(),
                                        bytes.constBegin() + start, bytes.constEnd());
    // The four-iterator mismatch stops at the shorter range; a length difference alone also
    // counts, with mismatch.second then at the end of the shorter.
    if (again.size() != length || mismatch.first != again.constEnd()) {
        note(Problem::Kind::InvalidUtf8, static_cast<int>(mismatch.second - bytes.constBegin()));
    }
    for (int i = 0; i < bytes.size(); ++i) {
        if (isStrayReturn(bytes, i, layout.crlf)) {
            note(Problem::Kind::StrayLineBreak, i);
            break;
        }
    }
    const auto separator = std::find_if(text.begin(), text.end(), breaksLine);
    if (separator != text.end()) {
        // Converts the character index into a byte offset by encoding the text before it, plus the
        // skipped marker.
        const int position =
            start + QStringView(text).left(separator - text.begin()).toUtf8().size();
        note(Problem::Kind::StrayLineBreak, position);
    }
    return problem;
}

QString describe(const Problem& problem) {
    QString what;
    switch (problem.kind) {
        case Problem::Kind::None:
            return QString();
        case Problem::Kind::NulByte:
            what = QStringLiteral("a NUL byte");
            break;
        case Problem::Kind::InvalidUtf8:
            what = QStringLiteral("bytes that are not UTF-8 text");
            break;
        case Problem::Kind::StrayLineBreak:
            what = QStringLiteral(
                "a line break that is not the file's own (a lone carriage "
                "return)");
            break;
    }
    return what + QStringLiteral(" on line ") + QString::number(problem.line);
}

QString decode(const QByteArray& bytes, const Layout& layout) {
    QByteArray body = bytes;
    // The marker is stripped only for UTF-8; Latin-1 keeps those bytes as three characters, and
    // encode writes no marker for Latin-1, so they round-trip.
    if (layout.encoding == Encoding::Utf8 && layout.bom && body.startsWith(kBom)) {
        body.remove(0, kBom.size());
    }
    // Stand-ins first, while the bytes still say which carriage returns are line endings.
    QString text;
    text.reserve(body.size());
    int runStart = 0;
    // Runs end only at NUL or CR, which are single ASCII bytes, so a UTF-8 sequence is never
    // split.
    const auto flush = [&](int end) {
        const char* run = body.constData() + runStart;
        const int size = end - runStart;
        text += layout.encoding == Encoding::Latin1 ? QString::fromLatin1(run, size)
                                                    : QString::fromUtf8(run, size);
    };
    for (int i = 0; i < body.size(); ++i) {
        const char byte = body.at(i);
        // Example with crlf false: "a\rb" becomes "a", the carriage-return symbol, then "b"; with
        // crlf true, "a\r\nb" becomes "a\nb".
        if (byte == '\0' || isStrayReturn(body, i, layout.crlf)) {
            flush(i);
            text += QChar(byte == '\0' ? kNulSymbol : kCarriageReturnSymbol);
            runStart = i + 1;
        } else if (byte == '\r') {  // the CR of a CR LF line ending
            flush(i);
            runStart = i + 1;
        }
    }
    flush(body.size());
    return text;
}

bool encode(const QString& text, const Layout& layout, QByteArray& bytes, int* badLine) {
    const bool latin1 = layout.encoding == Encoding::Latin1;
    bytes.clear();
    // Reserves one byte per character plus the marker, exact for Latin-1 and a lower bound for
    // UTF-8.
    bytes.reserve(text.size() + kBom.size());
    if (!latin1 && layout.bom) {
        bytes += kBom;
    }
    // Every line is joined with the layout's line end, so the text's '\n' becomes CR LF for a crlf
    // layout.
    const QByteArray lineEnd = layout.crlf ? QByteArray("\r\n") : QByteArray("\n");
    int line = 1;
    // line is 1-based and counts the rows split on '\n', so badLine matches the editor's line
    // numbers.
    for (const QStringView row : QStringView(text).split(u'\n')) {
        if (line > 1) {
            bytes += lineEnd;
        }
        if (!latin1) {
            bytes += row.toUtf8();
        } else {
            // Only a Latin-1 text holds stand-ins: a UTF-8 file may hold those symbols itself.
            for (const QChar c : row) {
                if (c == QChar(kNulSymbol) || c == QChar(kCarriageReturnSymbol)) {
                    bytes += c == QChar(kNulSymbol) ? '\0' : '\r';
                } else if (c.unicode() <= 0xFF) {
                    bytes += static_cast<char>(c.unicode());
                } else {
                    if (badLine != nullptr) {
                        *badLine = line;
                    }
                    // Returns with bytes half filled; callers use bytes only after a true result.
                    return false;
                }
            }
        }
        ++line;
    }
    return true;
}

}  // namespace TextEncoding
