#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "live/LiveAssembler.h"

class CodeEditor;
class QTextDocument;

// A read-only column beside the editor with each line's address and memory words from the
// latest live run that succeeded, drawn row by row at the height of the editor's lines so
// that it scrolls with them. While the program has errors it shows only "not assembled".
class MachineCodePane : public QWidget {
    Q_OBJECT
public:
    static const QString kNotAssembled;

    explicit MachineCodePane(CodeEditor* editor, QWidget* parent = nullptr);

    // A result without machine code to show (a failed run) clears the pane.
    void showResult(const std::shared_ptr<const LiveResult>& result);
    void clear();
    bool isAssembled() const { return m_result != nullptr; }

    // What the row beside the 1-based line shows ("0100  3E 05"); empty for none.
    QString rowText(int line) const;
    // The tool tip of the row: a macro call's expansion, or the words that do not fit.
    QString toolTipFor(int line) const;

    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    const MachineCodeRow* rowOf(int line) const;
    void linesChanged(int position, int removed, int added);
    int lineAt(int y) const;
    void fitWidth();

    CodeEditor* m_editor;
    QTextDocument* m_document;
    std::shared_ptr<const LiveResult> m_result;
    // Editor line (0-based) to result row, or -1: lines typed since the run have no row, and
    // rows move down or up with the lines inserted or removed above them.
    std::vector<int> m_rowOfLine;
    int m_lineCount = 1;
    int m_widthInCharacters = 0;
};
