#pragma once

#include <QString>
#include <QVector>

class CompileOutput;

// Console text about a definition names lines of the definition file ("VESK-Syntax error,
// line 12: ...", "Fatal error in VESK-line 7: ..."). The engine prints it as plain text; the
// editor turns those names into links to the definition view.
namespace DefinitionLinks {

struct Segment {
    int definitionLine = 0;  // 0: plain text
    QString text;
};

// `text` cut into plain pieces and linked pieces (the message's prefix, its line number and
// the colon after it); joined, the pieces give `text` back unchanged.
QVector<Segment> split(const QString& text);

// Appends plain console text, with the definition lines it names as links.
void append(CompileOutput& console, const QString& text);

}  // namespace DefinitionLinks
