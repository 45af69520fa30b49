#pragma once

#include <QObject>
#include <QString>
#include <QTextCursor>
#include <vector>

#include "EngineTypes.h"

class CodeEditor;
class QPainter;
class QRect;
class QTextBlock;

// The live run's errors and warnings shown in the editor: a wavy underline of the line's
// text, a marker in the gutter and the exact console text as the tool tip. Each mark holds a
// text cursor, so it moves with its line until the next run replaces all of them.
class DiagnosticMarks : public QObject {
    Q_OBJECT
public:
    explicit DiagnosticMarks(CodeEditor* editor);

    // Replaces every mark by the errors and warnings of `diagnostics` that name a line.
    void show(const std::vector<Diagnostic>& diagnostics);
    void clear();

    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    // "2 errors, 1 warning"; "No errors" when there is nothing to show.
    QString summary() const;

    // The 1-based lines that carry a mark now, in text order.
    QList<int> markedLines() const;
    // What hovering over the 1-based line shows; empty without a mark.
    QString toolTipFor(int line) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    static QColor colourOf(Severity severity);

private:
    struct Mark {
        QTextCursor line;  // the line's text, selected
        Severity severity;
        QString text;
    };

    const Mark* markOn(const QTextBlock& block) const;
    void paintGutter(QPainter& painter, const QTextBlock& block, const QRect& cell) const;
    void apply();

    CodeEditor* m_editor;
    QWidget* m_gutter;
    std::vector<Mark> m_marks;
    int m_errors = 0;
    int m_warnings = 0;
};
