/*
 * Shows one label holding either a persistent message or a timed one, and the single-shot timer
 * puts the persistent text and form back when it runs out. The label's colour comes from the
 * message form and from whether the current palette is dark. It is set again on a palette change,
 * so a theme switch recolours the message on screen.
 */
#include "window/StatusBar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "style/Theme.h"

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_label);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    m_label->setFont(font);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StatusBar::restorePersistent);
}

// Note and Warning share one colour and only Error differs; for example, Error on a dark palette
// gives #ff6b6b.
QString StatusBar::styleOf(Form form, bool dark) {
    switch (form) {
        case Form::Plain:
            return dark ? QStringLiteral("QLabel { color : palette(window-text); }")
                        : QStringLiteral("QLabel { color : black; }");
        case Form::Note:
        case Form::Warning:
            return dark ? QStringLiteral("QLabel { color : #7ab4ff; }")
                        : QStringLiteral("QLabel { color : blue; }");
        case Form::Error:
            return dark ? QStringLiteral("QLabel { color : #ff6b6b; }")
                        : QStringLiteral("QLabel { color : RED; }");
    }
    return {};
}

void StatusBar::applyStyle(Form form) {
    // Recorded so that changeEvent recolours the form on screen, which may be a timed one rather
    // than the persistent one.
    m_shownForm = form;
    m_label->setStyleSheet(styleOf(form, Theme::isDark(palette())));
}

void StatusBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyStyle(m_shownForm);
    }
}

void StatusBar::showMessage(const QString& text, Form form, int timeoutMs, bool beep) {
    if (beep && (form == Form::Warning || form == Form::Error)) {
        QApplication::beep();
    }
    // Example: showMessage("Saved", Note, 2000) followed by showMessage("Ready", Plain, 0) keeps
    // Saved up for 2 s, then shows Ready.
    if (timeoutMs <= 0) {
        m_persistentText = text;
        m_persistentForm = form;
        // A timed message that is still up keeps its time; the new persistent message
        // follows it, so that "File is loaded." is not hidden by the state message at once.
        if (!m_timer.isActive()) {
            restorePersistent();
        }
        return;
    }
    applyStyle(form);
    m_label->setText(text);
    // Starting a timer that is already running restarts it, so the newest timed message gets its
    // full time.
    m_timer.start(timeoutMs);
}

void StatusBar::restorePersistent() {
    applyStyle(m_persistentForm);
    m_label->setText(m_persistentText);
}

QString StatusBar::text() const {
    return m_label->text();
}

QString StatusBar::labelStyle() const {
    return m_label->styleSheet();
}
