/*
 * Colours each block through the loaded rules and carries the returned block state over to the
 * next block.
 */
#include "highlight/VeskHighlighter.h"

VeskHighlighter::VeskHighlighter(QTextDocument* document, const QString& filePath)
    : QSyntaxHighlighter(document), m_rules(filePath) {}

void VeskHighlighter::highlightBlock(const QString& text) {
    if (m_rules.loadState() != HighlightRules::kLoaded) {
        return;
    }
    // The returned state becomes this block's state, so the next block's previousBlockState() sees
    // whatever the rules left open.
    setCurrentBlockState(m_rules.forEachMatchInDefinition(
        text, previousBlockState(), [this](int start, int length, const QTextCharFormat& format) {
            setFormat(start, length, format);
        }));
}
