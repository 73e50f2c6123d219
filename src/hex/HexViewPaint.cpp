#include "hex/HexView.h"

#include "hex/HexDoc.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    m_nCellRows = 0;
    if (!PaintCellRows(p, first, last, nHScroll))
        for (int r = first; r <= last; ++r)
            PaintRow(p, r, nWidth);
    PaintCaret(p);
}

void CHexView::SetCellPainting(bool bOn) {
    m_bCellPainting = bOn;
    UpdateClient();
}

void CHexView::PaintBookmarks(QPainter& p, int nWinRow) {
    CHexDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    int nRow = m_nTopRow + nWinRow;
    for (const CHexBookmark& b : pDoc->Bookmarks())
        if (b.nOffset / CHexLayout::BytesPerRow == nRow)
            PaintBookmark(p, nWinRow * m_nLineHeight, m_nLineHeight);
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
    PaintBookmarks(p, nWinRow);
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

// The cells hold the exact pixels only on a raster image of a 32-bit opaque
// format, unscaled and moved by whole pixels, in opaque colours.
bool CHexView::PrepareCells(QPainter& p) {
    if (!m_bCellPainting || !m_rawFont.isValid() || m_glyphs.size() != 256)
        return false;
    QPaintEngine* pEngine = p.paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster || !pEngine->paintDevice() ||
        pEngine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* pImage = static_cast<const QImage*>(pEngine->paintDevice());
    QImage::Format fmt = pImage->format();
    if ((fmt != QImage::Format_RGB32 && fmt != QImage::Format_ARGB32_Premultiplied) ||
        pImage->devicePixelRatio() != 1.0)
        return false;
    QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()))
        return false;
    for (const QColor& c :
         {m_opts.m_clrBG, m_opts.m_clrFG, m_opts.m_clrSelBg, m_opts.m_clrSelFg, m_opts.m_clrGutter})
        if (c.alpha() != 255)
            return false;
    auto ensure = [&](CHexCellAtlas& atlas, const QColor& fg, const QColor& bg) {
        CHexCellAtlas::Key key{fg.rgb(), bg.rgb(), fmt, m_nCharWidth, m_nLineHeight};
        if (!atlas.IsBuilt() || !(atlas.GetKey() == key))
            atlas.Build(m_rawFont, m_glyphs, m_nAscent, key);
    };
    ensure(m_cells, m_opts.m_clrFG, m_opts.m_clrBG);
    ensure(m_selCells, m_opts.m_clrSelFg, m_opts.m_clrSelBg);
    return true;
}

// Rows are composed in one image and copied in as few blits as possible; a row
// holding a glyph that reaches outside its cell is drawn glyph by glyph in its
// turn, so the painting order, and with it every pixel, stays as before.
bool CHexView::PaintCellRows(QPainter& p, int first, int last, int nHScroll) {
    int nClient = ClientWidth();
    if (last < first || nClient <= 0 || !PrepareCells(p))
        return false;
    // A band of a few rows, composed and copied in turn: it stays in the cache,
    // and blits under 96 scan lines stay on this thread (handing a copy this
    // small to the paint engine's worker threads costs more than it saves).
    int nBandRows = std::max(1, 80 / m_nLineHeight);
    if (m_band.format() != m_cells.GetKey().format || m_band.width() != nClient ||
        m_band.height() != nBandRows * m_nLineHeight)
        m_band = QImage(nClient, nBandRows * m_nLineHeight, m_cells.GetKey().format);
    CHexDoc* pDoc = GetDocument();
    const uint8_t* pData = pDoc ? pDoc->Data() : nullptr;
    int nSize = Size();
    int nPending = first; // first row composed but not yet copied to the painter
    for (int r = first; r <= last; ++r) {
        int nRow = m_nTopRow + r;
        std::string text = m_layout.RowText(pData, nSize, nRow);
        bool bSpills = std::any_of(text.begin(), text.end(), [&](char ch) {
            return m_cells.Spills(uchar(ch)) || m_selCells.Spills(uchar(ch));
        });
        if (bSpills || r - nPending == nBandRows) {
            BlitBand(p, nPending, r, nHScroll);
            nPending = r;
        }
        if (bSpills) {
            PaintRow(p, r, nClient + nHScroll);
            nPending = r + 1;
            continue;
        }
        ComposeRow(text, m_layout.RowSelection(nRow, nSize, SelStart(), SelEnd()),
                   (r - nPending) * m_nLineHeight, nHScroll);
        ++m_nCellRows;
    }
    BlitBand(p, nPending, last + 1, nHScroll);
    return true;
}

