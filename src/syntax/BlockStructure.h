#pragma once

#include "syntax/Syntax.h"

#include <cstdint>
#include <vector>

// A stretch of the text: plain (nBlock -1) or inside block nBlock of the syntax.
struct CBlockSegment {
    int32_t nBlock;
    int32_t nLength;
};

struct CBlockFind {
    int offset = -1; // -1: no block starts in the text
    int block = -1;
    int length = 0; // start sequence plus body
};

// First block start in the NUL-terminated text.
CBlockFind FindBlock(const CSyntax& syntax, const char* text);
// Length of the body of block b in the text after its start sequence.
int BlockBodyLength(const CSynBlock& b, const char* text);

// The segment list of a text; kept up to date by Update after each edit.
class CBlockStructure {
public:
    CBlockStructure() { Clear(); }

    // One empty plain segment, the state of a new store.
    void Clear();
    void Rebuild(const CSyntax& syntax, const char* text, int k);
    // Follows an edit at pos that replaced `replaced` old bytes (-1: those a delete of -delta
    // removed); true when only the edited line needs repainting.
    bool Update(const CSyntax& syntax, const char* text, int pos, bool bufferResult, int delta,
                int replaced = -1);

    const std::vector<CBlockSegment>& Segments() const { return m_segs; }
    int Count() const { return int(m_segs.size()); }
    // Index of the first segment whose end is after pos (at or after when orAt), else the last;
    // start receives its start position. -1 when there are no segments.
    int Locate(int pos, bool orAt, int& start) const;
    // Differs after every change of the segments, from that of any other structure too.
    uint32_t Change() const { return m_nChange; }

private:
    void SetHint(int index, int start) const;
    // Locate by the start table, for a position many segments from the hint.
    int LocateFar(int pos, bool orAt, int& start) const;
    // Segments from index `from` on changed: the start table holds up to there.
    void Changed(int from);

    std::vector<CBlockSegment> m_segs;
    // Last located segment and its start: lookups walk from here instead of from the top.
    mutable int m_nHint = 0;
    mutable int m_nHintStart = 0;
    // Start of every kStride-th segment, made as far seeks need it; the first m_nStarts hold.
    static constexpr int kStride = 64;
    mutable std::vector<int> m_starts;
    mutable int m_nStarts = 0;
    uint32_t m_nChange = 0;
};
