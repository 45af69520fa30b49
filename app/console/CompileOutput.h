#pragma once

#include <QMap>
#include <QTextEdit>

class SelectionsHandler;

// The console under the editor. Text that names a program line is a link: its console line
// keeps the columns of the linked text and the editor anchor it leads to. Text that names a
// line of the definition file links to that line number instead.
class CompileOutput : public QTextEdit {
    Q_OBJECT
public:
    struct Link {
        int firstColumn = 0;
        int lastColumn = 0;
        int errorIndex = -1;
        int definitionLine = 0;  // a link into the definition file when above 0
    };

    explicit CompileOutput(QWidget* parent = nullptr);

    void setSelectionsHandler(SelectionsHandler* handler) { m_selections = handler; }

    // line 0: plain black text; otherwise underlined dark red text linked to that line.
    void appendText(int line, const QString& text);
    // Underlined dark red text linked to the 1-based line of the definition file.
    void appendDefinitionLink(int definitionLine, const QString& text);
    void clearConsole();  // text and links
    // Before an assembling or a definition load: clear everything, or keep the old text
    // readable in grey with its links and anchors dropped.
    void prepare(bool clearText);
    void dropLinks();

    const QMap<int, Link>& links() const { return m_links; }
    int hoveredErrorIndex() const { return m_hovered.errorIndex; }

signals:
    void linkClicked(const int errorIndex);
    void definitionLinkClicked(int definitionLine);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void dropAnchors();
    void insertLink(const QString& text, Link link);

    SelectionsHandler* m_selections = nullptr;  // owned by the editor
    QMap<int, Link> m_links;                    // by console block number
    Link m_hovered;                             // errorIndex -1 and no line: none
};
