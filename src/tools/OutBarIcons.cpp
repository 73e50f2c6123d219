// The four 16 x 16 icons of the output pane's buttons, drawn so that each has its own shape
// and colour: a folder, a console, and two magnifiers over lists marked 1 and 2.
#include "tools/OutBarCtrl.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The tab is drawn after the body and starts and ends on the body's top edge at y = 4, so the two
// join into one outline.
void Folder(QPainter& p) {
    p.setPen(QColor(0x8a, 0x6d, 0x1e));
    p.setBrush(QColor(0xf0, 0xc4, 0x4c));
    p.drawRect(1, 4, 13, 10);
    p.setBrush(QColor(0xe0, 0xa8, 0x30));
    // The path is left open: the brush fills it as if closed, but the pen adds no line along the
    // bottom.
    QPainterPath tab;
    tab.moveTo(1, 4);
    tab.lineTo(2, 2);
    tab.lineTo(6, 2);
    tab.lineTo(7, 4);
    p.drawPath(tab);
}

void Console(QPainter& p) {
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0x20, 0x20, 0x28));
    p.drawRect(0, 1, 15, 13);
    p.setPen(QPen(QColor(0x50, 0xe0, 0x50), 1.5));
    // Two strokes meeting at (6, 8) form a ">" prompt, and the third is the cursor line after it.
    p.drawLine(QPointF(3, 5), QPointF(6, 8));
    p.drawLine(QPointF(6, 8), QPointF(3, 11));
    p.drawLine(QPointF(8, 11), QPointF(12, 11));
}

void FindList(QPainter& p, const QString& digit, const QColor& colour) {
    p.setPen(QColor(0x90, 0x90, 0x90));
    // Five grey text lines, at y = 2, 5, 8, 11 and 14, drawn first so that the lens lies over
    // them.
    for (int y = 2; y <= 14; y += 3)
        p.drawLine(0, y, 7, y);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6.5, 6.5), 3.6, 3.6);
    // The handle continues the lens diagonally: its rim lies at about 6.5 + 3.6 * 0.71 = 9.05 in
    // both directions.
    p.drawLine(QPointF(9.2, 9.2), QPointF(12, 12));
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(9, 0, 7, 9), Qt::AlignCenter, digit);
}

} // namespace

QPixmap COutBarCtrl::PaneIcon(int nIndex) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Smoothing is for the round lens and slanted handle of the list icons; the folder and console
    // are drawn without it.
    p.setRenderHint(QPainter::Antialiasing, nIndex >= paneList1);
    switch (nIndex) {
    case paneDirList:
        Folder(p);
        break;
    case paneToolOutput:
        Console(p);
        break;
    case paneList1:
        FindList(p, QStringLiteral("1"), QColor(0x20, 0x50, 0xc0));
        break;
    default:
        FindList(p, QStringLiteral("2"), QColor(0xb0, 0x30, 0x30));
        break;
    }
    return pixmap;
}
