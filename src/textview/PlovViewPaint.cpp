/*
 * Paints the view: gutter, text rows and caret. paintEvent turns the damaged rectangle into a
 * range of rows and hands it to PaintTextRows, which draws through the canvas class defined here
 * on top of QPainter. The canvas places each glyph by the view's own metrics. The clip is narrowed
 * first to the gutter, then to the text, and widened again for the caret, which goes on last so
 * that it lies over the text.
 */
#include "textview/PlovView.h"

#include "text/PlovDoc.h"
#include "textview/RowPainter.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Red sits in the lowest byte: 0xFF8000 becomes red 0, green 128, blue 255.
QColor FromColorRef(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The bookmark mark of the gutter: a small blue tag.
const QPixmap& BookmarkIcon() {
    static QPixmap pm = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QColor(0x10, 0x30, 0x80));
        g.setBrush(QColor(0x40, 0x80, 0xE0));
        g.drawRoundedRect(QRectF(2.5, 3.5, 13, 9), 3, 3);
        return p;
    }();
    return pm;
}

// Draws the painter's operations with glyph runs from the per-byte glyph tables.
class CQtRowCanvas : public CRowCanvas {
public:
    // Keeps references only, so painter, fonts and metrics must outlive the canvas; paintEvent
    // creates it for a single paint.
    CQtRowCanvas(QPainter& p, const CViewFonts& fonts, const CViewMetrics& m)
        : m_p(p), m_fonts(fonts), m_m(m) {}

    void FillRect(int x0, int y0, int x1, int y1, uint32_t color) override {
        // The right and bottom edges are exclusive, and an empty or reversed rectangle draws
        // nothing.
        if (x1 > x0 && y1 > y0)
            m_p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), FromColorRef(color));
    }
    void DrawText(int x, int y, int font, const char* bytes, int n, int width, uint32_t fg,
                  uint32_t bg) override {
        m_p.fillRect(QRect(x, y, width, m_m.m_nLineHeight), FromColorRef(bg));
        m_glyphs.resize(n);
        m_pos.resize(n);
        const auto& widths = m_m.m_charWidths[size_t(font)];
        int gx = x;
        for (int i = 0; i < n; ++i) {
            // Without the cast, a byte of 0x80 or more could be negative and index before the
            // width table.
            const auto b = static_cast<unsigned char>(bytes[i]);
            m_glyphs[i] = m_fonts.Glyph(font, b);
            m_pos[i] = QPointF(gx, 0);
            // Each glyph advances by its table width less the font's overhang: 9 with an overhang
            // of 1 moves on by 8.
            gx += widths[b] - m_m.m_overhang[size_t(font)];
        }
        Draw(m_fonts.Raw(font), font, y, fg);
    }
    void DrawChars(int x, int y, int font, const CCharCell* cells, int n, int width, uint32_t fg,
                   uint32_t bg) override {
        m_p.fillRect(QRect(x, y, width, m_m.m_nLineHeight), FromColorRef(bg));
        m_glyphs.clear();
        m_pos.clear();
        // Characters from other faces go in runs of their own.
        int nRaw = -1;
        int gx = x;
        for (int i = 0; i < n; ++i) {
            CViewFonts::CCharGlyph g;
            if (cells[i].cp < 0x80)
                g.glyph = m_fonts.Glyph(font, static_cast<unsigned char>(cells[i].cp));
            else
                g = m_fonts.CharGlyph(font, cells[i].cp);
            // A glyph run holds one face only, so a change of face draws what has gathered so far.
            // Two characters of the main face, one of a fallback face and another of the main face
            // make three runs. gx carries on across them, so the spacing is unaffected.
            if (g.nRaw != nRaw && !m_glyphs.isEmpty()) {
                Draw(RawOf(font, nRaw), font, y, fg);
                m_glyphs.clear();
                m_pos.clear();
            }
            nRaw = g.nRaw;
            m_glyphs.append(g.glyph);
            m_pos.append(QPointF(gx, 0));
            gx += cells[i].width;
        }
        // Draws the last run, which no change of face has flushed; with no cells there is nothing
        // to draw.
        if (!m_glyphs.isEmpty())
            Draw(RawOf(font, nRaw), font, y, fg);
    }
    void DrawMark(int x, int y, unsigned char byte, uint32_t color) override {
        m_glyphs.resize(1);
        m_pos.resize(1);
        m_glyphs[0] = m_fonts.Glyph(0, byte);
        m_pos[0] = QPointF(x, 0);
        Draw(m_fonts.Raw(0), 0, y, color);
    }
    void DrawBookmark(int x, int y) override { m_p.drawPixmap(x, y, BookmarkIcon()); }

