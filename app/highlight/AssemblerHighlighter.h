#pragma once

#include <QRegExp>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>
#include <functional>

class QDomDocument;
class QTextDocument;

// Colours assembly text by the rules of a highlighter file: an XML document with the root
// `language` whose `highlight` elements pair a `style` with word lists and expressions.
// Every line is coloured on its own, so editing one line never rescans the program.
class AssemblerHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum LoadState {
        kNoFile = 0,    // no file was given: colours nothing
        kUnusable = 1,  // unreadable, not well-formed, or the root is not `language`
        kLoaded = 2,    // read to its end: the rules are active
    };

    enum class FileCheck { Usable, CannotOpen, Invalid };

    struct Rule {
        QRegExp expression;
        QTextCharFormat format;
    };

    // An empty path gives kNoFile; otherwise the file is read at once.
    AssemblerHighlighter(QTextDocument* document, const QString& filePath);

    LoadState loadState() const { return m_state; }
    const QVector<Rule>& rules() const { return m_rules; }

    // Opens and parses a highlighter file; `document` holds it when the result is Usable.
    static FileCheck readFile(const QString& path, QDomDocument& document);

    // Calls `apply` for every match of every rule in `text`, in rule order, so that later
    // rules overwrite earlier ones where they overlap.
    static void forEachMatch(
        const QVector<Rule>& rules, const QString& text,
        const std::function<void(int start, int length, const QTextCharFormat& format)>& apply);

    // The expression of a "csv" word list: "\b" + words joined by "|\b" + "\b".
    static QString csvExpression(const QString& words, const QString& delimiter);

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
    void readRules(const QDomDocument& document);
    void colourNextSlice();

    LoadState m_state = kNoFile;
    QVector<Rule> m_rules;
    int m_colouredBlocks = kBlocksPerSlice;
    // The block state of the blocks coloured since the last colourInSlices: a block whose
    // state changes makes QSyntaxHighlighter go on with the next block.
    int m_generation = 0;
    bool m_slicePending = false;
};
