#include "difftool/ZvdIndex.h"

#include "difftool/ZvdGenerator.h"

#include <algorithm>

namespace {

constexpr size_t kBlock = 2048;
// Scattered stores wait for their cache lines in order; asking for the lines of the stores
// some way ahead lets those fetches overlap.
constexpr size_t kAhead = 48;

// Hashes of the windows at p .. p + n - 1. A separate loop over a block lets the compiler
// compute several windows at once, which the table updates beside it would prevent.
void HashBlock(const uint8_t* p, size_t n, uint32_t* pOut) {
    for (size_t i = 0; i < n; ++i)
        pOut[i] = ZvdHash(p + i);
}

} // namespace

bool CZvdIndex::Build(const uint8_t* pOld, size_t nOld) {
    const size_t nIndexed = nOld > kZvdWindow ? nOld - kZvdWindow : 0;
    m_start = ZvdAllocate<uint32_t>(kZvdHashSize + 1);
    m_pos = ZvdAllocate<int32_t>(std::max<size_t>(nIndexed, 1));
    ZvdBlock<uint32_t> fill = ZvdAllocate<uint32_t>(kZvdHashSize);
    ZvdBlock<uint32_t> hashes = ZvdAllocate<uint32_t>(kBlock);
    if (!m_start || !m_pos || !fill || !hashes)
        return false;
    uint32_t* start = m_start.get();
    uint32_t* h = hashes.get();
    std::fill_n(start, kZvdHashSize + 1, 0u);
    for (size_t j = 0; j < nIndexed; j += kBlock) {
        const size_t n = std::min(kBlock, nIndexed - j);
        HashBlock(pOld + j, n, h);
        for (size_t i = 0; i < n; ++i)
            ++start[h[i] + 1];
    }
    for (uint32_t k = 0; k < kZvdHashSize; ++k)
        start[k + 1] += start[k];
    uint32_t* at = fill.get();
    std::copy_n(start, kZvdHashSize, at);
    int32_t* pos = m_pos.get();
    for (size_t j = 0; j < nIndexed; j += kBlock) {
        const size_t n = std::min(kBlock, nIndexed - j);
        HashBlock(pOld + j, n, h);
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(pos + at[h[i + kAhead]], 1);
            pos[at[h[i]]++] = int32_t(j + i);
        }
    }
    return true;
}
