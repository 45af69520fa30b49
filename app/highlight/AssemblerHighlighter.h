#pragma once

#include <QString>
#include <QSyntaxHighlighter>
#include <QVector>

#include "highlight/HighlightRules.h"

class QTextDocument;

// Colours assembly text by the rules of a highlighter file (HighlightRules). Every line is coloured
// on its own, so editing one line never rescans the program.
class AssemblerHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using LoadState = HighlightRules::LoadState;
    static constexpr LoadState kNoFile = HighlightRules::kNoFile;
    static constexpr LoadState kUnusable = HighlightRules::kUnusable;
    static constexpr LoadState kLoaded = HighlightRules::kLoaded;
    using Rule = HighlightRules::Rule;

    // An empty path gives kNoFile; otherwise the file is read at once.
    AssemblerHighlighter(QTextDocument* document, const QString& filePath);

    LoadState loadState() const { return m_rules.loadState(); }
    const QVector<Rule>& rules() const { return m_rules.rules(); }

    // Call before the whole text of the document is replaced: the first blocks are coloured
    // at once and the rest a slice at a time from the event loop, so that a large program
    // does not stop the window while it is coloured.
    void colourInSlices();
    // Blocks at or past this number wait for their slice.
    int colouredBlocks() const { return m_colouredBlocks; }

    static constexpr int kBlocksPerSlice = 1000;

protected:
    void highlightBlock(const QString& text) override;

private:
    void colourNextSlice();

    HighlightRules m_rules;
    int m_colouredBlocks = kBlocksPerSlice;
    // The block state of the blocks coloured since the last colourInSlices: a block whose
    // state changes makes QSyntaxHighlighter go on with the next block.
    int m_generation = 0;
    bool m_slicePending = false;
};
