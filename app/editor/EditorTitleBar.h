#pragma once

#include <QLineEdit>
#include <QWidget>

class QLabel;

// The small line edit of the title bar: framed only while it has the focus, selects its
// text when it gets the focus, reports Return and Escape.
class GotoLineEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit GotoLineEditor(QWidget* parent = nullptr);

signals:
    void returnWithText(const QString& text);
    void escapePressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The bar above the editor: the processor label and the cursor's line and column.
class EditorTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit EditorTitleBar(QWidget* parent = nullptr);

    void setProcessorName(const QString& name);  // empty: no definition loaded
    QString processorText() const;
    GotoLineEditor* lineField() const { return m_line; }
    GotoLineEditor* columnField() const { return m_column; }

public slots:
    void showCursorPosition(int line, int column);  // both 1-based

signals:
    void lineRequested(int line);
    void focusEditorRequested();
    void processorClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title;
    GotoLineEditor* m_line;
    GotoLineEditor* m_column;
};
