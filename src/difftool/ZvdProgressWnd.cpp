/*
 * Shows the progress of a long step in a small dialog. The worker publishes a percentage, and the
 * next timer tick copies it to the bar, so the display moves only while events are being
 * processed. Cancel does not interrupt anything by itself: it raises a process-wide flag that the
 * work has to poll.
 */
#include "difftool/ZvdProgressWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

bool& ZvdCancelFlag() {
    static bool s_bCancel = false;
    return s_bCancel;
}

CZvdProgressWnd::CZvdProgressWnd(QWidget* pParent, int nTimerMs) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Zandrel"));
    // The dialog behind must not start a second run while this one works.
    setWindowModality(Qt::WindowModal);
    m_pLabel = new QLabel(QStringLiteral("Processing..."), this);
    m_pLabel->setObjectName(QStringLiteral("1001"));
    m_pLabel->setMinimumWidth(150);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("1000"));
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pCancel);
    pButtons->addStretch();
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pLabel);
    pLayout->addWidget(m_pBar);
    pLayout->addLayout(pButtons);
    resize(260, sizeHint().height());
    connect(m_pCancel, &QPushButton::clicked, this, &CZvdProgressWnd::OnCancel);
    connect(&m_timer, &QTimer::timeout, this, &CZvdProgressWnd::OnTimer);
    m_timer.start(nTimerMs);
}

void CZvdProgressWnd::OnTimer() {
    QString strText = m_pLabel->text();
    // The first tick strips the three dots of the initial text, the next five ticks add one each,
    // and the sixth after that strips them again.
    if (m_nDots == 0)
        strText.remove(QLatin1Char('.'));
    else
        strText += QLatin1Char('.');
    m_pLabel->setText(strText);
    m_nDots = (m_nDots + 1) % 6;
    m_pBar->setValue(m_nPercent);
}

void CZvdProgressWnd::OnCancel() {
    m_timer.stop();
    // The flag outlives this window, so the work can still see the cancellation after the window
    // has closed.
    ZvdCancelFlag() = true;
    close();
}
