#include "highlight/HighlightRules.h"

#include <QBrush>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFont>
#include <algorithm>

namespace {

const QString kRootTag = QStringLiteral("language");
const QString kYes = QStringLiteral("yes");

QTextCharFormat formatOf(const QDomElement& style) {
    QTextCharFormat format;
    // A missing or unknown colour keeps the editor's own text colour instead of painting the
    // words black on a dark theme.
    const QColor color(style.attribute(QStringLiteral("color")));
    if (color.isValid()) {
        format.setForeground(QBrush(color));
    }
    format.setFontItalic(style.attribute(QStringLiteral("italic")) == kYes);
    format.setFontWeight(style.attribute(QStringLiteral("bold")) == kYes ? QFont::Bold
                                                                         : QFont::Normal);
    format.setUnderlineStyle(style.attribute(QStringLiteral("underline")) == kYes
                                 ? QTextCharFormat::SingleUnderline
                                 : QTextCharFormat::NoUnderline);
    return format;
}

// False for a `type` that contributes no rule.
bool expressionOf(const QDomElement& patterns, QRegExp& expression) {
    const QString type = patterns.attribute(QStringLiteral("type"));
    QString pattern;
    if (type == QLatin1String("csv")) {
        QString delimiter = patterns.attribute(QStringLiteral("delimiter"));
        if (delimiter.isEmpty()) {
            delimiter = QStringLiteral(";");
        }
        pattern = HighlightRules::csvExpression(patterns.text(), delimiter);
    } else if (type == QLatin1String("regexp")) {
        pattern = patterns.text();
    } else {
        return false;
    }
    const Qt::CaseSensitivity sensitivity =
        patterns.attribute(QStringLiteral("case")) == QLatin1String("insensitive")
            ? Qt::CaseInsensitive
            : Qt::CaseSensitive;
    expression = QRegExp(pattern, sensitivity, QRegExp::RegExp);
    return true;
}

}  // namespace

HighlightRules::HighlightRules(const QString& filePath) {
    if (filePath.isEmpty()) {
        return;
    }
    m_state = kUnusable;
    QDomDocument xml(kRootTag);
    if (readFile(filePath, xml) != FileCheck::Usable) {
        return;
    }
    readRules(xml);
    m_state = kLoaded;
    forEachMatch(QStringLiteral("/* */"), [this](int start, int, const QTextCharFormat& format) {
        if (start == 0) {
            m_commentFormat = format;
        }
    });
}

HighlightRules::FileCheck HighlightRules::readFile(const QString& path, QDomDocument& document) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileCheck::CannotOpen;
    }
    if (!document.setContent(&file) || document.documentElement().tagName() != kRootTag) {
        return FileCheck::Invalid;
    }
    return FileCheck::Usable;
}

QString HighlightRules::csvExpression(const QString& words, const QString& delimiter) {
    QString alternatives = words;
    alternatives.replace(delimiter, QStringLiteral("|\\b"));
    return QStringLiteral("\\b") + alternatives + QStringLiteral("\\b");
}

void HighlightRules::readRules(const QDomDocument& document) {
    const QDomElement root = document.documentElement();
    for (QDomElement highlight = root.firstChildElement(QStringLiteral("highlight"));
         !highlight.isNull();
         highlight = highlight.nextSiblingElement(QStringLiteral("highlight"))) {
        QTextCharFormat format;
        QVector<QRegExp> expressions;
        for (QDomElement child = highlight.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("style")) {
                format = formatOf(child);  // the last style read wins
            } else if (child.tagName() == QLatin1String("patterns")) {
                QRegExp expression;
                if (expressionOf(child, expression)) {
                    expressions.append(expression);
                }
            }
        }
        for (const QRegExp& expression : expressions) {
            m_rules.append({expression, format});
        }
    }
}

void HighlightRules::forEachMatch(const QString& text, const Apply& apply) const {
    for (const Rule& rule : m_rules) {
        int start = rule.expression.indexIn(text);
        while (start >= 0) {
            const int length = rule.expression.matchedLength();
            if (length > 0) {
                apply(start, length, rule.format);
            }
            // An expression that matches the empty string would be found again at the same
            // place for ever; step one character past it.
            const int next = start + std::max(length, 1);
            if (next > text.length()) {
                break;
            }
            start = rule.expression.indexIn(text, next);
        }
    }
}

int HighlightRules::forEachMatchInDefinition(const QString& text, int previousState,
                                             const Apply& apply) const {
    // The definition's own lexing, reduced to what decides where a comment is: strings, line
    // comments and block comments. The closing "*/" is searched from the opening star, so
    // "/*/" is a whole comment. The rules see the line with every "/" inside a string hidden,
    // so that none of them takes it for a comment sign.
    QString shown = text;
    struct Span {
        int start;
        int length;
    };
    QVector<Span> comments;
    int state = previousState == kInsideComment ? kInsideComment : kOutsideComment;
    int commentStart = 0;
    int searchFrom = 0;
    int i = 0;
    const int length = text.size();
    while (i < length) {
        if (state == kInsideComment) {
            const int end = text.indexOf(QLatin1String("*/"), searchFrom);
            if (end < 0) {
                comments.append({commentStart, length - commentStart});
                i = length;
                break;
            }
            comments.append({commentStart, end + 2 - commentStart});
            state = kOutsideComment;
            i = end + 2;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            // A string ends at the next unescaped quote or with the line.
            for (++i; i < length && text.at(i) != QLatin1Char('"'); ++i) {
                if (text.at(i) == QLatin1Char('/')) {
                    shown[i] = QChar(0x2215);  // DIVISION SLASH: no comment sign
                } else if (text.at(i) == QLatin1Char('\\')) {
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
    forEachMatch(shown, apply);
    for (const Span& comment : comments) {
        apply(comment.start, comment.length, m_commentFormat);
    }
    return state;
}
