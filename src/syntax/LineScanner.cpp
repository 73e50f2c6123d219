#include "syntax/LineScanner.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"

#include <algorithm>
#include <climits>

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
    Enter(m_c, m_blocks);
    Refresh(m_c, m_syntax);
}

void CSynScanner::Enter(CSynCursor& c, const CBlockStructure& blocks) {
    const auto& segs = blocks.Segments();
    c.m_nChange = blocks.Change();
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
    while (c.m_nSeg + 1 < size && c.m_nSegStart + segs[size_t(c.m_nSeg)].nLength <= c.m_nPos) {
        c.m_nSegStart += segs[size_t(c.m_nSeg)].nLength;
        ++c.m_nSeg;
    }
}

namespace {

// One run outside blocks from p; p moves to its end.
inline const CTextStyle* PlainStep(const CSyntax& syn, const Ix& index, char*& p) {
    const unsigned cls = index.Class(*p);
    if (cls & Ix::kSpace) {
        p = const_cast<char*>(SkipSpaces(index, p + 1));
        return &syn.m_default;
    }
    if (*p == 0)
        return &syn.m_default;
    if (cls & Ix::kOperator) {
        ++p;
        return &syn.m_operator;
    }
    if (int n = NumberAt(index, p)) {
        p += n;
        return &syn.m_number;
    }
    if (!(cls & Ix::kWord)) {
        ++p;
        return &syn.m_default;
    }
    char* word = p;
    const int n = WordLength(index, p);
    p += n;
    const int g = index.Find(Ix::kPlain, word, n);
    return g >= 0 && size_t(g) < syn.m_groups.size() ? &syn.m_groups[size_t(g)].style
                                                     : &syn.m_default;
}

// One run inside block nBlock from p; p moves to its end.
inline const CTextStyle* BlockStep(const CSyntax& syn, const Ix& index, int nBlock, char*& p) {
    const CSynBlock& b = syn.m_blocks[size_t(nBlock)];
    const char c = *p;
    if (index.Class(c) & Ix::kSpace) {
        p = const_cast<char*>(SkipSpaces(index, p + 1));
        return &b.style;
    }
    if (c == 0)
        return &b.style;
    const size_t nSeq = index.StartsSequence(nBlock, c)
                            ? std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd)
                            : 0;
    for (size_t i = 0; i < nSeq; ++i) {
        const char* seq = b.strings[i].data();
        if (!seq[0] || seq[0] != c)
            continue;
        size_t k = 1;
        while (k < 31 && seq[k] && seq[k] == p[k])
            ++k;
        if (k == 31 || !seq[k]) {
            p += k;
            return &b.style;
        }
    }
    if (int n = NumberAt(index, p)) {
        p += n;
        return &b.number;
    }
    char* word = p;
    const int n = WordLength(index, p);
    if (n == 0) {
        ++p;
        return &b.style;
    }
    p += n;
    return index.Find(Ix::kBlocks + nBlock, word, n) >= 0 ? &b.keyword : &b.style;
}

} // namespace

const CTextStyle* CSynScanner::Step(CSynCursor& c, char* text, const CBlockStructure& blocks,
                                    const CSyntax& syntax) {
    c.m_nRunStart = c.m_nPos;
    const CSyntaxTables& index = *c.m_pIndex;
    // Most runs stay in the segment of the run before.
    if (c.m_nChange != blocks.Change() ||
        unsigned(c.m_nPos - c.m_nSegStart) >= unsigned(c.m_nSegEnd - c.m_nSegStart)) [[unlikely]]
        Enter(c, blocks);
    const int nBlock = c.m_nBlock;
    char* p = text + c.m_nPos;
    const CTextStyle* style = nBlock < 0 || size_t(nBlock) >= syntax.m_blocks.size()
                                  ? PlainStep(syntax, index, p)
                                  : BlockStep(syntax, index, nBlock, p);
    c.m_nPos = int(p - text);
    return style;
}
