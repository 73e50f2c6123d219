#include "syntax/LineScanner.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"

#include <algorithm>

using namespace CharClass;

namespace {

using Ix = CSyntaxTables;

// Only a digit, '$' or '#' can start a number.
inline int NumberAt(const Ix& index, const char* p) {
    return (index.Class(*p) & (Ix::kDigit | Ix::kSign)) ? SynNumberLength(p) : 0;
}

// Advances over word characters; returns how many.
inline int WordLength(const Ix& index, const char* p) {
    int n = 0;
    while (index.Class(p[n]) & Ix::kWord)
        ++n;
    return n;
}

// Advances over white space from p; returns the end.
inline const char* SkipSpaces(const Ix& index, const char* p) {
    while (index.Class(*p) & Ix::kSpace)
        ++p;
    return p;
}

} // namespace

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
    return IsWord(u(n)) ? 0 : n;
}

void CSynScanner::Seek(int pos) {
    int p = pos;
    while (p > 0 && !IsSpace(static_cast<unsigned char>(m_pText[p])))
        --p;
    if (p < pos && m_pText[p] == '\n')
        ++p;
    m_c.m_nPos = p;
    m_c.m_nRunStart = p;
    int start = 0;
    int seg = m_blocks.Locate(p, false, start);
    m_c.m_nSeg = seg < 0 ? 0 : seg;
    m_c.m_nSegStart = start;
    m_c.m_pIndex = CSyntaxTables::For(m_syntax, std::move(m_c.m_pIndex));
}

void CSynScanner::FindSegment() {
    const auto& segs = m_blocks.Segments();
    const int size = int(segs.size());
    if (m_c.m_nSeg >= size || m_c.m_nSeg < 0 || m_c.m_nPos < m_c.m_nSegStart) {
        // The cursor is stale (an edit since the last Seek) or moved back: locate afresh.
        int start = 0;
        m_c.m_nSeg = m_blocks.Locate(m_c.m_nPos, false, start);
        m_c.m_nSegStart = start;
        return;
    }
    while (m_c.m_nSeg + 1 < size &&
           m_c.m_nSegStart + segs[size_t(m_c.m_nSeg)].nLength <= m_c.m_nPos) {
        m_c.m_nSegStart += segs[size_t(m_c.m_nSeg)].nLength;
        ++m_c.m_nSeg;
    }
}

const CTextStyle* CSynScanner::NextRun() {
    m_c.m_nRunStart = m_c.m_nPos;
    if (!m_c.m_pIndex || m_c.m_pIndex->Source() != &m_syntax)
        m_c.m_pIndex = CSyntaxTables::For(m_syntax, std::move(m_c.m_pIndex));
    const CSyntaxTables& index = *m_c.m_pIndex;
    const auto& segs = m_blocks.Segments();
    const size_t size = segs.size();
    if (size == 0)
        return PlainRun(index);
    // Most runs stay in the segment of the run before.
    const size_t seg = size_t(m_c.m_nSeg);
    if (seg >= size || m_c.m_nPos < m_c.m_nSegStart ||
        (seg + 1 < size && m_c.m_nSegStart + segs[seg].nLength <= m_c.m_nPos))
        FindSegment();
    const int nBlock = segs[size_t(m_c.m_nSeg)].nBlock;
    if (nBlock < 0 || size_t(nBlock) >= m_syntax.m_blocks.size())
        return PlainRun(index);
    return BlockRun(index, nBlock);
}

__attribute__((always_inline)) inline const CTextStyle* CSynScanner::PlainRun(const CSyntaxTables& index) {
    int& pos = m_c.m_nPos;
    char* p = m_pText + pos;
    const unsigned cls = index.Class(*p);
    if (cls & Ix::kSpace) {
        pos = int(SkipSpaces(index, p + 1) - m_pText);
        return &m_syntax.m_default;
    }
    if (*p == 0)
        return &m_syntax.m_default;
    if (cls & Ix::kOperator) {
        ++pos;
        return &m_syntax.m_operator;
    }
    if (int n = NumberAt(index, p)) {
        pos += n;
        return &m_syntax.m_number;
    }
    if (!(cls & Ix::kWord)) {
        ++pos;
        return &m_syntax.m_default;
    }
    const int n = WordLength(index, p);
    pos += n;
    const int g = index.Find(Ix::kPlain, p, n);
    return g >= 0 && size_t(g) < m_syntax.m_groups.size() ? &m_syntax.m_groups[size_t(g)].style
                                                          : &m_syntax.m_default;
}

__attribute__((always_inline)) inline const CTextStyle* CSynScanner::BlockRun(const CSyntaxTables& index, int nBlock) {
    const CSynBlock& b = m_syntax.m_blocks[size_t(nBlock)];
    int& pos = m_c.m_nPos;
    char* p = m_pText + pos;
    const char c = *p;
    if (index.Class(c) & Ix::kSpace) {
        pos = int(SkipSpaces(index, p + 1) - m_pText);
        return &b.style;
    }
    if (c == 0)
        return &b.style;
    const size_t nSeq = std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd);
    for (size_t i = 0; i < nSeq; ++i) {
        const char* seq = b.strings[i].data();
        if (!seq[0] || seq[0] != c)
            continue;
        size_t k = 1;
        while (k < 31 && seq[k] && seq[k] == p[k])
            ++k;
        if (k == 31 || !seq[k]) {
            pos += int(k);
            return &b.style;
        }
    }
    if (int n = NumberAt(index, p)) {
        pos += n;
        return &b.number;
    }
    const int n = WordLength(index, p);
    if (n == 0) {
        ++pos;
        return &b.style;
    }
    pos += n;
    return index.Find(Ix::kBlocks + nBlock, p, n) >= 0 ? &b.keyword : &b.style;
}
