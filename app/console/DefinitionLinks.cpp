/*
 * Cuts console text into plain and linked segments by finding the engine's definition-error
 * prefixes with their line numbers, then appends each segment to the console as plain text or a
 * definition link.
 */
#include "console/DefinitionLinks.h"

#include <QRegularExpression>

#include "console/CompileOutput.h"

namespace DefinitionLinks {

QVector<Segment> split(const QString& text) {
    static const QRegularExpression kLineName(QStringLiteral(
        "(?:VESK-(?:Lexical|Syntax|Semantic) error, line |Fatal error in VESK-line )(\\d+):?"));
    QVector<Segment> segments;
    int plainStart = 0;
    QRegularExpressionMatchIterator matches = kLineName.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        bool ok = false;
        const int line = match.captured(1).toInt(&ok);
        // A number too large for an int names no line of any file.
        if (!ok || line <= 0) {
            continue;
        }
        // A rejected match stays inside the surrounding plain text, since plainStart does not move
        // past it.
        if (match.capturedStart() > plainStart) {
            segments.append({0, text.mid(plainStart, match.capturedStart() - plainStart)});
        }
        segments.append({line, match.captured()});
        plainStart = match.capturedEnd();
    }
    if (plainStart < text.size()) {
        segments.append({0, text.mid(plainStart)});
    }
    return segments;
}

void append(CompileOutput& console, const QString& text) {
    for (const Segment& segment : split(text)) {
        if (segment.definitionLine > 0) {
            console.appendDefinitionLink(segment.definitionLine, segment.text);
        } else {
            console.appendText(0, segment.text);
        }
    }
}

}  // namespace DefinitionLinks
