/*
 * Paints a push button as a colour swatch and converts between QColor and an integer with red in
 * the lowest byte.
 */
#include "framework/ColorButton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

// For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor ColorFromRef(int clr) {
    return QColor(clr & 0xFF, (clr >> 8) & 0xFF, (clr >> 16) & 0xFF);
}

int RefFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

CColorButton::CColorButton(QWidget* pParent) : QPushButton(pParent) {}

void CColorButton::SetColor(int clr) {
    m_clr = clr & 0xFFFFFF;
    update();
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect rc = rect();
    qDrawWinPanel(&painter, rc, palette(), isDown(), &palette().brush(QPalette::Button));
    // The one-pixel outline adds a column and a row: at width 48 the rectangle is 39 wide, paints
    // columns 4 to 43 and leaves 4 free on both sides.
    const QRect inner = rc.adjusted(4, 4, -5, -5);
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Mid));
    painter.setBrush(isEnabled() ? ColorFromRef(m_clr) : palette().color(QPalette::Button));
    painter.drawRect(inner);
    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rc.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &painter, this);
    }
}
