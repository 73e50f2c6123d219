#pragma once

#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The OLD positions grouped by window hash. The OLD data is taken in segments of a few
// megabytes, and within a segment each bucket is contiguous and ascending: sorting one segment
// at a time keeps the scattered stores within the cache, and a bucket's candidates are still
// read from the largest position down without chasing a chain through memory. A position is
// kept as its three-byte offset from the start of its segment.
class CZvdIndex {
public:
    static constexpr size_t kSegment = size_t(1) << 21;
    static constexpr size_t kEntry = 3;

    // Positions per segment, at most kSegment; tests use small ones.
    explicit CZvdIndex(size_t nSegment = kSegment)
        : m_nSegment(nSegment < 1          ? 1
                     : nSegment > kSegment ? kSegment
                                           : nSegment) {}

    // False when the memory cannot be had.
    bool Build(const uint8_t* pOld, size_t nOld);

    // Up to nMax positions of bucket h, largest first, into the start of buf, which grows as
    // needed; returns how many.
    size_t Gather(uint32_t h, size_t nMax, std::vector<int32_t>& buf) const;

    // Reads bucket h in place, largest position first, segment by segment: a walk that stops
    // early costs only what it read.
    class CWalk {
    public:
        CWalk(const CZvdIndex& index, uint32_t h)
            : m_index(index), m_h(h), m_s(index.m_nSegments) {}
        bool Next(int32_t& q) {
            while (m_i == m_iBegin) {
                if (m_s == 0)
                    return false;
                const uint32_t* table = m_index.Table(--m_s);
                m_iBegin = table[m_h];
                m_i = table[m_h + 1];
                m_nBase = m_s * m_index.m_nSegment;
            }
            q = int32_t(m_nBase + m_index.Offset(--m_i));
            return true;
        }

    private:
        const CZvdIndex& m_index;
        uint32_t m_h;
        size_t m_s;
        size_t m_nBase = 0;
        size_t m_iBegin = 0;
        size_t m_i = 0;
    };

private:
    const uint32_t* Table(size_t s) const { return m_start.get() + s * (kZvdHashSize + 1); }
    uint32_t Offset(size_t i) const {
        const uint8_t* p = m_pos.get() + i * kEntry;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }

    size_t m_nSegment;
    size_t m_nSegments = 0;
    // Per segment s, bucket h is entries Table(s)[h] .. Table(s)[h + 1] of m_pos.
    ZvdBlock<uint32_t> m_start;
    ZvdBlock<uint8_t> m_pos;
};
