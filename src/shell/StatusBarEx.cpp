#include "shell/StatusBarEx.h"

#include "framework/Beep.h"
#include "framework/Ids.h"

#include <QLabel>

CStatusBarEx::CStatusBarEx(QWidget* pParent) : QStatusBar(pParent) {
    static const int ids[paneCount] = {0, ID_INDICATOR_POS, ID_INDICATOR_CAPS, ID_INDICATOR_OVR};
    static const char* const texts[paneCount] = {"Ready", "", "CAP", "OVR"};
    for (int i = 0; i < paneCount; ++i) {
        m_panes[i] = new QLabel(QString::fromLatin1(texts[i]), this);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(ids[i]));
        m_panes[i]->setFrameShape(QFrame::Panel);
        m_panes[i]->setFrameShadow(QFrame::Sunken);
        m_panes[i]->setAutoFillBackground(true);
        if (i == paneMessage)
            addWidget(m_panes[i], 1);
        else
            addPermanentWidget(m_panes[i]);
    }
    // The indicators start disabled; the command-state update turns them on.
    EnablePane(paneCaps, false);
    EnablePane(paneOvr, false);
}

void CStatusBarEx::SetPaneText(int nPane, const QString& text) {
    if (m_panes[nPane]->text() != text)
        m_panes[nPane]->setText(text);
}

void CStatusBarEx::EnablePane(int nPane, bool bEnable) {
    m_panes[nPane]->setEnabled(bEnable);
}

void CStatusBarEx::SetPositionText(const QString& text) {
    QLabel* pPane = m_panes[panePosition];
    pPane->setText(text);
    QMargins m = pPane->contentsMargins();
    pPane->setFixedWidth(pPane->fontMetrics().horizontalAdvance(text) + m.left() + m.right() +
                         2 * pPane->frameWidth());
}

void CStatusBarEx::ShowTextPosition(int nLine, int nColumn, int nSelLength) {
    if (nSelLength <= 0)
        SetPositionText(QString::asprintf("Ln %-5d Col %-4d ", nLine + 1, nColumn + 1));
    else
        SetPositionText(QString::asprintf("Len %-14d", nSelLength));
}

void CStatusBarEx::ShowBinaryPosition(qint64 nOffset, qint64 nSelLength) {
    const long long o = nOffset;
    const long long n = nSelLength;
    if (nSelLength <= 0)
        SetPositionText(QString::asprintf("Pos: %llXh (%lld)", o, o));
    else
        SetPositionText(QString::asprintf("Pos: %llXh (%lld), Len= %llXh (%lld)", o, o, n, n));
}

void CStatusBarEx::ShowStatusMessage(const QString& text, bool bAlert) {
    QLabel* pPane = m_panes[paneMessage];
    QPalette pal = palette();
    if (bAlert) {
        pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x78));
        pal.setColor(QPalette::WindowText, Qt::white);
    }
    pPane->setPalette(pal);
    pPane->setText(text);
    if (bAlert)
        ZBeep();
}
