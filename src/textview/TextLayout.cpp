#include "textview/TextLayout.h"

#include "text/TextStore.h"

void CViewMetrics::SetUniform(int nWidth, int nLineHeight) {
    for (auto& row : m_charWidths)
        row.fill(nWidth);
    m_overhang.fill(0);
    m_nLineHeight = nLineHeight;
}

int CTextLayout::TabWidth() const {
    int w = m_nTabSize * m_m.CellWidth();
    return w > 0 ? w : 1;
}

int CTextLayout::TabAdvance(int x) const {
    int t = TabWidth();
    int d = (x - kTextLeft) % t;
    return t - (d < 0 ? d + t : d);
}

template <class Fn> int CTextLayout::Walk(int lineStart, Fn fn) const {
    const char* text = m_store.Text();
    const int len = m_store.Length();
    int x = kTextLeft;
    m_store.Seek(lineStart);
    m_store.m_nPos = lineStart;
    int pos = lineStart;
    while (pos < len && text[pos] != '\n') {
        const CTextStyle* style = m_store.NextRun();
        const int runEnd = m_store.m_nPos;
        if (runEnd <= pos)
            break;
        const int s = int(style->flags & 7);
        for (; pos < runEnd; ++pos) {
            unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c == '\n')
                return x;
            int w = c == '\t'   ? TabAdvance(x)
                    : c == '\r' ? kLoneCrWidth
                                : m_m.m_charWidths[size_t(s)][c] - m_m.m_overhang[size_t(s)];
            if (fn(pos, x, w))
                return x;
            x += w;
        }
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
