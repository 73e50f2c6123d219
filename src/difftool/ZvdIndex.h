#pragma once

#include "difftool/ZvdMemory.h"

#include <cstddef>
#include <cstdint>

// The OLD positions grouped by window hash, each bucket contiguous and ascending, so a bucket
// is walked from its largest position down without chasing a chain through memory, and the
// OLD bytes of the candidates ahead can be fetched early.
class CZvdIndex {
public:
    // False when the memory cannot be had.
    bool Build(const uint8_t* pOld, size_t nOld);

    const int32_t* Begin(uint32_t h) const { return m_pos.get() + m_start[h]; }
    const int32_t* End(uint32_t h) const { return m_pos.get() + m_start[h + 1]; }

private:
    ZvdBlock<uint32_t> m_start; // bucket h is m_pos[m_start[h] .. m_start[h + 1])
    ZvdBlock<int32_t> m_pos;
};
