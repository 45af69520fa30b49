#pragma once

#include <QPlainTextEdit>
#include <vector>

#include "base/ConsoleSink.h"

class SelectionsHandler;

// The program editor (object name GlavniEditor): line numbers, the tab rules, line moves with
// their markers, case conversion, tab expansion on paste, and drops of program files.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class CaseConversion { Upper, Lower, Toggle };

    explicit CodeEditor(QWidget* parent = nullptr);

    void setTabSize(int columns);
    int tabSize() const { return m_tabSize; }
    SelectionsHandler* selectionsHandler() const { return m_selections; }
    int lineNumberAreaWidth() const;

    void indent();
    void unindent();
    void moveLinesUp();
    void moveLinesDown();
    void convertCase(CaseConversion conversion);
    // Expands every tab of the text; true when there was one. Line markers stay.
    bool replaceTabs();

    // Tabs of `text` expanded as if it started at `startColumn` of a line.
    static QString expandTabs(const QString& text, int tabSize, int startColumn = 0);

    void setBreakpointEntries(const std::vector<Breakpoint>& entries);
    std::vector<Breakpoint> breakpointEntries() const;
    bool hasLineMarker(int line) const;  // 1-based

    void lineNumberAreaPaintEvent(QPaintEvent* event);

signals:
    void fileIsDropped(QString path);

public slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect& rect, int dy);
    void gotoLine(int line);
    void gotoErrorLine(const int errorIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void insertTabStop();
    void removeSpacesBeforeCursor();
    void moveLines(int direction);
    static QString droppedProgramPath(const QMimeData* data);
    // Dragged files: only a program file is accepted. False when the drag carries no files.
    bool answerUrlDrag(QDragMoveEvent* event);

    QWidget* m_lineNumberArea;
    int m_tabSize = 8;
    SelectionsHandler* m_selections;
};

// The gutter left of the editor; the editor paints it.
class LineNumberArea : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberArea(CodeEditor* editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return QSize(m_editor->lineNumberAreaWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->lineNumberAreaPaintEvent(event); }

private:
    CodeEditor* m_editor;
};
