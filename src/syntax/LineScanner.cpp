#include "syntax/LineScanner.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"

#include <algorithm>

using namespace CharClass;

namespace {

enum : unsigned char { kSpace = 1, kWord = 2, kDigit = 4, kSign = 8 };

// The classes a run starts or continues on, looked up once per byte; the same sets as
// SynChar's, built at compile time so that no scan can run before it.
struct CClassTable {
    unsigned char c[256];
};
constexpr CClassTable MakeClasses() {
    CClassTable t{};
    for (const char* s = " \t\n\v\f\r"; *s; ++s)
        t.c[static_cast<unsigned char>(*s)] = kSpace;
    for (int i = 0; i < 256; ++i)
        if ((i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z') || (i >= '0' && i <= '9') || i == '_')
            t.c[i] = kWord;
    for (int i = '0'; i <= '9'; ++i)
        t.c[i] |= kDigit;
    t.c[static_cast<unsigned char>('$')] = t.c[static_cast<unsigned char>('#')] = kSign;
    return t;
}
constexpr CClassTable kClasses = MakeClasses();

inline unsigned Class(char c) {
    return kClasses.c[static_cast<unsigned char>(c)];
}
inline bool Space(char c) {
    return Class(c) & kSpace;
}
// Only a digit, '$' or '#' can start a number.
inline int NumberAt(const char* p) {
    return (Class(*p) & (kDigit | kSign)) ? SynNumberLength(p) : 0;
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
    const auto& segs = m_blocks.Segments();
    const size_t size = segs.size();
    if (size == 0)
        return PlainRun();
    // Most runs stay in the segment of the run before.
    const size_t seg = size_t(m_c.m_nSeg);
    if (seg >= size || m_c.m_nPos < m_c.m_nSegStart ||
        (seg + 1 < size && m_c.m_nSegStart + segs[seg].nLength <= m_c.m_nPos))
        FindSegment();
    const int nBlock = segs[size_t(m_c.m_nSeg)].nBlock;
    if (nBlock < 0 || size_t(nBlock) >= m_syntax.m_blocks.size())
        return PlainRun();
    return BlockRun(m_syntax.m_blocks[size_t(nBlock)]);
}

// Advances over word characters; returns how many.
static int WordLength(const char* p) {
    int n = 0;
    while (kClasses.c[static_cast<unsigned char>(p[n])] & kWord)
        ++n;
    return n;
}

const CTextStyle* CSynScanner::PlainRun() {
    int& pos = m_c.m_nPos;
    const char* p = m_pText + pos;
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned cls = Class(char(c));
    if (cls & kSpace) {
        const char* q = p + 1;
        while (Space(*q))
            ++q;
        pos += int(q - p);
        return &m_syntax.m_default;
    }
    if (c == 0)
        return &m_syntax.m_default;
    if (ByteScan::InSlot(m_syntax.m_szOperators.data(), c)) {
        ++pos;
        return &m_syntax.m_operator;
    }
    if (int n = NumberAt(p)) {
        pos += n;
        return &m_syntax.m_number;
    }
    if (!(cls & kWord)) {
        ++pos;
        return &m_syntax.m_default;
    }
    char* word = m_pText + pos;
    const int n = WordLength(word);
    pos += n;
    if (n > 31 || m_syntax.m_groups.empty())
        return &m_syntax.m_default;
    const int mode = m_syntax.KeywordMode();
    for (const auto& g : m_syntax.m_groups) {
        const uint32_t count = std::min<uint32_t>(g.nKeywords, uint32_t(g.keywords.size()));
        if (count && KeywordLookup(g.keywords.data(), count, word, n, mode))
            return &g.style;
    }
    return &m_syntax.m_default;
}

const CTextStyle* CSynScanner::BlockRun(const CSynBlock& b) {
    int& pos = m_c.m_nPos;
    const unsigned char c = static_cast<unsigned char>(m_pText[pos]);
    if (Space(char(c))) {
        const char* q = m_pText + pos + 1;
        while (Space(*q))
            ++q;
        pos = int(q - m_pText);
        return &b.style;
    }
    if (c == 0)
        return &b.style;
    const size_t nSeq = std::min<size_t>(b.strings.size(), size_t(b.nNotEnd) + b.nEnd);
    for (size_t i = 0; i < nSeq; ++i) {
        const char* seq = b.strings[i].data();
        if (!seq[0] || seq[0] != char(c))
            continue;
        size_t k = 1;
        while (k < 31 && seq[k] && seq[k] == m_pText[pos + int(k)])
            ++k;
        if (k == 31 || !seq[k]) {
            pos += int(k);
            return &b.style;
        }
    }
    if (int n = NumberAt(m_pText + pos)) {
        pos += n;
        return &b.number;
    }
    char* word = m_pText + pos;
    const int n = WordLength(word);
    if (n == 0) {
        ++pos;
        return &b.style;
    }
    pos += n;
    const size_t first = nSeq;
    const uint32_t count = uint32_t(
        std::min<size_t>(b.nKeywords, b.strings.size() - std::min(first, b.strings.size())));
    if (count && KeywordLookup(b.strings.data() + first, count, word, n, m_syntax.KeywordMode()))
        return &b.keyword;
    return &b.style;
}
