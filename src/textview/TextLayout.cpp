/*
 * Converts between byte offsets and x coordinates by one walk along a line, which steps through
 * the scanner's style runs and adds up character widths. PosToX and PointToPos both give Walk a
 * callback that stops it, so caret positions and mouse hits rest on the same sums. The methods are
 * const, yet the walk moves the shared store's scan position and does not restore it.
 */
#include "textview/TextLayout.h"

#include "text/TextStore.h"

void CViewMetrics::SetUniform(int nWidth, int nLineHeight) {
    for (auto& row : m_charWidths)
        row.fill(nWidth);
    m_overhang.fill(0);
    m_nLineHeight = nLineHeight;
}

int CViewMetrics::CharWidth(int font, uint32_t cp) const {
    // Without a width source, widths are whole cells, so a two-cell character takes twice
    // CellWidth.
    if (m_pCharWidths)
        return m_pCharWidths->Advance(font, cp);
    return Utf8::Cells(cp) * CellWidth();
}

bool CTextLayout::IsUtf8() const {
    return m_store.m_eEncoding == ETextEncoding::Utf8;
}

int CTextLayout::Utf8Width(int font, int pos, uint32_t cp) const {
    if (pos == 0 && cp == kByteOrderMark)
        return m_m.CellWidth();
    return m_m.CharWidth(font, cp);
}

int CTextLayout::TabWidth() const {
    int w = m_nTabSize * m_m.CellWidth();
    return w > 0 ? w : 1;
}

// With stops every 32 pixels, an x 40 past kTextLeft gives d = 8 and an advance of 24. On a stop d
// is 0 and the tab takes the full 32, never 0. Left of the text edge d is negative and is folded
// into range first.
int CTextLayout::TabAdvance(int x) const {
    int t = TabWidth();
    int d = (x - kTextLeft) % t;
    return t - (d < 0 ? d + t : d);
}

template <class Fn> int CTextLayout::Walk(int lineStart, Fn fn) const {
    const char* text = m_store.Text();
    const int len = m_store.Length();
    const bool utf8 = IsUtf8();
    int x = kTextLeft;
    m_store.Seek(lineStart);
    m_store.m_nPos = lineStart;
    int pos = lineStart;
    int lastEnd = lineStart;
    while (pos < len && text[pos] != '\n') {
        const CTextStyle* style = m_store.NextRun();
        const int runEnd = m_store.m_nPos;
        // A run that ends no further than the last one would keep the outer loop going forever.
        if (runEnd <= lastEnd)
            break;
        lastEnd = runEnd;
        const int s = int(style->flags & 7);
        // A sequence that reached past the run's end was laid out in the run it began in.
        while (pos < runEnd) {
            unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c == '\n')
                return x;
            int n = 1;
            int w = 0;
            if (c == '\t') {
                w = TabAdvance(x);
            } else if (c == '\r') {
                w = kLoneCrWidth;
            } else if (utf8 && c >= 0x80) {
                uint32_t cp = 0;
                n = Utf8::CharAt(text, pos, len, cp);
                w = Utf8Width(s, pos, cp);
            } else {
                w = m_m.m_charWidths[size_t(s)][c] - m_m.m_overhang[size_t(s)];
            }
            if (fn(pos, x, w))
                return x;
            x += w;
            pos += n;
        }
        // Each table-width byte had the overhang taken off, so it is added back once where the run
        // ends.
        x += m_m.m_overhang[size_t(s)];
    }
    return x;
}

int CTextLayout::PosToX(int pos) const {
    const char* text = m_store.Text();
    int start = pos;
    while (start > 0 && text[start - 1] != '\n')
        --start;
    return Walk(start, [pos](int p, int, int) { return p >= pos; });
}

int CTextLayout::PointToPos(int line, int x, int& snapX) const {
    int start = m_store.m_buffer.LineStart(line);
    if (x <= kTextLeft) {
        snapX = kTextLeft;
        return start;
    }
    int found = -1;
    int endX = Walk(start, [&](int p, int left, int w) {
        // The comparison is strict: an x exactly on the edge between two characters belongs to the
        // right one.
        if (left + w > x) {
            found = p;
            snapX = left;
            return true;
        }
        return false;
    });
    if (found >= 0)
        return found;
    snapX = endX;
    int end = start;
    const char* text = m_store.Text();
    while (end < m_store.Length() && text[end] != '\n')
        ++end;
    return end;
}
