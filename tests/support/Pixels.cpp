/*
 * Converts colour values and counts matching pixels in a grabbed picture.
 */
#include "Pixels.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

QRgb FromColorRef(int clr) {
    // Red is the lowest byte, so 0x000000FF becomes qRgb(255, 0, 0).
    return qRgb(clr & 0xFF, (clr >> 8) & 0xFF, (clr >> 16) & 0xFF);
}

int PixelsOf(QWidget* pWidget, QRgb rgb) {
    const QImage img = pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}
