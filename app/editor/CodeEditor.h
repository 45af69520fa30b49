#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "EngineTypes.h"

class MarkerHistory;
class QPainter;
class QTextBlock;
struct LineMarker;
class SelectionsHandler;

// The program editor (object name GlavniEditor): line numbers and breakpoint markers in the
// gutter, the tab rules, line moves with their markers, case conversion, tab expansion on
// paste, drops of program files, and the highlight of the cursor's line.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class CaseConversion { Upper, Lower, Toggle };

    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    void setTabSize(int columns);
    int tabSize() const { return m_tabSize; }
    SelectionsHandler* selectionsHandler() const { return m_selections; }
    int lineNumberAreaWidth() const;
    // The column left of the line numbers where breakpoints are drawn and clicked.
    int markerColumnWidth() const;
    int gutterWidth() const { return markerColumnWidth() + lineNumberAreaWidth(); }
    // Text that is no program has no breakpoints: no marker column, no clicks there.
    void setBreakpointsEnabled(bool enabled);

    void indent();
    void unindent();
    void moveLinesUp();
    void moveLinesDown();
    void convertCase(CaseConversion conversion);
    // Replaces the whole text as one undoable edit; markers stay on their line numbers, the
    // cursor on its line and column (as far as the new text reaches) and the view where it was.
    void replaceAllText(const QString& text);
    // Expands every tab of the text; true when there was one. Line markers stay.
    bool replaceTabs();

    // Tabs of `text` expanded as if it started at `startColumn` of a line.
    static QString expandTabs(const QString& text, int tabSize, int startColumn = 0);

    void setBreakpointEntries(const std::vector<Breakpoint>& entries);
    std::vector<Breakpoint> breakpointEntries() const;
    bool hasLineMarker(int line) const;  // 1-based
    // Markers were replaced or moved by a caller; keeps undo and the gutter in step.
    void lineMarkersChanged();

    // Draws more into a line's gutter cell (the whole gutter width, one line high), under
    // the breakpoint and the number.
    using GutterPainter = std::function<void(QPainter&, const QTextBlock&, const QRect&)>;
    void setGutterPainter(GutterPainter painter) { m_gutterPainter = std::move(painter); }
    QWidget* gutter() const { return m_lineNumberArea; }

    void lineNumberAreaPaintEvent(QPaintEvent* event);
    void gutterClicked(const QPoint& position);

signals:
    void fileIsDropped(QString path);
    // A breakpoint was set (true) or removed (false) on the 1-based line.
    void breakpointToggled(int line, bool set);
    // The breakpoint of the 1-based line was switched off (true) or on (false).
    void breakpointSwitched(int line, bool off);

public slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect& rect, int dy);
    void gotoLine(int line);
    void gotoErrorLine(const int errorIndex);
    void toggleBreakpoint();  // on the cursor's line
    void switchBreakpoint();
    void toggleBreakpointAt(int line);  // 1-based

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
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
    void placeGutter();
    void paintMarker(QPainter& painter, const QRect& cell, const LineMarker& marker) const;

    QWidget* m_lineNumberArea;
    int m_tabSize = 8;
    bool m_breakpointsEnabled = true;
    SelectionsHandler* m_selections;
    MarkerHistory* m_markerHistory;
    GutterPainter m_gutterPainter;
};

// The gutter left of the editor, breakpoint column and line numbers; the editor paints it.
class LineNumberArea : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberArea(CodeEditor* editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return QSize(m_editor->gutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->lineNumberAreaPaintEvent(event); }
    void mousePressEvent(QMouseEvent* event) override;

private:
    CodeEditor* m_editor;
};
