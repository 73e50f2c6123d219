// What a window shows, counted in pixels.
#pragma once

#include <QRgb>

class QWidget;

// The colour of a 0x00BBGGRR value.
QRgb FromColorRef(int clr);
// How many pixels of the widget's picture have the colour.
int PixelsOf(QWidget* pWidget, QRgb rgb);
