#include "difftool/ZvdIndex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// Bucket starts are 32-bit entry numbers in the whole array; offsets within a segment fit
// three bytes.
static_assert(CZvdIndex::kSegment <= (size_t(1) << 24));

namespace {

constexpr size_t kTable = kZvdHashSize + 1;
// Scattered stores wait for their cache lines in order; asking for the lines of the stores
// some way ahead lets those fetches overlap.
constexpr size_t kAhead = 48;
// Threads that sort segments at once; more gain little once memory is the limit.
constexpr size_t kThreads = 4;

// Hashes of the windows at p .. p + n - 1, in a loop of their own so that the compiler
// computes several windows at once.
void HashWindows(const uint8_t* p, size_t n, uint32_t* pOut) {
    for (size_t i = 0; i < n; ++i)
        pOut[i] = ZvdHash(p + i);
}

// Counting sort of the positions nFirst .. nFirst + n - 1 by their hashes h into the entries
// of pos, each the position's offset from nFirst, with table receiving the bucket starts.
void SortSegment(const uint32_t* h, size_t n, size_t nFirst, uint32_t* table, uint32_t* at,
                 uint8_t* pos) {
    constexpr size_t k = CZvdIndex::kEntry;
    std::fill_n(table, kTable, 0u);
    for (size_t i = 0; i < n; ++i)
        ++table[h[i] + 1];
    table[0] = uint32_t(nFirst);
    for (uint32_t k = 0; k < kZvdHashSize; ++k)
        table[k + 1] += table[k];
    std::copy_n(table, kZvdHashSize, at);
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(pos + at[h[i + kAhead]] * k, 1);
        uint8_t* p = pos + size_t(at[h[i]]++) * k;
        p[0] = uint8_t(i);
        p[1] = uint8_t(i >> 8);
        p[2] = uint8_t(i >> 16);
    }
}

} // namespace

bool CZvdIndex::Build(const uint8_t* pOld, size_t nOld) {
    const size_t nIndexed = nOld > kZvdWindow ? nOld - kZvdWindow : 0;
    m_nSegments = (nIndexed + m_nSegment - 1) / m_nSegment;
    m_start = ZvdAllocate<uint32_t>(std::max<size_t>(m_nSegments, 1) * kTable);
    m_pos = ZvdAllocate<uint8_t>(std::max<size_t>(nIndexed, 1) * kEntry);
    if (!m_start || !m_pos)
        return false;
    // Segments are sorted apart from each other, so a few threads share them out.
    // Each thread has a segment's hashes of its own, so a small OLD stays on one.
    const size_t nThreads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1,
                                               std::min<size_t>(kThreads, m_nSegments / 8));
    std::atomic<size_t> nextSegment{0};
    std::atomic<bool> bOk{true};
    auto work = [&] {
        ZvdBlock<uint32_t> hashes =
            ZvdAllocate<uint32_t>(std::clamp<size_t>(nIndexed, 1, m_nSegment));
        ZvdBlock<uint32_t> at = ZvdAllocate<uint32_t>(kZvdHashSize);
        if (!hashes || !at) {
            bOk = false;
            return;
        }
        for (size_t s; (s = nextSegment++) < m_nSegments;) {
            const size_t nFirst = s * m_nSegment, n = std::min(m_nSegment, nIndexed - nFirst);
            HashWindows(pOld + nFirst, n, hashes.get());
            SortSegment(hashes.get(), n, nFirst, m_start.get() + s * kTable, at.get(), m_pos.get());
        }
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < nThreads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    return bOk;
}

size_t CZvdIndex::Gather(uint32_t h, size_t nMax, std::vector<int32_t>& buf) const {
    CWalk walk(*this, h);
    size_t n = 0;
    for (int32_t q; n < nMax && walk.Next(q); ++n) {
        if (buf.size() <= n)
            buf.resize(std::max<size_t>(n + 1, 2 * buf.size()));
        buf[n] = q;
    }
    return n;
}
