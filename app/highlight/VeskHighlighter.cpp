#include "highlight/VeskHighlighter.h"

VeskHighlighter::VeskHighlighter(QTextDocument* document, const QString& filePath)
    : QSyntaxHighlighter(document),
      m_rules(std::make_unique<AssemblerHighlighter>(nullptr, filePath)) {
    AssemblerHighlighter::forEachMatch(
        m_rules->rules(), QStringLiteral("/* */"),
        [this](int start, int /*length*/, const QTextCharFormat& format) {
            if (start == 0) {
                m_commentFormat = format;
            }
        });
}

VeskHighlighter::~VeskHighlighter() = default;

void VeskHighlighter::highlightBlock(const QString& text) {
    if (m_rules->loadState() != AssemblerHighlighter::kLoaded) {
        return;
    }
    AssemblerHighlighter::forEachMatch(
        m_rules->rules(), text, [this](int start, int length, const QTextCharFormat& format) {
            setFormat(start, length, format);
        });

    // The definition's own lexing, reduced to what decides where a comment is: strings,
    // line comments and block comments. The closing "*/" is searched from the opening star,
    // so "/*/" is a whole comment.
    int state = previousBlockState() == kInsideComment ? kInsideComment : kOutside;
    int commentStart = 0;
    int searchFrom = 0;
    int i = 0;
    const int length = text.size();
    while (i < length) {
        if (state == kInsideComment) {
            const int end = text.indexOf(QLatin1String("*/"), searchFrom);
            if (end < 0) {
                setFormat(commentStart, length - commentStart, m_commentFormat);
                setCurrentBlockState(kInsideComment);
                return;
            }
            setFormat(commentStart, end + 2 - commentStart, m_commentFormat);
            state = kOutside;
            i = end + 2;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            // A string ends at the next unescaped quote or with the line.
            for (++i; i < length && text.at(i) != QLatin1Char('"'); ++i) {
                if (text.at(i) == QLatin1Char('\\')) {
                    ++i;
                }
            }
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < length && text.at(i + 1) == QLatin1Char('/')) {
            break;
        } else if (c == QLatin1Char('/') && i + 1 < length && text.at(i + 1) == QLatin1Char('*')) {
            state = kInsideComment;
            commentStart = i;
            searchFrom = i + 1;
        } else {
            ++i;
        }
    }
    // Reached with the comment still open only by an empty line inside it.
    setCurrentBlockState(state);
}
