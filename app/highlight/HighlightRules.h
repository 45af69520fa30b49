#pragma once

#include <QRegExp>
#include <QString>
#include <QTextCharFormat>
#include <QVector>
#include <functional>

class QDomDocument;

// The colouring rules of a highlighter file, apart from any document or widget: an XML
// document with the root `language` whose `highlight` elements pair a `style` with word
// lists and expressions. The program highlighter, the definition highlighter and the fuzz
// target all colour through this.
class HighlightRules {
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

    using Apply = std::function<void(int start, int length, const QTextCharFormat& format)>;

    // Where a line of definition text ends: outside a comment or inside a /* */ one.
    enum DefinitionState { kOutsideComment = 0, kInsideComment = 1 };

    HighlightRules() = default;
    // An empty path gives kNoFile; otherwise the file is read at once.
    explicit HighlightRules(const QString& filePath);

    LoadState loadState() const { return m_state; }
    const QVector<Rule>& rules() const { return m_rules; }

    // Calls `apply` for every match of every rule in `text`, in rule order, so that later
    // rules overwrite earlier ones where they overlap.
    void forEachMatch(const QString& text, const Apply& apply) const;

    // The same for a line of a processor definition, which the definition language reads
    // with strings and comments: a comment sign inside a string starts no comment, and a
    // /* */ comment runs over lines. Returns the state the next line starts in.
    int forEachMatchInDefinition(const QString& text, int previousState, const Apply& apply) const;

    // Opens and parses a highlighter file; `document` holds it when the result is Usable.
    static FileCheck readFile(const QString& path, QDomDocument& document);

    // The expression of a "csv" word list: "\b" + words joined by "|\b" + "\b".
    static QString csvExpression(const QString& words, const QString& delimiter);

private:
    void readRules(const QDomDocument& document);

    LoadState m_state = kNoFile;
    QVector<Rule> m_rules;
    QTextCharFormat m_commentFormat;  // what the file gives a one-line "/* */"
};
