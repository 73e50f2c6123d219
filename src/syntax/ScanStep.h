#pragma once

// The scanner's step over one run, inline: it runs once for every run of every scan.
// Included by LineScanner.h, at its end.

#include <algorithm>

namespace SynStep {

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

} // namespace SynStep

inline const CTextStyle* CSynScanner::Step(CSynCursor& c, char* text, const CBlockStructure& blocks,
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
                                  ? SynStep::PlainStep(syntax, index, p)
                                  : SynStep::BlockStep(syntax, index, nBlock, p);
    c.m_nPos = int(p - text);
    return style;
}
