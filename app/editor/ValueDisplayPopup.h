#pragma once

#include <QLabel>
#include <QTimer>

// A label shown over the editor for a moment, for values such as the zoom level.
class ValueDisplayPopup : public QLabel {
    Q_OBJECT
public:
    explicit ValueDisplayPopup(QWidget* parent);

    // Shows the text centred over the parent and hides it again after `durationMs`.
    void showValue(const QString& text, int durationMs = 1000);

private:
    QTimer m_hideTimer;
};
