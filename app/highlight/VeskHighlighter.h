#pragma once

#include <QSyntaxHighlighter>

#include "highlight/HighlightRules.h"

// Colours a processor definition by the rules of a highlighter file, read as the definition
// language reads it: comment signs inside strings start no comment, and a /* */ comment runs
// over several lines in the format the file gives a one-line "/* */".
class VeskHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    VeskHighlighter(QTextDocument* document, const QString& filePath);

    HighlightRules::LoadState loadState() const { return m_rules.loadState(); }

protected:
    void highlightBlock(const QString& text) override;

private:
    HighlightRules m_rules;
};
