/*
 * Paints rows of the text view on a CRowCanvas. PaintTextRows limits the rows, paints the gutter
 * and the bookmarks, and turns the rows into text offsets for CRowWalk. The walk takes style runs
 * from the store and splits each into stretches of one selection state, blanks, tabs and line
 * ends. Each piece is painted at m_x and m_nRow and moves them on, so the pieces must come in text
 * order. Where the text ends, the rest of the rows is cleared.
 */
#include "textview/RowPainter.h"

#include "text/PlovDocCore.h"
#include "textview/TextLayout.h"

#include <algorithm>

namespace {

constexpr unsigned char kMarkSpace = 0xB7;
constexpr unsigned char kMarkTab = 0xBB;
constexpr unsigned char kMarkLineEnd = 0xB6;
constexpr unsigned char kMarkBom = 0xA6; // a broken bar

// These four bytes have painting of their own; all others, control bytes too, are drawn as text.
bool IsPrintable(unsigned char c) {
    return c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

// The walk over the painted rows; one instance per PaintTextRows call.
class CRowWalk {
public:
    CRowWalk(CTextStore& store, const CViewMetrics& m, const CPaintColors& c,
             const CPaintRequest& req, CRowCanvas& canvas)
        : m_store(store), m_m(m), m_c(c), m_req(req), m_canvas(canvas),
          m_layout(store, m, req.nTabSize), m_text(store.Text()), m_bUtf8(m_layout.IsUtf8()) {}

    void Run(int first, int last, int start, int end);

private:
    bool Selected(int p) const { return p >= m_req.nSelLo && p < m_req.nSelHi; }
    int Y() const { return m_nRow * m_m.m_nLineHeight; }
    uint32_t Bg() const { return m_nRow == m_req.nCurrentRow ? m_c.m_clrCurrentLine : m_c.m_clrBG; }
    int Y1() const { return Y() + m_m.m_nLineHeight; }
    int Width(unsigned char c, int font) const {
        // The overhang is taken off each character here and added back once at the end of a run.
        return m_m.m_charWidths[size_t(font)][c] - m_m.m_overhang[size_t(font)];
    }
    // Draws the printable stretch at p that keeps one selection state; returns its end.
    int Stretch(int p, int runEnd, int font, uint32_t color);
    // The same over the characters of a UTF-8 text; the stretch may end past runEnd when a
    // sequence reaches over it.
    int StretchUtf8(int p, int runEnd, int font, uint32_t color);
    void ByteOrderMark(bool sel);
    void Blank(unsigned char c, bool sel);
    void LineEnd(bool sel);

    CTextStore& m_store;
    const CViewMetrics& m_m;
    const CPaintColors& m_c;
    const CPaintRequest& m_req;
    CRowCanvas& m_canvas;
    CTextLayout m_layout;
    const char* m_text;
    // Set from m_layout, so it must stay declared after it.
    const bool m_bUtf8;
    std::vector<CCharCell> m_cells;
    int m_x = kTextLeft;
    int m_nRow = 0;
    int m_nLast = 0;
};

// Returns p itself when the first byte is not printable; Run then handles that byte. Otherwise m_x
// moves on by the width drawn.
int CRowWalk::Stretch(int p, int runEnd, int font, uint32_t color) {
    const bool sel = Selected(p);
    int q = p, w = 0;
    while (q < runEnd && IsPrintable(static_cast<unsigned char>(m_text[q])) && Selected(q) == sel)
        w += Width(static_cast<unsigned char>(m_text[q++]), font);
    if (q == p)
        return p;
    if (w != 0)
        m_canvas.DrawText(m_x, Y(), font, m_text + p, q - p, w, sel ? m_c.m_clrSelFg : color,
                          sel ? m_c.m_clrSelBg : Bg());
    // Only where the run ends, not at a blank or a change of selection within it. Three characters
    // of width 10 with an overhang of 2 draw 24 wide and move m_x by 26.
    if (q == runEnd)
        m_x += m_m.m_overhang[size_t(font)];
    m_x += w;
    return q;
}

int CRowWalk::StretchUtf8(int p, int runEnd, int font, uint32_t color) {
    const bool sel = Selected(p);
    const int len = m_store.Length();
    // The vector is a member so that its memory is used again for the next stretch.
    m_cells.clear();
    int q = p, w = 0;
    while (q < runEnd && IsPrintable(static_cast<unsigned char>(m_text[q])) && Selected(q) == sel) {
        const auto c = static_cast<unsigned char>(m_text[q]);
        if (c < 0x80) {
            m_cells.push_back({c, Width(c, font)});
            ++q;
        } else {
            uint32_t cp = 0;
            // Reads up to the end of the text, not of the run, so a sequence that crosses the
            // run's end is still decoded whole. The first byte alone decides whether it is
            // selected.
            const int n = Utf8::CharAt(m_text, q, len, cp);
            m_cells.push_back({cp, m_layout.Utf8Width(font, q, cp)});
            q += n;
        }
        w += m_cells.back().width;
    }
    if (q == p)
        return p;
    if (w != 0)
        m_canvas.DrawChars(m_x, Y(), font, m_cells.data(), int(m_cells.size()), w,
                           sel ? m_c.m_clrSelFg : color, sel ? m_c.m_clrSelBg : Bg());
    // Not "==" as in Stretch, since q may have passed runEnd.
    if (q >= runEnd)
        m_x += m_m.m_overhang[size_t(font)];
    m_x += w;
    return q;
}

void CRowWalk::ByteOrderMark(bool sel) {
    const int w = m_m.CellWidth();
    m_canvas.FillRect(m_x, Y(), m_x + w, Y1(), sel ? m_c.m_clrSelBg : Bg());
    // Drawn whether or not white space is shown, unlike the marks for blanks and line ends.
    m_canvas.DrawMark(m_x, Y(), kMarkBom, sel ? m_c.m_clrSelFg : m_c.m_clrWS);
    m_x += w;
}

void CRowWalk::Blank(unsigned char c, bool sel) {
    // The width of a tab depends on where it starts, so m_x must be right before this call.
    int w = c == ' ' ? m_m.CellWidth() : m_layout.TabAdvance(m_x);
    m_canvas.FillRect(m_x, Y(), m_x + w, Y1(), sel ? m_c.m_clrSelBg : Bg());
    if (m_c.m_bViewWhite)
        m_canvas.DrawMark(m_x, Y(), c == ' ' ? kMarkSpace : kMarkTab,
                          sel ? m_c.m_clrSelFg : m_c.m_clrWS);
    m_x += w;
}

void CRowWalk::LineEnd(bool sel) {
    // The order matters: the rest of the row is cleared first, then the selected cell goes over
    // it, then the mark. A selected line end thus shows as one narrow cell, not as a bar to the
    // right edge.
    m_canvas.FillRect(m_x, Y(), m_req.nRightEdge, Y1(), Bg());
    if (sel)
        m_canvas.FillRect(m_x, Y(), m_x + m_m.CellWidth() - m_m.m_overhang[0], Y1(),
                          m_c.m_clrSelBg);
    if (m_c.m_bViewWhite)
        m_canvas.DrawMark(m_x, Y(), kMarkLineEnd, sel ? m_c.m_clrSelFg : m_c.m_clrWS);
    ++m_nRow;
    m_x = kTextLeft;
}

void CRowWalk::Run(int first, int last, int start, int end) {
    const int len = m_store.Length();
    m_nRow = first;
    m_nLast = last;
    m_store.Seek(start);
    int p = start;
    while (m_store.m_nPos < end && m_store.m_nPos < len && m_nRow < last) {
        const CTextStyle* style = m_store.NextRun();
        const int runEnd = m_store.m_nPos;
        // An empty run would not move the walk on, so it ends here.
        if (runEnd <= m_store.m_nRunStart)
            break;
        // The low three bits of the style flags choose the font.
        const int font = int(style->flags & 7);
        // The first run may begin before start, and a UTF-8 sequence may have ended inside this
        // run: one at 9 to 11 over a run end of 10 leaves p at 12, which must not go back.
        p = std::max(p, m_store.m_nRunStart);
        while (p < runEnd && m_nRow < last) {
            if (m_bUtf8 && p == 0 && Utf8::HasBom(m_text, size_t(len))) {
                ByteOrderMark(Selected(0));
                // The mark is three bytes painted as one cell, with the selection state of its
                // first byte.
                p = 3;
                continue;
            }
            p = m_bUtf8 ? StretchUtf8(p, runEnd, font, style->color)
                        : Stretch(p, runEnd, font, style->color);
            if (p >= runEnd)
                break;
            unsigned char c = static_cast<unsigned char>(m_text[p]);
            if (IsPrintable(c))
                continue; // the selection state changed
            bool sel = Selected(p);
            if (c == '\n') {
                LineEnd(sel);
            } else if (c == '\r') {
                // A carriage return gets a fixed block, in the same colour whether selected or
                // not.
                m_canvas.FillRect(m_x, Y(), m_x + kLoneCrWidth, Y1(), kLoneCrColor);
                m_x += kLoneCrWidth;
            } else {
                Blank(c, sel);
            }
            ++p;
        }
    }
    // The last line has no line feed to clear the rest of its row, so that is done here. The rows
    // below it take the plain background, never the current line colour.
    if (p >= len && m_nRow < last) {
        m_canvas.FillRect(m_x, Y(), m_req.nRightEdge, Y1(), Bg());
        for (++m_nRow; m_nRow < last; ++m_nRow)
            m_canvas.FillRect(kTextLeft, Y(), m_req.nRightEdge, Y1(), m_c.m_clrBG);
    }
}

} // namespace

// Moves each colour part a tenth of the way to a tint: bluish on a light background, grey on a
// dark one. White gives red 240, green 244 and blue 254; black gives 12 for each part. The limit
// of 384 is about half of the largest sum, 765.
uint32_t CPaintColors::CurrentLineOf(uint32_t bg) {
    const auto mix = [bg](int shift, int to) {
        const int c = int((bg >> shift) & 0xFF);
        return uint32_t(c + (to - c) / 10) << shift;
    };
    const bool bLight = ((bg & 0xFF) + ((bg >> 8) & 0xFF) + ((bg >> 16) & 0xFF)) > 384;
    // COLORREF is 0x00BBGGRR.
    return bLight ? mix(0, 0x60) | mix(8, 0x90) | mix(16, 0xF0)
                  : mix(0, 0x80) | mix(8, 0x80) | mix(16, 0x80);
}

CPaintedRows PaintTextRows(CTextStore& store, const std::vector<CTextBookmark>& bookmarks,
                           const CViewMetrics& m, const CPaintColors& colors,
                           const CPaintRequest& req, CRowCanvas& canvas) {
    const int lh = m.m_nLineHeight;
    int first = std::max(req.nFirst, 0);
    // A negative nLast asks for all rows. One row more than nVisibleRows is allowed, for a row cut
    // off at the bottom: 10 visible rows give 0 to 10.
    int last = req.nLast < 0 ? req.nVisibleRows + 1 : std::min(req.nLast, req.nVisibleRows + 1);
    if (first >= last)
        return {first, first};
    // Painted before the bookmarks, which it would otherwise cover.
    canvas.FillRect(0, first * lh, kTextLeft, last * lh, colors.m_clrGutter);
    int start = store.m_buffer.LineStart(req.nTopLine + first);
    int end = store.m_buffer.LineStart(req.nTopLine + last);
    if (end == store.Length())
        end = store.Length() + 1;
    for (const CTextBookmark& b : bookmarks) {
        int row = store.m_buffer.LineOfPos(b.nPos) - req.nTopLine;
        // An icon may reach into the row below its own.
        if (row >= std::max(0, first - 1) && row < last)
            canvas.DrawBookmark(0, row * lh);
    }
    CRowWalk walk(store, m, colors, req, canvas);
    walk.Run(first, last, start, end);
    // The rows painted, with last not included; an empty range was returned above as {first,
    // first}.
    return {first, last};
}
