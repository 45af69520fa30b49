#pragma once

#include <QDialog>

class QIntValidator;
class QLineEdit;
class QPushButton;

// "Go To Line": accepts only a line number from 1 to the number of lines; "Go" hides the
// dialog and asks for that line.
class GotoLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GotoLineDialog(QWidget* parent = nullptr);

    // Shows the dialog with the current line number, all of it selected.
    void openAt(int currentLine, int lineCount);

    QLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* goButton() const { return m_goButton; }

signals:
    void lineRequested(int line);

private:
    void go();

    QLineEdit* m_lineEdit;
    QPushButton* m_goButton;
    QIntValidator* m_validator;
};
