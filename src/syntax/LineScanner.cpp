/*
 * Measures numbers and keeps the scanner's cursor in step with the block segments. Seek picks a
 * restart point, and Enter caches the end and block of the segment there. Step then runs on
 * without a lookup until it leaves that segment or the structure's change number differs.
 */
#include "syntax/LineScanner.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"

#include <algorithm>
#include <climits>

using namespace CharClass;

int SynNumberLength(const char* p) {
    auto u = [p](int i) { return static_cast<unsigned char>(p[i]); };
    int n = 0;
    if (u(0) == '0' && (u(1) == 'x' || u(1) == 'X')) {
        n = 2;
        while (IsHex(u(n)))
            ++n;
    } else if (u(0) == '$' || u(0) == '#') {
        n = 1;
        while (IsHex(u(n)))
            ++n;
    } else if (IsDigit(u(0))) {
        while (IsDigit(u(n)))
            ++n;
    } else {
        return 0;
    }
    // Digits that run into another word character are no number: "0x1F" gives 4, "12ab" gives 0.
    return IsWord(u(n)) ? 0 : n;
}

void CSynScanner::Seek(int pos) {
    int p = pos;
    while (p > 0 && !IsSpace(static_cast<unsigned char>(m_pText[p])))
        --p;
    // Starts after a newline, yet stays at pos when pos is itself the newline, so p never passes
    // pos.
    if (p < pos && m_pText[p] == '\n')
        ++p;
    m_c.m_nPos = p;
    m_c.m_nRunStart = p;
    int start = 0;
    int seg = m_blocks.Locate(p, false, start);
    m_c.m_nSeg = seg < 0 ? 0 : seg;
    m_c.m_nSegStart = start;
    Enter(m_c, m_blocks);
    Refresh(m_c, m_syntax);
}

void CSynScanner::Enter(CSynCursor& c, const CBlockStructure& blocks) {
    const auto& segs = blocks.Segments();
    c.m_nChange = blocks.Change();
    // Kept for the last segment, so a cursor at the end of the text still lies inside it.
    c.m_nSegEnd = INT_MAX;
    c.m_nBlock = -1;
    if (segs.empty())
        return;
    FindSegment(c, blocks);
    const size_t seg = size_t(c.m_nSeg);
    if (seg + 1 < segs.size())
        c.m_nSegEnd = c.m_nSegStart + segs[seg].nLength;
    c.m_nBlock = segs[seg].nBlock;
}

void CSynScanner::FindSegment(CSynCursor& c, const CBlockStructure& blocks) {
    const auto& segs = blocks.Segments();
    const int size = int(segs.size());
    if (c.m_nSeg >= size || c.m_nSeg < 0 || c.m_nPos < c.m_nSegStart) {
        // The cursor is stale (an edit since the last Seek) or moved back: locate afresh.
        int start = 0;
        c.m_nSeg = blocks.Locate(c.m_nPos, false, start);
        c.m_nSegStart = start;
        return;
    }
    // A position on a boundary belongs to the later segment: with lengths 0, 5, 3 and position 5,
    // the walk ends on the third, start 5.
    while (c.m_nSeg + 1 < size && c.m_nSegStart + segs[size_t(c.m_nSeg)].nLength <= c.m_nPos) {
        c.m_nSegStart += segs[size_t(c.m_nSeg)].nLength;
        ++c.m_nSeg;
    }
}
