#include "highlight/AssemblerHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <limits>

AssemblerHighlighter::AssemblerHighlighter(QTextDocument* document, const QString& filePath)
    : QSyntaxHighlighter(document), m_rules(filePath) {
    // QSyntaxHighlighter colours the whole document once the event loop runs; only the first
    // slice is done there, the rest follows in slices.
    colourInSlices();
}

void AssemblerHighlighter::colourInSlices() {
    m_colouredBlocks = kBlocksPerSlice;
    ++m_generation;
    if (loadState() == kLoaded && !m_slicePending) {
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

void AssemblerHighlighter::highlightBlock(const QString& text) {
    if (loadState() != kLoaded || currentBlock().blockNumber() >= m_colouredBlocks) {
        return;
    }
    setCurrentBlockState(m_generation);
    m_rules.forEachMatch(text, [this](int start, int length, const QTextCharFormat& format) {
        setFormat(start, length, format);
    });
}
