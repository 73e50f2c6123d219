#include "hex/HexView.h"

#include "hex/HexDoc.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kGutter = CHexLayout::GutterWidth;

// Our bookmark mark: a rounded blue tag, 16 x 16 or the row height if smaller.
void PaintBookmark(QPainter& p, int y, int nLineHeight) {
    int n = std::min(16, nLineHeight);
    QRectF r(2.5, y + (nLineHeight - n) / 2 + 0.5, n - 1, n - 1);
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path, QColor(0x20, 0x50, 0xC0));
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void CHexView::paintEvent(QPaintEvent* pEvent) {
    QPainter p(this);
    // The corner between the two scroll bars.
    p.fillRect(QRect(ClientWidth(), ClientHeight(), width(), height()), palette().window());
    p.setClipRect(QRect(0, 0, ClientWidth(), ClientHeight()));
    p.setFont(m_font);
    CHexDoc* pDoc = GetDocument();
    int nHScroll = pDoc ? pDoc->m_nHScroll : 0;
    int nWidth = ClientWidth() + nHScroll;
    QRect rc = pEvent->rect();
    int first = std::max(0, rc.top() / m_nLineHeight);
    int last = rc.bottom() / m_nLineHeight;
    p.translate(-nHScroll, 0);
    for (int r = first; r <= last; ++r)
        PaintRow(p, r, nWidth);
    PaintCaret(p);
}

void CHexView::PaintRow(QPainter& p, int nWinRow, int nWidth) {
    CHexDoc* pDoc = GetDocument();
    int y = nWinRow * m_nLineHeight;
    int nRow = m_nTopRow + nWinRow;
    const uint8_t* pData = pDoc ? pDoc->Data() : nullptr;
    int nSize = Size();
    std::string text = m_layout.RowText(pData, nSize, nRow);
    std::vector<char> sel = m_layout.RowSelection(nRow, nSize, SelStart(), SelEnd());
    p.fillRect(QRect(0, y, kGutter, m_nLineHeight), m_opts.m_clrGutter);
    if (pDoc)
        for (const CHexBookmark& b : pDoc->Bookmarks())
            if (b.nOffset / CHexLayout::BytesPerRow == nRow)
                PaintBookmark(p, y, m_nLineHeight);
    int x = kGutter;
    size_t i = 0;
    bool bSel = false;
    while (i < text.size()) {
        size_t j = i;
        bSel = sel[i] != 0;
        while (j < text.size() && (sel[j] != 0) == bSel)
            ++j;
        int w = int(j - i) * m_nCharWidth;
        p.fillRect(QRect(x, y, w, m_nLineHeight), bSel ? m_opts.m_clrSelBg : m_opts.m_clrBG);
        p.setPen(bSel ? m_opts.m_clrSelFg : m_opts.m_clrFG);
        DrawRun(p, text.data() + i, int(j - i), x, y + m_nAscent);
        x += w;
        i = j;
    }
    if (x < nWidth)
        p.fillRect(QRect(x, y, nWidth - x, m_nLineHeight),
                   bSel ? m_opts.m_clrSelBg : m_opts.m_clrBG);
}

// Glyphs placed cell by cell: exact columns, and no text shaping per paint.
void CHexView::DrawRun(QPainter& p, const char* pText, int n, int x, int y) {
    if (!m_rawFont.isValid() || m_glyphs.size() != 256) {
        p.drawText(x, y, QString::fromLatin1(pText, n));
        return;
    }
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    glyphs.reserve(n);
    positions.reserve(n);
    for (int k = 0; k < n; ++k) {
        if (pText[k] == ' ')
            continue;
        glyphs.append(m_glyphs[static_cast<unsigned char>(pText[k])]);
        positions.append(QPointF(x + k * m_nCharWidth, y));
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    p.drawGlyphRun(QPointF(0, 0), run);
}

void CHexView::PaintCaret(QPainter& p) {
    if (hasFocus()) {
        QPoint pt = PosToPoint(m_nCaret, m_nPane);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(pt.x(), pt.y(), 2, m_nLineHeight), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // The reference position the View As bar reads while focus is elsewhere.
        QPoint pt = PosToPoint(m_nLastPos, m_nPane);
        p.fillRect(QRect(pt.x(), pt.y(), 1, m_nLineHeight), Qt::red);
    }
}
