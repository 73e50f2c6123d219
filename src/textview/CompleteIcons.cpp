/*
 * Paints three small pictures side by side into one pixmap and cuts single ones out on request.
 * The strip is drawn on the first call and reused afterwards, so a QGuiApplication must exist by
 * then, as QPixmap requires. Drawing uses a 16-unit grid per picture, scaled to twice as many
 * pixels.
 */
#include "textview/CompleteIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;
constexpr qreal kScale = 2; // sharp on screens of a scale factor up to 2

void DrawSheet(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(3, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(13, 4.5);
    sheet.lineTo(13, 14.5);
    sheet.lineTo(3, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Text lines at 6, 8, 10 and 12; the last is shorter, ending at x 9 instead of 11.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(QPointF(5, y + 0.5), QPointF(y == 12 ? 9 : 11, y + 0.5));
}

void DrawBox(QPainter& p) {
    const QPointF top[] = {{8, 1.5}, {14, 4.5}, {8, 7.5}, {2, 4.5}};
    const QPointF left[] = {{2, 4.5}, {8, 7.5}, {8, 14.5}, {2, 11.5}};
    const QPointF right[] = {{8, 7.5}, {14, 4.5}, {14, 11.5}, {8, 14.5}};
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(120, 160, 240));
    p.drawPolygon(top, 4);
    p.setBrush(QColor(50, 90, 200));
    p.drawPolygon(left, 4);
    p.setBrush(QColor(30, 60, 160));
    p.drawPolygon(right, 4);
}

void DrawKey(QPainter& p) {
    p.setPen(QPen(QColor(110, 70, 0), 1));
    p.setBrush(QColor(235, 170, 30));
    QPainterPath key;
    key.addEllipse(QPointF(5, 5.5), 4, 4);
    key.addRect(QRectF(7.5, 7.5, 2.5, 7));
    key.addRect(QRectF(10, 10, 2.5, 1.8));
    key.addRect(QRectF(10, 12.7, 3.5, 1.8));
    // The ring and the shaft overlap; the default odd-even rule would leave a hole there.
    // simplified then merges the parts into one outline.
    key.setFillRule(Qt::WindingFill);
    p.drawPath(key.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5, 5.5), 1.5, 1.5);
}

// The strip of the three pictures.
const QPixmap& Strip() {
    static const QPixmap strip = [] {
        QPixmap pm(int(3 * kSize * kScale), int(kSize * kScale));
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale, kScale);
        DrawSheet(p);
        // Translations add up, so the second picture starts at x 16 and the third at 32.
        p.translate(kSize, 0);
        DrawBox(p);
        p.translate(kSize, 0);
        DrawKey(p);
        return pm;
    }();
    return strip;
}

} // namespace

QPixmap CompleteIcon(int nImage) {
    const int side = int(kSize * kScale);
    // An index outside 0 to 2 takes the nearest picture. A side is 32 pixels, so index 1 is cut
    // from x 32.
    QPixmap pm = Strip().copy(side * std::clamp(nImage, 0, 2), 0, side, side);
    // Makes the 32 pixels count as 16 logical ones.
    pm.setDevicePixelRatio(kScale);
    return pm;
}
