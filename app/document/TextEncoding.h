#pragma once

#include <QByteArray>
#include <QString>

// How the bytes of a file become the editor's text and back. UTF-8 is the rule; a file that
// would not come back byte for byte from the editor (NUL bytes, bytes that are not UTF-8,
// carriage returns that are not its line endings) is found before it is shown, so that the
// user can open it read-only or as Latin-1, where every byte is kept.
namespace TextEncoding {

enum class Encoding { Utf8, Latin1 };

// What the editor cannot keep in a UTF-8 file; `line` is the 1-based line of the first one.
struct Problem {
    enum class Kind { None, NulByte, InvalidUtf8, StrayLineBreak };
    Kind kind = Kind::None;
    int line = 0;
};

// The file's own form, remembered so that saving writes it back.
struct Layout {
    Encoding encoding = Encoding::Utf8;
    bool crlf = false;  // every line ends with CR LF
    bool bom = false;   // UTF-8 with a byte-order mark
};

// Stand-ins shown for the bytes a text editor cannot hold; saved back as those bytes.
constexpr char16_t kNulSymbol = u'\u2400';
constexpr char16_t kCarriageReturnSymbol = u'\u240D';

// The layout a file is read with when nothing is wrong, and the first problem of it as UTF-8.
Layout layoutOf(const QByteArray& bytes);
Problem findProblem(const QByteArray& bytes);
// "a NUL byte on line 2" and the like.
QString describe(const Problem& problem);

// The text for the editor: lines end with "\n"; stand-ins for NUL and stray carriage returns.
// UTF-8 bytes that are not valid become U+FFFD, which is why such a file is opened as
// Latin-1 or read-only.
QString decode(const QByteArray& bytes, const Layout& layout);

// The bytes of the editor's text in the file's layout. False, with the 1-based line, when a
// character cannot be written in the encoding (a Latin-1 file cannot hold every character).
bool encode(const QString& text, const Layout& layout, QByteArray& bytes, int* badLine = nullptr);

}  // namespace TextEncoding
