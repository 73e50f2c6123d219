#include "syntax/BlockStructure.h"

#include "common/ByteScan.h"
#include "common/CharClass.h"
#include "syntax/PieceSink.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Sets of first bytes, built once per call so that long texts are scanned quickly.
// Empty sequences are left out: they would match everywhere without moving on. base is the
// start of the whole text, for the byte before a start that must begin a word.
class CBlockTables {
public:
    CBlockTables(const CSyntax& s, const char* base)
        : m_syntax(s), m_pBase(base), m_seq(s.m_blocks.size()) {
        for (size_t b = 0; b < s.m_blocks.size(); ++b) {
            const CSynBlock& blk = s.m_blocks[b];
            if (blk.szStart[0])
                m_start.Add(static_cast<unsigned char>(blk.szStart[0]));
            // Such a start also depends on the byte before it.
            if (blk.nFlags & kSynStartsWord)
                m_bWordStarts = true;
            if (blk.nFlags & kSynStartsWord)
                m_nLongest = std::max(m_nLongest, int(strnlen(blk.szStart.data(), 31)) + 1);
            m_nLongest = std::max(m_nLongest, int(strnlen(blk.szStart.data(), 31)));
            const size_t n = std::min<size_t>(blk.strings.size(), size_t(blk.nNotEnd) + blk.nEnd);
            for (size_t i = 0; i < n; ++i) {
                if (blk.strings[i][0])
                    m_seq[b].Add(static_cast<unsigned char>(blk.strings[i][0]));
                m_nLongest = std::max(m_nLongest, int(strnlen(blk.strings[i].data(), 31)));
            }
        }
    }

    // The longest start, not-end or end sequence: an edit can change a match that begins up
    // to this many bytes before it.
    int Longest() const { return m_nLongest; }
    // Whether a start depends on the byte before it.
    bool WordStarts() const { return m_bWordStarts; }
    int StartLength(int b) const {
        return int(strnlen(m_syntax.m_blocks[size_t(b)].szStart.data(), 31));
    }

    CBlockFind Find(const char* text) const {
        const auto& blocks = m_syntax.m_blocks;
        for (const char* q = text;; ++q) {
            q = m_start.Find(q);
            if (!*q)
                return {};
            for (size_t b = 0; b < blocks.size(); ++b) {
                size_t len = Match(blocks[b].szStart.data(), q);
                if (len && StartsHere(blocks[b], q))
                    return {int(q - text), int(b), int(len) + Body(b, q + len)};
            }
        }
    }

    bool StartsHere(const CSynBlock& blk, const char* q) const {
        if (!(blk.nFlags & kSynStartsWord) || q == m_pBase)
            return true;
        const auto c = static_cast<unsigned char>(q[-1]);
        return CharClass::IsSpace(c) || ByteScan::InSlot(m_syntax.m_szOperators.data(), c);
    }

    int Body(size_t b, const char* t) const {
        const CSynBlock& blk = m_syntax.m_blocks[b];
        if (blk.nNotEnd == 0 && blk.nEnd == 0)
            return int(std::strlen(t));
        const ByteScan::CByteSet& set = m_seq[b];
        const uint32_t nNotEnd = std::min<uint32_t>(blk.nNotEnd, uint32_t(blk.strings.size()));
        const uint32_t nSeq =
            std::min<uint32_t>(uint32_t(blk.strings.size()), blk.nNotEnd + blk.nEnd);
        const char* q = t;
        for (;;) {
            q = set.Find(q);
            if (!*q)
                return int(q - t);
            size_t len = 0;
            uint32_t i = 0;
            for (; i < nSeq; ++i)
                if ((len = Match(blk.strings[i].data(), q)) != 0)
                    break;
            if (i == nSeq)
                ++q;
            else if (i < nNotEnd)
                q += len;
            else
                return int(q - t + len);
        }
    }

    // Length of seq when the text starts with it, else 0 (also for an empty seq).
    static size_t Match(const char* seq, const char* text) {
        size_t i = 0;
        while (i < 31 && seq[i]) {
            if (seq[i] != text[i])
                return 0;
            ++i;
        }
        return i;
    }

private:
    const CSyntax& m_syntax;
    const char* m_pBase;
    int m_nLongest = 0;
    bool m_bWordStarts = false;
    ByteScan::CByteSet m_start;
    std::vector<ByteScan::CByteSet> m_seq;
};

