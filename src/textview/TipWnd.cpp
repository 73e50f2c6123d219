/*
 * Paints one line of text on a pale box with a black edge; SetText only repaints, so the owner
 * must size the window from TextExtent.
 */
#include "textview/TipWnd.h"

#include <QPainter>

CTipWnd::CTipWnd(QWidget* pParent) : QWidget(pParent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void CTipWnd::SetText(const QString& text) {
    m_strText = text;
    update();
}

QSize CTipWnd::TextExtent() const {
    const QFontMetrics fm(font());
    // The 20 leaves 10 pixels on each side of the text, matching the left inset in paintEvent.
    return {fm.horizontalAdvance(m_strText) + 20, fm.height() + 4};
}

void CTipWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.fillRect(rect().adjusted(1, 2, -1, -2), QColor(0xFF, 0xFF, 0xDC));
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_strText);
}
