/*
 * Draws the panes of the status bar and fills them with messages and positions. A pane takes its
 * text from the label and its look from its record, which paintEvent reads; the record is a plain
 * field, so SetPaneRecord has to ask for the repaint. The message pane stretches over the spare
 * width, and the others are permanent widgets beside it. Position texts go through
 * SetPositionText, which also fits the pane's width to them.
 */
#include "shell/StatusBarEx.h"

#include "framework/Beep.h"
#include "framework/Ids.h"
#include "textview/PlovView.h"

#include <QFontInfo>
#include <QPainter>

namespace {

QFont StatusFont(const QFont& fallback) {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    // QFontInfo tells which font was really matched; another family means that the wanted one is
    // not installed.
    return QFontInfo(font).family() == font.family() ? font : fallback;
}

} // namespace

void CStatusPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    // Sunken: shadow top and left, white bottom and right.
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the shadow, so the shared corners at top right and bottom left end up white.
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Steps inside the border so that the fill does not cover it.
    r.adjust(1, 1, -1, -1);

    const unsigned flags = m_record.m_nFlags;
    const QColor back = flags & 4 ? m_record.m_clrBack : pal.color(QPalette::Button);
    // 0xA is bits 1 and 3, and either one selects the record's colour. Without them the enabled
    // state decides, which is how "CAP" and "OVR" turn grey.
    const QColor text = flags & 0xA   ? m_record.m_clrText
                        : isEnabled() ? QColor(Qt::black)
                                      : QColor(0x80, 0x80, 0x80);
    p.fillRect(r, back);
    if (flags & 1) {
        p.setPen(text);
        p.setFont(font());
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, this->text());
    } else {
        // Whole-number arithmetic: 33 percent of 200 pixels gives 66. The percentage is not
        // clamped here, so it must stay within 0 to 100.
        p.fillRect(QRect(r.topLeft(), QSize(r.width() * m_record.m_nPercent / 100, r.height())),
                   text);
    }
}

CStatusBarEx::CStatusBarEx(QWidget* pParent) : QStatusBar(pParent) {
    setFont(StatusFont(font()));
    // Both tables are indexed by EPane and must keep its order.
    static const int ids[paneCount] = {0, ID_INDICATOR_POS, ID_INDICATOR_CAPS, ID_INDICATOR_OVR};
    static const char* const texts[paneCount] = {"Ready", "", "CAP", "OVR"};
    for (int i = 0; i < paneCount; ++i) {
        m_panes[i] = new CStatusPane(QString::fromLatin1(texts[i]), this);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(ids[i]));
        m_panes[i]->setContentsMargins(3, 1, 3, 1);
        if (i == paneMessage)
            addWidget(m_panes[i], 1);
        else
            addPermanentWidget(m_panes[i]);
    }
    // The indicators start disabled; the command-state update turns them on.
    EnablePane(paneCaps, false);
    EnablePane(paneOvr, false);
}

// The pane number indexes the array directly, here and in the methods below, so it must be an
// EPane value under paneCount.
void CStatusBarEx::SetPaneText(int nPane, const QString& text) {
    if (m_panes[nPane]->text() != text)
        m_panes[nPane]->setText(text);
}

void CStatusBarEx::EnablePane(int nPane, bool bEnable) {
    m_panes[nPane]->setEnabled(bEnable);
}

void CStatusBarEx::SetPaneRecord(int nPane, const CPaneRecord& record) {
    m_panes[nPane]->m_record = record;
    m_panes[nPane]->update();
}

void CStatusBarEx::SetPositionText(const QString& text) {
    CStatusPane* pPane = m_panes[panePosition];
    pPane->setText(text);
    const QMargins m = pPane->contentsMargins();
    // The 4 is the border's pixel on each side plus the 2 pixels by which paintEvent insets the
    // text. With side margins of 3, a text 50 pixels wide gives 50 + 6 + 4 = 60.
    pPane->setFixedWidth(pPane->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 4);
}

void CStatusBarEx::ShowTextPosition(int nLine, int nColumn, int nSelLength, int nChar) {
    SetPositionText(TextPositionText(nLine, nColumn, nSelLength, nChar));
}

void CStatusBarEx::ShowBinaryPosition(qint64 nOffset, qint64 nSelLength) {
    const long long o = nOffset;
    const long long n = nSelLength;
    // Offset 255 alone reads "Pos: FFh (255)"; with 16 bytes selected, ", Len= 10h (16)" follows.
    if (nSelLength <= 0)
        SetPositionText(QString::asprintf("Pos: %llXh (%lld)", o, o));
    else
        SetPositionText(QString::asprintf("Pos: %llXh (%lld), Len= %llXh (%lld)", o, o, n, n));
}

void CStatusBarEx::ShowStatusMessage(const QString& text, bool bAlert) {
    CPaneRecord record;
    if (bAlert) {
        record.m_nFlags = 1 | 2 | 4;
        record.m_clrBack = QColor(0x00, 0x00, 0x78);
        record.m_clrText = Qt::white;
    }
    // A plain message passes the default record, which takes away the colours of an earlier alert.
    SetPaneRecord(paneMessage, record);
    m_panes[paneMessage]->setText(text);
    if (bAlert)
        ZBeep();
}