// Whether segments k .. i - 1, the first of them starting at sk and ending after q0, are still
// what a rebuild makes of them, with the text before q0 unchanged: each block's body ends where
// it did, and after each plain stretch the same block starts at the same place.
bool SegmentsHold(const CBlockTables& t, const std::vector<CBlockSegment>& segs, const char* text,
                  int q0, int k, int sk, int i) {
    for (; k < i; sk += segs[size_t(k)].nLength, ++k) {
        const CBlockSegment& seg = segs[size_t(k)];
        if (seg.nBlock >= 0) {
            const int nStart = t.StartLength(seg.nBlock);
            if (nStart + t.Body(size_t(seg.nBlock), text + sk + nStart) != seg.nLength)
                return false;
            continue;
        }
        const int from = std::max(sk, q0);
        const CBlockFind f = t.Find(text + from);
        if (f.offset != sk + seg.nLength - from || f.block != segs[size_t(k) + 1].nBlock)
            return false;
    }
    return true;
}

} // namespace

CBlockFind FindBlock(const CSyntax& syntax, const char* text) {
    if (syntax.m_blocks.empty())
        return {};
    return CBlockTables(syntax, text).Find(text);
}

int BlockBodyLength(const CSynBlock& b, const char* text) {
    CSyntax one;
    one.m_blocks.push_back(b);
    return CBlockTables(one, text).Body(0, text);
}

void CBlockStructure::Clear() {
    m_segs.assign(1, CBlockSegment{-1, 0});
    SetHint(0, 0);
    Changed(0);
}

void CBlockStructure::Changed(int from) {
    // Shared by all structures, so that a cursor taken from one to another notices.
    static std::atomic<uint32_t> s_nChanges{0};
    m_nChange = ++s_nChanges;
    // Entry j is the start of segment j * kStride, the sum of the lengths before it.
    m_nStarts = std::min(m_nStarts, std::max(from, 0) / kStride + 1);
}

void CBlockStructure::SetHint(int index, int start) const {
    m_nHint = index;
    m_nHintStart = start;
}

int CBlockStructure::Locate(int pos, bool orAt, int& start) const {
    const int size = int(m_segs.size());
    if (size == 0) {
        start = 0;
        return -1;
    }
    if (m_nHint >= size)
        SetHint(0, 0);
    auto hits = [&](int end) { return orAt ? end >= pos : end > pos; };
    // Near the hint a walk is cheapest; further away, the start table.
    constexpr int kNear = 16;
    int i = m_nHint, s = m_nHintStart;
    for (int n = 0; i > 0 && hits(s); ++n) {
        if (n == kNear)
            return LocateFar(pos, orAt, start);
        --i;
        s -= m_segs[size_t(i)].nLength;
    }
    for (int n = 0; i + 1 < size && !hits(s + m_segs[size_t(i)].nLength); ++n) {
        if (n == kNear)
            return LocateFar(pos, orAt, start);
        s += m_segs[size_t(i)].nLength;
        ++i;
    }
    SetHint(i, s);
    start = s;
    return i;
}

int CBlockStructure::LocateFar(int pos, bool orAt, int& start) const {
    auto hits = [&](int end) { return orAt ? end >= pos : end > pos; };
    const int size = int(m_segs.size());
    // The table is made up to the first entry past pos (or the last segment).
    const int entries = (size - 1) / kStride + 1;
    m_starts.resize(size_t(entries));
    m_starts[0] = 0;
    m_nStarts = std::clamp(m_nStarts, 1, entries);
    while (m_nStarts < entries && !hits(m_starts[size_t(m_nStarts) - 1])) {
        int sum = m_starts[size_t(m_nStarts) - 1];
        for (int k = (m_nStarts - 1) * kStride; k < m_nStarts * kStride; ++k)
            sum += m_segs[size_t(k)].nLength;
        m_starts[size_t(m_nStarts++)] = sum;
    }
    // The last entry whose segment starts where the segment before does not hit yet.
    const auto first = m_starts.begin() + 1, last = m_starts.begin() + m_nStarts;
    const auto at = std::partition_point(first, last, [&](int st) { return !hits(st); });
    int i = int(at - m_starts.begin() - 1) * kStride;
    int s = m_starts[size_t(at - m_starts.begin() - 1)];
    while (i + 1 < size && !hits(s + m_segs[size_t(i)].nLength)) {
        s += m_segs[size_t(i)].nLength;
        ++i;
    }
    SetHint(i, s);
    start = s;
    return i;
}

