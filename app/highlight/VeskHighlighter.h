#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <memory>

#include "highlight/AssemblerHighlighter.h"

// Colours a processor definition by the rules of a highlighter file, like program text, and
// adds what line rules cannot do: a /* */ comment that runs over several lines. Those lines
// take the format the file gives to a one-line "/* */".
class VeskHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    VeskHighlighter(QTextDocument* document, const QString& filePath);
    ~VeskHighlighter() override;

    AssemblerHighlighter::LoadState loadState() const { return m_rules->loadState(); }

protected:
    void highlightBlock(const QString& text) override;

private:
    // Block states: outside a comment at the end of the line, or inside one.
    enum { kOutside = 0, kInsideComment = 1 };

    std::unique_ptr<AssemblerHighlighter> m_rules;  // reads the file; attached to no document
    QTextCharFormat m_commentFormat;
};
