/*
 * Turns mouse events on the box into a bar that follows the pointer and into two signals. A left
 * press creates the bar as a child of the box's parent, moves shift it, and the release deletes it
 * before dropped is emitted; m_pTracker being set is what marks a drag.
 */
#include "framework/SplitBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kTrackerHeight = 4;
}

CSplitBox::CSplitBox(QWidget* pParent) : QWidget(pParent) {
    setCursor(Qt::SplitVCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize CSplitBox::sizeHint() const {
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A scroll bar extent of 16 gives 16 by 8; an extent of 10 would give 5, so the height is
    // raised to 6.
    return QSize(e, std::max(6, e / 2));
}

void CSplitBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.button());
    p.setPen(pal.light().color());
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(pal.dark().color());
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

int CSplitBox::ParentY(const QMouseEvent* pEvent) const {
    const int y = mapToParent(pEvent->position().toPoint()).y();
    return parentWidget() ? std::clamp(y, 0, parentWidget()->height()) : y;
}

void CSplitBox::MoveTracker(int y) {
    QWidget* pParent = parentWidget();
    if (!pParent)
        return;
    if (!m_pTracker) {
        // A plain child of the view: it paints over the text without touching it.
        m_pTracker = new QWidget(pParent);
        m_pTracker->setAutoFillBackground(true);
        QPalette pal = m_pTracker->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
        m_pTracker->setPalette(pal);
        m_pTracker->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The bar is centred on y: with a height of 4, y = 100 covers rows 98 to 101.
    m_pTracker->setGeometry(0, y - kTrackerHeight / 2, pParent->width(), kTrackerHeight);
    m_pTracker->show();
    m_pTracker->raise();
}

void CSplitBox::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton)
        MoveTracker(ParentY(pEvent));
}

void CSplitBox::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_pTracker && (pEvent->buttons() & Qt::LeftButton))
        MoveTracker(ParentY(pEvent));
}

void CSplitBox::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton || !m_pTracker)
        return;
    // The QPointer clears itself here, so Tracker() is nullptr while dropped is handled. The
    // release after a double-click finds no bar and emits nothing.
    delete m_pTracker;
    emit dropped(ParentY(pEvent));
}

void CSplitBox::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton)
        emit doubleClicked();
}