void CBlockStructure::Rebuild(const CSyntax& syntax, const char* text, int k) {
    const int size = int(m_segs.size());
    if (k > size)
        k = size;
    if (k < 0)
        k = 0;
    // The start of segment k is the end of segment k - 1.
    int p = 0;
    if (k > 0) {
        int i = m_nHint < size ? m_nHint : 0;
        p = i ? m_nHintStart : 0;
        while (i > k) {
            --i;
            p -= m_segs[size_t(i)].nLength;
        }
        while (i < k) {
            p += m_segs[size_t(i)].nLength;
            ++i;
        }
    }
    m_segs.resize(size_t(k));
    Changed(k);
    // Keep the hint next to the rebuilt part: the next edit is most likely there too.
    if (k > 0)
        SetHint(k - 1, p - m_segs[size_t(k - 1)].nLength);
    else
        SetHint(0, 0);
    if (syntax.m_blocks.empty()) {
        if (text[p])
            m_segs.push_back({-1, int(std::strlen(text + p))});
        return;
    }
    const CBlockTables tables(syntax, text);
    CPieceSink<CBlockSegment> found(m_segs);
    while (text[p]) {
        CBlockFind f = tables.Find(text + p);
        if (f.offset < 0) {
            found.Push({-1, int(std::strlen(text + p))});
            break;
        }
        found.Push({-1, f.offset});
        found.Push({f.block, f.length});
        p += f.offset + f.length;
    }
    found.Finish();
    // A full rebuild of a long text leaves up to half the array unused.
    if (k == 0 && m_segs.capacity() > m_segs.size() + m_segs.size() / 8 + 64)
        m_segs.shrink_to_fit();
}

bool CBlockStructure::Update(const CSyntax& syntax, const char* text, int pos, bool bufferResult,
                             int delta, int replaced) {
    if (m_segs.empty()) {
        Rebuild(syntax, text, 0);
        return false;
    }
    int s = 0;
    const int i = Locate(pos, true, s);
    if (replaced < 0)
        replaced = delta < 0 ? -delta : 0;
    // The shortcuts assume the text after segment i is unchanged; an edit reaching past its end
    // (an overwrite at the boundary, a delete into the next segment) may have changed it.
    if (pos + replaced > s + m_segs[size_t(i)].nLength) {
        Rebuild(syntax, text, i);
        return false;
    }
    if (syntax.m_blocks.empty()) {
        Rebuild(syntax, text, i);
        return false;
    }
    const CBlockTables tables(syntax, text);
    // A match that began up to the longest sequence before the edit may have changed with it,
    // and that can lie in the segments before segment i.
    const int q0 = std::max(0, pos - tables.Longest());
    int sj = s;
    const int j = q0 < s ? Locate(q0, false, sj) : i;
    if (j < i && !SegmentsHold(tables, m_segs, text, q0, j, sj, i)) {
        // From the plain stretch before a block, as a rebuild from the top lays them out.
        Rebuild(syntax, text, m_segs[size_t(j)].nBlock >= 0 && j > 0 ? j - 1 : j);
        return false;
    }
    const CBlockFind f = tables.Find(text + s);
    CBlockSegment& seg = m_segs[size_t(i)];
    if (seg.nBlock < 0 && f.offset >= 0 && seg.nLength + delta == f.offset) {
        seg.nLength += delta;
        Changed(i);
        return bufferResult;
    }
    // The new last byte of a block segment precedes the next segment; a start there may have
    // come or gone with it.
    const bool lastByteNew =
        tables.WordStarts() && i + 1 < Count() && pos + replaced + delta >= s + seg.nLength + delta;
    if (f.offset == 0 && seg.nLength + delta == f.length && !lastByteNew) {
        seg.nBlock = f.block;
        seg.nLength += delta;
        Changed(i);
        return bufferResult;
    }
    Rebuild(syntax, text, i);
    return false;
}
