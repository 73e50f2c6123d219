/*
 * Shows one of four child panes at a time, between two groups of icon buttons. m_nSelected is the
 * shared state: ButtonRect() derives the button positions from it, and painting, clicks and
 * tooltips all ask ButtonRect(), so they agree. SelectPane() changes it, places the panes,
 * repaints and then emits paneSelected(). A resize only needs the panes placed again.
 */
#include "tools/OutBarCtrl.h"

#include "tools/DirList.h"
#include "tools/OutputList.h"
#include "tools/ToolOutput.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

#include <qdrawutil.h>

namespace {

// Indexed by pane number, so the order has to follow EPane.
const char* const kTips[COutBarCtrl::kPanes] = {"Directory", "Tool output", "Find in files 1",
                                                "Find in files 2"};

} // namespace

COutBarCtrl::COutBarCtrl(QWidget* pParent) : QWidget(pParent), m_font(OutputPaneFont()) {
    setObjectName(QStringLiteral("COutBarCtrl"));
    m_panes[paneDirList] = new CDirList(this);
    m_panes[paneToolOutput] = new CToolOutput(this);
    m_panes[paneToolOutput]->setObjectName(QStringLiteral("ToolOutput"));
    m_panes[paneList1] = new COutputList(this);
    m_panes[paneList1]->setObjectName(QStringLiteral("OutputList1"));
    m_panes[paneList2] = new COutputList(this);
    m_panes[paneList2]->setObjectName(QStringLiteral("OutputList2"));
    for (int i = 0; i < kPanes; ++i) {
        m_panes[size_t(i)]->setFont(m_font);
        m_icons[size_t(i)] = PaneIcon(i);
    }
    // Four buttons of 20 pixels and 16 for the pane make a minimum width of 96.
    setMinimumSize(kButtonWidth * kPanes + 16, 16);
    PlacePanes();
}

// The cast relies on the constructor having put a CDirList in this slot; the two getters below
// depend on their slots in the same way.
CDirList* COutBarCtrl::DirList() const {
    return static_cast<CDirList*>(m_panes[paneDirList]);
}

CToolOutput* COutBarCtrl::ToolOutput() const {
    return static_cast<CToolOutput*>(m_panes[paneToolOutput]);
}

COutputList* COutBarCtrl::OutputList(int n) const {
    return static_cast<COutputList*>(m_panes[size_t(n ? paneList2 : paneList1)]);
}

void COutBarCtrl::SelectPane(int nIndex) {
    // An index out of range is ignored without a signal. Choosing the pane already shown does emit
    // the signal again.
    if (nIndex < 0 || nIndex >= kPanes)
        return;
    m_nSelected = nIndex;
    PlacePanes();
    update();
    emit paneSelected(nIndex);
}

QRect COutBarCtrl::ButtonRect(int nIndex) const {
    // With width 200 and pane 1 selected, buttons 0 and 1 stand at x = 0 and 20, and buttons 2 and
    // 3 at 200 - 40 = 160 and 200 - 20 = 180.
    const int x =
        nIndex <= m_nSelected ? nIndex * kButtonWidth : width() - (kPanes - nIndex) * kButtonWidth;
    return QRect(x, 0, kButtonWidth, height());
}

void COutBarCtrl::PlacePanes() {
    for (int i = 0; i < kPanes; ++i) {
        QWidget* pPane = m_panes[size_t(i)];
        if (i != m_nSelected) {
            pPane->setGeometry(0, 0, 0, 0);
            pPane->hide();
        }
    }
    QWidget* pShown = m_panes[size_t(m_nSelected)];
    // Starts right of the selected button and leaves room for all four. With width 200 and pane 1
    // selected it covers x = 40 to 160, where button 2 begins. The max() keeps the width from
    // going negative in a narrow window.
    pShown->setGeometry(kButtonWidth * (m_nSelected + 1), 0,
                        std::max(0, width() - kButtonWidth * kPanes), height());
    pShown->show();
}

void COutBarCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    for (int i = 0; i < kPanes; ++i) {
        const QRect r = ButtonRect(i);
        qDrawWinButton(&p, r, palette(), i == m_nSelected);
        const QPixmap& icon = m_icons[size_t(i)];
        const QPoint at = r.center() - QPoint(icon.width() / 2 - 1, icon.height() / 2 - 1);
        // The selected button is drawn sunken, and its icon moves one pixel right and down with
        // it.
        p.drawPixmap(at + (i == m_nSelected ? QPoint(1, 1) : QPoint()), icon);
    }
}

void COutBarCtrl::mousePressEvent(QMouseEvent* pEvent) {
    for (int i = 0; i < kPanes; ++i)
        if (i != m_nSelected && ButtonRect(i).contains(pEvent->position().toPoint())) {
            SelectPane(i);
            return;
        }
    QWidget::mousePressEvent(pEvent);
}

void COutBarCtrl::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    PlacePanes();
}

bool COutBarCtrl::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        for (int i = 0; i < kPanes; ++i)
            if (ButtonRect(i).contains(pHelp->pos())) {
                QToolTip::showText(pHelp->globalPos(), QString::fromLatin1(kTips[i]), this);
                return true;
            }
        // Off the buttons, a tip still showing from one of them is taken away.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(pEvent);
}
