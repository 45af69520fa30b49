#include "highlight/AssemblerHighlighter.h"

#include <QBrush>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <limits>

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
        pattern = AssemblerHighlighter::csvExpression(patterns.text(), delimiter);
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

AssemblerHighlighter::AssemblerHighlighter(QTextDocument* document, const QString& filePath)
    : QSyntaxHighlighter(document) {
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
    // QSyntaxHighlighter colours the whole document once the event loop runs; only the first
    // slice is done there, the rest follows in slices.
    colourInSlices();
}

void AssemblerHighlighter::colourInSlices() {
    m_colouredBlocks = kBlocksPerSlice;
    ++m_generation;
    if (m_state == kLoaded && !m_slicePending) {
        m_slicePending = true;
        QTimer::singleShot(0, this, &AssemblerHighlighter::colourNextSlice);
    }
}

void AssemblerHighlighter::colourNextSlice() {
    m_slicePending = false;
    QTextDocument* text = document();
    if (text != nullptr && m_colouredBlocks < text->blockCount()) {
        const int first = m_colouredBlocks;
        m_colouredBlocks += kBlocksPerSlice;
        // Every block of the slice changes its state, so one call runs on to the slice's end.
        rehighlightBlock(text->findBlockByNumber(first));
    }
    if (text != nullptr && m_colouredBlocks < text->blockCount()) {
        m_slicePending = true;
        QTimer::singleShot(0, this, &AssemblerHighlighter::colourNextSlice);
    } else {
        // Done: lines added from now on are coloured as they are typed.
        m_colouredBlocks = std::numeric_limits<int>::max();
    }
}

AssemblerHighlighter::FileCheck AssemblerHighlighter::readFile(const QString& path,
                                                               QDomDocument& document) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileCheck::CannotOpen;
    }
    if (!document.setContent(&file) || document.documentElement().tagName() != kRootTag) {
        return FileCheck::Invalid;
    }
    return FileCheck::Usable;
}

QString AssemblerHighlighter::csvExpression(const QString& words, const QString& delimiter) {
    QString alternatives = words;
    alternatives.replace(delimiter, QStringLiteral("|\\b"));
    return QStringLiteral("\\b") + alternatives + QStringLiteral("\\b");
}

void AssemblerHighlighter::readRules(const QDomDocument& document) {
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

void AssemblerHighlighter::highlightBlock(const QString& text) {
    if (m_state != kLoaded || currentBlock().blockNumber() >= m_colouredBlocks) {
        return;
    }
    setCurrentBlockState(m_generation);
    forEachMatch(m_rules, text, [this](int start, int length, const QTextCharFormat& format) {
        setFormat(start, length, format);
    });
}

void AssemblerHighlighter::forEachMatch(
    const QVector<Rule>& rules, const QString& text,
    const std::function<void(int start, int length, const QTextCharFormat& format)>& apply) {
    for (const Rule& rule : rules) {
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
