#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

// The one-line status field under the console: a persistent message plus timed messages that
// give way to it again.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    enum class Form { Plain, Note, Warning, Error };

    explicit StatusBar(QWidget* parent = nullptr);

    // A timeout of 0 makes the message the persistent one. The caller decides about the beep
    // (from the beep options); only warnings and errors beep.
    void showMessage(const QString& text, Form form, int timeoutMs, bool beep = false);

    QString text() const;
    QString labelStyle() const;
    bool timedMessageShown() const { return m_timer.isActive(); }

    // The label's style sheet for a form; `dark` gives colours readable on a dark palette.
    static QString styleOf(Form form, bool dark = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restorePersistent();
    void applyStyle(Form form);

    QLabel* m_label;
    QTimer m_timer;
    QString m_persistentText;
    Form m_persistentForm = Form::Plain;
    Form m_shownForm = Form::Plain;
};
