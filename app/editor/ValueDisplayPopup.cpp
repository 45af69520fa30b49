/*
 * Shows a short text in a rounded dark label centred over its parent and lets mouse events pass
 * through; a single-shot timer hides it, and each new value restarts that timer.
 */
#include "editor/ValueDisplayPopup.h"

ValueDisplayPopup::ValueDisplayPopup(QWidget* parent) : QLabel(parent) {
    setStyleSheet(QStringLiteral(
        "QLabel { background : rgb(65,65,65);color: white; font-style: bold; font-size: "
        "20px;border-radius: 10px;}"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void ValueDisplayPopup::showValue(const QString& text, int durationMs) {
    setText(text);
    adjustSize();
    // Pads the text's natural size so that the rounded corners and edges clear the text.
    resize(width() + 30, height() + 16);
    if (parentWidget() != nullptr) {
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    }
    show();
    raise();
    m_hideTimer.start(durationMs);
}