// Copies window rows [from, to), composed from the band's top.
void CHexView::BlitBand(QPainter& p, int from, int to, int nHScroll) {
    if (from >= to)
        return;
    // Every band pixel is opaque: a plain copy equals drawing over.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QRect src(0, 0, m_band.width(), (to - from) * m_nLineHeight);
    p.drawImage(QPoint(nHScroll, from * m_nLineHeight), m_band, src);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int r = from; r < to; ++r)
        PaintBookmarks(p, r);
}

namespace {

// Fills [x0, x1) of a scan line nWidth pixels wide.
void FillSpan(uint32_t* pLine, int x0, int x1, int nWidth, uint32_t value) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, nWidth);
    if (x0 < x1)
        std::fill(pLine + x0, pLine + x1, value);
}

struct CellSpan {
    const uint32_t* pSrc; // first pixel copied, on the cell's first scan line
    int x;                // in the band
    int n;
};

// Whole cells of a width known at compile time copy as a few moves; the clipped
// ones at the edges, and other widths, take the general copy.
template <int W> void CopySpans(uint32_t* pLine, const CellSpan* pSpans, int nSpans, size_t nOff) {
    for (int k = 0; k < nSpans; ++k) {
        const CellSpan& s = pSpans[k];
        if (W > 0 && s.n == W)
            std::memcpy(pLine + s.x, s.pSrc + nOff, size_t(W) * sizeof(uint32_t));
        else
            std::memcpy(pLine + s.x, s.pSrc + nOff, size_t(s.n) * sizeof(uint32_t));
    }
}

void CopySpansOfWidth(int w, uint32_t* pLine, const CellSpan* pSpans, int nSpans, size_t nOff) {
    switch (w) {
    case 5:
        return CopySpans<5>(pLine, pSpans, nSpans, nOff);
    case 6:
        return CopySpans<6>(pLine, pSpans, nSpans, nOff);
    case 7:
        return CopySpans<7>(pLine, pSpans, nSpans, nOff);
    case 8:
        return CopySpans<8>(pLine, pSpans, nSpans, nOff);
    default:
        return CopySpans<0>(pLine, pSpans, nSpans, nOff);
    }
}

} // namespace

void CHexView::ComposeRow(const std::string& text, const std::vector<char>& sel, int yBand,
                          int nHScroll) {
    int nWidth = m_band.width();
    int w = m_nCharWidth;
    CellSpan spans[512];
    int nSpans = 0;
    for (size_t c = 0; c < text.size() && nSpans < 512; ++c) {
        int x = kGutter + int(c) * w - nHScroll;
        int x0 = std::max(x, 0), x1 = std::min(x + w, nWidth);
        if (x0 >= x1)
            continue;
        const CHexCellAtlas& atlas = sel[c] ? m_selCells : m_cells;
        spans[nSpans++] = {atlas.Cell(uchar(text[c])) + (x0 - x), x0, x1 - x0};
    }
    bool bLastSel = !sel.empty() && sel.back() != 0;
    uint32_t gutter = m_opts.m_clrGutter.rgb();
    uint32_t rest = (bLastSel ? m_opts.m_clrSelBg : m_opts.m_clrBG).rgb();
    int xRest = kGutter + int(text.size()) * w - nHScroll;
    for (int s = 0; s < m_nLineHeight; ++s) {
        auto* pLine = reinterpret_cast<uint32_t*>(m_band.scanLine(yBand + s));
        FillSpan(pLine, -nHScroll, kGutter - nHScroll, nWidth, gutter);
        size_t nOff = size_t(s) * size_t(w);
        CopySpansOfWidth(w, pLine, spans, nSpans, nOff);
        FillSpan(pLine, xRest, nWidth, nWidth, rest);
    }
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
