/*
 * Each icon is drawn in code on a transparent 32×32 pixmap, so no image files are needed. Every
 * public function hands a drawing lambda to paint(), which sets up an antialiased painter, runs
 * the lambda and wraps the finished pixmap in a QIcon. Shared helpers draw the recurring shapes:
 * page, disk, text lines, arrows and magnifier. The bool parameters choose only a colour or a
 * direction. A new pixmap is painted on every call, so a caller whose state changes, such as the
 * Save action, asks for the icon again.
 */
#include "style/AppIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace AppIcons {

namespace {

// All coordinates in the helpers below are written for this 32-pixel grid. Changing kSize resizes
// only the pixmap, not the shapes drawn on it.
constexpr int kSize = 32;

template <typename Draw>
QIcon paint(Draw draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The lambda runs here, before paint() returns, so any reference it captures only has to live
    // for the duration of the call.
    draw(painter);
    // The painter is ended before the pixmap is copied into the icon, so every stroke is on the
    // pixmap when QIcon takes it.
    painter.end();
    return QIcon(pixmap);
}

// The outline has a cut corner from (20,3) to (26,9), which gives the folded-page look. The fill
// colour is the only thing a caller chooses.
void drawPage(QPainter& painter, const QColor& fill) {
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(fill);
    painter.drawPath(page);
}

// The body is a rounded square with an outline 160% darker than the body. A white label sits in
// the upper part and a 140% darker block in the lower part. Both shades are derived from the one
// body colour.
void drawDisk(QPainter& painter, const QColor& body) {
    painter.setPen(QPen(body.darker(160), 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 5, 14, 8));
    painter.setBrush(body.darker(140));
    painter.drawRect(QRectF(10, 19, 12, 8));
}

// Red marks unsaved changes and blue a saved program. save() and saveAs() share this choice.
QColor diskColour(bool modified) {
    return modified ? QColor(200, 30, 30) : QColor(40, 90, 170);
}

// Mid-tone colours: they read on light and dark tool bars alike.
const QColor kArrowColour(40, 150, 90);
const QColor kLetterColour(70, 120, 200);

// Three grey strokes at y = 9, 16 and 23 fill the left half, x 3 to 15. The right half is left
// free for drawArrow().
void drawLines(QPainter& painter) {
    painter.setPen(QPen(QColor(140, 140, 140), 2));
    for (int y : {9, 16, 23}) {
        painter.drawLine(QPointF(3, y), QPointF(15, y));
    }
}

// For up, the triangle is (24,3), (31,15), (17,15) and the shaft runs from y 15 to 29. Down
// mirrors it: tip at 29, base at 17, shaft from 3 to 17.
void drawArrow(QPainter& painter, bool up) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kArrowColour);
    const qreal tip = up ? 3 : 29;
    const qreal base = up ? 15 : 17;
    const qreal tail = up ? 29 : 3;
    painter.drawPolygon(QPolygonF({QPointF(24, tip), QPointF(31, base), QPointF(17, base)}));
    // min() and abs() keep the shaft rectangle's top and height positive in both directions: for
    // up, top 15 and height 14; for down, top 3 and height 14. Its x range 21.5 to 26.5 is centred
    // on the tip's x of 24.
    painter.drawRect(QRectF(21.5, std::min(base, tail), 5, std::abs(tail - base)));
}

void drawMagnifier(QPainter& painter) {
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(9, 4, 15, 15));
    painter.drawLine(QPointF(12, 17), QPointF(5, 26));
}

// The triangle sits in the bottom band, y 19 to 31, 9 pixels wide. For right, the tip is at x 31
// and the base at 22. For left, the tip is at 1 and the base at 10, clear of the magnifier's
// handle.
void drawSideArrow(QPainter& painter, bool right) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kArrowColour);
    const qreal tip = right ? 31 : 1;
    const qreal base = right ? 22 : 10;
    painter.drawPolygon(QPolygonF({QPointF(tip, 25), QPointF(base, 19), QPointF(base, 31)}));
}

}  // namespace

QIcon application() {
    return paint([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 70, 130));
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(20);
        painter.setFont(font);
        // The rectangle is the whole icon, so AlignCenter centres the letter on both axes.
        painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("V"));
    });
}

QIcon newFile() {
    return paint([](QPainter& painter) { drawPage(painter, Qt::white); });
}

QIcon open() {
    return paint([](QPainter& painter) {
        painter.setPen(QPen(QColor(150, 110, 20), 1.5));
        painter.setBrush(QColor(240, 200, 90));
        painter.drawRect(QRectF(3, 9, 26, 18));
        painter.drawRect(QRectF(3, 6, 10, 4));
    });
}

QIcon save(bool modified) {
    return paint([modified](QPainter& painter) { drawDisk(painter, diskColour(modified)); });
}

QIcon saveAs(bool modified) {
    return paint([modified](QPainter& painter) {
        drawDisk(painter, diskColour(modified));
        painter.setPen(QPen(QColor(30, 30, 30), 2.5));
        // The dark diagonal stroke over the disk's lower right corner is all that tells Save As
        // apart from Save.
        painter.drawLine(QPointF(18, 28), QPointF(29, 17));
    });
}

QIcon assemble() {
    return paint([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 150, 60));
        painter.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(28, 16), QPointF(8, 28)}));
    });
}

QIcon assembleAndExit() {
    return paint([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 150, 60));
        // The triangle is shorter than assemble()'s one, which leaves room for the red bar at x 23
        // to 28.
        painter.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(22, 16), QPointF(4, 28)}));
        painter.setBrush(QColor(180, 40, 40));
        painter.drawRect(QRectF(23, 4, 5, 24));
    });
}

QIcon moveLine(bool up) {
    return paint([up](QPainter& painter) {
        drawLines(painter);
        drawArrow(painter, up);
    });
}

QIcon letters(const QString& text) {
    // text is captured by reference. This works because paint() runs the lambda before letters()
    // returns.
    return paint([&text](QPainter& painter) {
        painter.setPen(kLetterColour);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(17);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
    });
}

QIcon find(bool next) {
    return paint([next](QPainter& painter) {
        drawMagnifier(painter);
        drawSideArrow(painter, next);
    });
}

QIcon breakpoint() {
    return paint([](QPainter& painter) {
        painter.setPen(QPen(QColor(150, 20, 20), 1.5));
        painter.setBrush(QColor(215, 40, 40));
        painter.drawEllipse(QRectF(7, 7, 18, 18));
    });
}

}  // namespace AppIcons
