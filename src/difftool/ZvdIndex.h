#pragma once

#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The OLD positions grouped by window hash. The OLD data is taken in segments of a few
// megabytes, and within a segment each bucket is contiguous and ascending: sorting one segment
// at a time keeps the scattered stores within the cache, and a bucket's candidates are still
// read from the largest position down without chasing a chain through memory.
class CZvdIndex {
public:
    static constexpr size_t kSegment = size_t(1) << 21;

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

private:
    const uint32_t* Table(size_t s) const { return m_start.get() + s * (kZvdHashSize + 1); }

    size_t m_nSegment;
    size_t m_nSegments = 0;
    // Per segment s, bucket h is m_pos[Table(s)[h] .. Table(s)[h + 1]).
    ZvdBlock<uint32_t> m_start;
    ZvdBlock<uint32_t> m_pos;
};