private:
    // A negative index means the font's own face, others pick a fallback face.
    const QRawFont& RawOf(int font, int nRaw) const {
        return nRaw < 0 ? m_fonts.Raw(font) : m_fonts.FallbackRaw(nRaw);
    }
    void Draw(const QRawFont& raw, int font, int y, uint32_t color) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(m_glyphs);
        run.setPositions(m_pos);
        // Bit 4 of the font index asks for underlining, so index 5 is underlined and index 1 is
        // not.
        run.setUnderline(font & 4);
        m_p.setPen(FromColorRef(color));
        // Callers pass the top of the row, while glyph runs are placed by baseline, hence the
        // added ascent.
        m_p.drawGlyphRun(QPointF(0, y + m_fonts.Ascent()), run);
    }

    QPainter& m_p;
    const CViewFonts& m_fonts;
    const CViewMetrics& m_m;
    // Scratch buffers reused from one drawing call to the next; each call resizes or clears them
    // before filling.
    QList<quint32> m_glyphs;
    QList<QPointF> m_pos;
};

} // namespace

// Line numbers, right-aligned, on a shade of the gutter's colour.
void CPlovView::PaintMargin(QPainter& p, const QRect& clip) {
    const QRect margin(0, 0, m_nMarginWidth, ClientRect().height());
    if (m_nMarginWidth <= 0 || !clip.intersects(margin))
        return;
    p.setClipRect(clip & margin);
    const CSettings& s = AppSettings().Get();
    const QColor gutter = FromColorRef(uint32_t(s.m_clrGutter));
    p.fillRect(margin, gutter.lighter(106));
    p.setPen(gutter.darker(190));
    p.setFont(m_fonts.Font(0));
    // At least 1, since the row numbers below come from dividing by it.
    const int lh = std::max(1, LineHeight());
    const int nLines = GetDocument()->Core().Lines();
    // Only the damaged rows are visited: a clip from y 45 to 70 with lines of 20 covers rows 2 and
    // 3.
    for (int row = clip.top() / lh; row <= clip.bottom() / lh; ++row) {
        const int line = m_nTopLine + row;
        if (line >= nLines)
            break;
        p.drawText(QRect(0, row * lh, m_nMarginWidth - 4, lh), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(line + 1));
    }
}

void CPlovView::paintEvent(QPaintEvent* pEvent) {
    QPainter p(this);
    const QRect client = ClientRect();
    const QRect clip = pEvent->rect() & client;
    // The corner between the scroll bars.
    p.fillRect(QRect(client.right() + 1, client.bottom() + 1, width(), height()),
               palette().window());
    CPlovDoc* pDoc = GetDocument();
    if (!pDoc || clip.isEmpty())
        return;
    const int lh = std::max(1, LineHeight());
    CPaintRequest req;
    req.nFirst = clip.top() / lh;
    // One past the last damaged row: the clip 45 to 70 with lines of 20 gives rows 2 up to, but
    // not including, 4.
    req.nLast = clip.bottom() / lh + 1;
    req.nTopLine = m_nTopLine;
    req.nVisibleRows = VisibleRows();
    // The scroll offset is added because the rows are drawn in text coordinates, which the
    // translation below maps to the view.
    req.nRightEdge = TextRect().width() + m_nScrollX;
    req.nSelLo = SelStart();
    req.nSelHi = SelEnd();
    req.nTabSize = pDoc->Core().m_nTabSize;
    if (AppSettings().Get().m_bCurrentLine && hasFocus())
        req.nCurrentRow = CaretLine() - m_nTopLine;
    PaintMargin(p, clip);
    // Replaces the clip set by PaintMargin and keeps text scrolled to the left from running over
    // the gutter.
    p.setClipRect(clip & TextRect());
    p.save();
    p.translate(TextOriginX(), 0);
    CQtRowCanvas canvas(p, m_fonts, m_metrics);
    CPaintedRows rows = PaintTextRows(pDoc->Store(), pDoc->Core().m_bookmarks, m_metrics,
                                      CPaintColors(AppSettings().Get()), req, canvas);
    m_nPaintedRows += rows.nLast - rows.nFirst;
    // Undoes the translation, because the caret rectangle is already in view coordinates.
    p.restore();
    p.setClipRect(clip);
    if (IsCaretShown() && m_caretRect.intersects(clip)) {
        if (m_bGreyCaret) {
            p.fillRect(m_caretRect, QColor(0x80, 0x80, 0x80));
        } else {
            // Inverting keeps the caret visible on any background, selection included.
            p.setCompositionMode(QPainter::CompositionMode_Difference);
            p.fillRect(m_caretRect, Qt::white);
        }
    }
}
