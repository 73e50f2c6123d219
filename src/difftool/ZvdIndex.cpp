#include "difftool/ZvdIndex.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Threads that build parts at once; more gain little once memory is the limit.
constexpr size_t kThreads = 4;
// A part per this many positions, up to one per thread.
constexpr size_t kOnePart = size_t(16) << 20;
// Windows hashed at once, so that the compiler computes several of them together.
constexpr size_t kBlock = 4096;
// Scattered stores wait for their cache lines in order; asking for the lines of the stores
// some way ahead lets those fetches overlap.
constexpr size_t kAhead = 32;
// Candidates whose OLD bytes are asked for ahead of their comparison.
constexpr size_t kPrefetch = 8;

// Whether the n bytes at p all hold one value.
bool IsRun(const uint8_t* p, size_t n) {
    const uint64_t x = 0x0101010101010101ull * p[0];
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t y;
        std::memcpy(&y, p + i, 8);
        if (y != x)
            return false;
    }
    for (; i < n; ++i)
        if (p[i] != p[0])
            return false;
    return true;
}

void HashWindows(const uint8_t* p, size_t n, uint32_t* pOut) {
    for (size_t i = 0; i < n; ++i)
        pOut[i] = ZvdHash(p + i);
}

// Runs f(part) for every part on a few threads.
template <class F> void ForParts(size_t nParts, const F& f) {
    const size_t nThreads =
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min(kThreads, nParts));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t c; (c = next++) < nParts;)
            f(c);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < nThreads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
}

// Turns per part counts into each part's first slot per bucket, in bucket-then-part order,
// and fills start with each bucket's first slot and the total at the end.
void PartStarts(std::vector<ZvdBlock<uint32_t>>& counts, size_t nBuckets, uint32_t* start) {
    uint32_t nAt = 0;
    for (size_t k = 0; k < nBuckets; ++k) {
        start[k] = nAt;
        for (ZvdBlock<uint32_t>& c : counts)
            nAt += std::exchange(c[k], nAt);
    }
    start[nBuckets] = nAt;
}

} // namespace

struct CZvdIndex::CBuild {
    CZvdIndex& index;
    const uint8_t* pOld;
    size_t nOld, nWindows, nPart, nParts, nKeys, nMax;

    CBuild(CZvdIndex& idx, const uint8_t* p, size_t n, size_t nPartSize, size_t nKeyCount)
        : index(idx), pOld(p), nOld(n), nWindows(n > kZvdWindow ? n - kZvdWindow : 0),
          nPart(nPartSize), nParts(std::max<size_t>((n + nPartSize - 1) / nPartSize, 1)),
          nKeys(nKeyCount), nMax(std::max<size_t>(idx.m_nMax, 1)) {}
    // Per part and bucket: its windows and the last of them; later, for a bucket of nMax or
    // more windows, those seen so far in the part.
    struct CBucket {
        uint32_t n;
        uint32_t nLast;
    };
    std::vector<ZvdBlock<CBucket>> buckets;
    std::vector<ZvdBlock<uint32_t>> keyCount, hardCount;
    // For a bucket of nMax windows or more: the part holding its floor, and its rank there.
    // Kept together, as every window of the floor pass reads both.
    static constexpr uint32_t kNoFloor = UINT32_MAX;
    struct CFloor {
        uint32_t nPart = kNoFloor;
        uint32_t nRank = 0;
    };
    std::vector<CFloor> floors;
    // One bit per bucket of nMax windows or more; small enough to stay in the cache.
    std::vector<uint64_t> bigBits;
    std::vector<uint8_t> hasFloor;
    // Per part: its windows with a long key from their bucket's floor up, ascending.

    template <class T> bool Allocate(std::vector<ZvdBlock<T>>& v, size_t n) {
        v.resize(nParts);
        for (ZvdBlock<T>& b : v) {
            b = ZvdAllocate<T>(n);
            if (!b)
                return false;
            std::fill_n(b.get(), n, T{});
        }
        return true;
    }
    size_t Begin(size_t c) const { return c * nPart; }
    size_t End(size_t c) const { return std::min(nOld, (c + 1) * nPart); }
    size_t FirstSample(size_t c) const { return (Begin(c) + kStride - 1) / kStride * kStride; }
    size_t SampleEnd(size_t c) const { return nOld < kKey ? 0 : std::min(End(c), nOld - kKey + 1); }

    // Calls f(q, n, h) for the windows of part c in ascending order: the n windows from q on
    // hash to h. Inside a run of one byte value n is the run's windows in the block, else 1.
    template <class F> void ForWindows(size_t c, const F& f) const {
        uint32_t h[kBlock];
        const size_t nEnd = std::min(End(c), nWindows);
        for (size_t q0 = Begin(c); q0 < nEnd; q0 += kBlock) {
            const size_t n = std::min(kBlock, nEnd - q0);
            if (IsRun(pOld + q0, n + kZvdWindow)) {
                f(q0, n, ZvdHash(pOld + q0));
                continue;
            }
            HashWindows(pOld + q0, n, h);
            for (size_t i = 0; i < n; ++i)
                f(q0 + i, 1, h[i]);
        }
    }

    void Count(size_t c) {
        CBucket* b = buckets[c].get();
        ForWindows(c, [b](size_t q, size_t n, uint32_t h) {
            b[h].n += uint32_t(n);
            b[h].nLast = uint32_t(q + n - 1);
        });
        uint32_t* kc = keyCount[c].get();
        for (size_t p = FirstSample(c); p < SampleEnd(c); p += kStride)
            ++kc[index.KeyOf(pOld + p)];
    }

    // Top of every bucket; floor part and rank of the long ones, whose part counts restart.
    // nLast then counts the part's windows listed by bucket.
    void Ranks() {
        for (uint32_t h = 0; h < kZvdHashSize; ++h) {
            uint32_t nTotal = 0;
            for (size_t c = 0; c < nParts; ++c) {
                if (buckets[c][h].n)
                    index.m_top[h] = int32_t(buckets[c][h].nLast);
                nTotal += buckets[c][h].n;
                buckets[c][h].nLast = 0;
            }
            if (nTotal < nMax)
                continue;
            // The floor is the nMax-th window from the top: rank nTotal - nMax from below.
            uint32_t nRank = uint32_t(nTotal - nMax);
            size_t c = 0;
            while (nRank >= buckets[c][h].n)
                nRank -= buckets[c++][h].n;
            floors[h] = {uint32_t(c), nRank};
            bigBits[h / 64] |= uint64_t(1) << (h % 64);
            hasFloor[c] = 1;
            for (size_t k = 0; k < nParts; ++k)
                buckets[k][h].n = 0;
        }
    }

    void LongKeys() {
        for (size_t k = 0; k < nKeys; ++k)
            if (index.m_keyStart[k + 1] - index.m_keyStart[k] > kLongKey)
                index.m_longKey[k / 64] |= uint64_t(1) << (k % 64);
    }

    void FillKeys(size_t c) {
        uint32_t* at = keyCount[c].get();
        uint32_t* pos = index.m_keyPos.get();
        uint32_t k[kBlock];
        for (size_t p0 = FirstSample(c); p0 < SampleEnd(c); p0 += kBlock * kStride) {
            const size_t n = std::min(kBlock, (SampleEnd(c) - p0 + kStride - 1) / kStride);
            for (size_t i = 0; i < n; ++i)
                k[i] = index.KeyOf(pOld + p0 + i * kStride);
            for (size_t i = 0; i < n; ++i) {
                if (i + kAhead < n)
                    __builtin_prefetch(pos + at[k[i + kAhead]], 1);
                pos[at[k[i]]++] = uint32_t(p0 + i * kStride);
            }
        }
    }

    // Calls f(q, n, h, bLong) in ascending order for the windows of part c whose key is long,
    // and for every window when bAll: the n windows from q on hash to h (n > 1 inside a run of
    // one byte value). A window's key is at the next multiple of the stride; spans of windows
    // without a long key are not hashed unless bAll.
    template <class F> void ForSpans(size_t c, bool bAll, const F& f) const {
        constexpr size_t kSpan = 32 * kStride;
        const size_t nEnd = std::min(End(c), nWindows);
        uint32_t h[kSpan];
        bool bLong[kSpan / kStride + 1];
        for (size_t q0 = Begin(c); q0 < nEnd; q0 += kSpan) {
            const size_t n = std::min(kSpan, nEnd - q0);
            // Sample i covers the windows up to it from the one after sample i - 1.
            const size_t p0 = (q0 + kStride - 1) / kStride * kStride;
            bool bAny = false;
            for (size_t i = 0, p = p0; p < q0 + n - 1 + kStride; ++i, p += kStride)
                bAny |= bLong[i] = index.IsLong(index.KeyOf(pOld + p));
            if (!bAny && !bAll)
                continue;
            // A run covers the windows' thirteen bytes, so their keys are the same as well.
            if (IsRun(pOld + q0, n + kZvdWindow)) {
                f(q0, n, ZvdHash(pOld + q0), bLong[0]);
                continue;
            }
            HashWindows(pOld + q0, n, h);
            for (size_t i = 0; i < n; ++i) {
                const size_t q = q0 + i;
                const bool b = bLong[(q + kStride - 1 - p0) / kStride];
                if (b || bAll)
                    f(q, 1, h[i], b);
            }
        }
    }

    // Sets the floors that lie in part c, where a bucket's windows are counted up to its
    // floor, and counts the part's windows with a long key that the walk may reach:
    // those from their bucket's floor up.
    void FloorsAndHardCounts(size_t c) {
        CBucket* b = buckets[c].get();
        ForSpans(c, hasFloor[c], [&](size_t q, size_t n, uint32_t h, bool bLong) {
            const bool bBig = bigBits[h / 64] >> (h % 64) & 1;
            if (!bLong && !bBig)
                return;
            // Of the n windows, those from the i-th on are at or above the floor.
            size_t i = 0;
            if (bBig) {
                const CFloor f = floors[h];
                if (f.nPart == c) {
                    const uint32_t nRank = b[h].n;
                    b[h].n += uint32_t(n);
                    if (nRank <= f.nRank && f.nRank - nRank < n)
                        index.m_floor[h] = int32_t(q + (f.nRank - nRank));
                    i = std::min<size_t>(n, f.nRank - std::min(nRank, f.nRank));
                } else if (f.nPart > c) {
                    i = n;
                }
            }
            if (!bLong)
                return;
            b[h].nLast += uint32_t(n - i);
        });
        for (uint32_t h = 0; h < kZvdHashSize; ++h)
            hardCount[c][h] = b[h].nLast;
    }

    void FillHard(size_t c) {
        uint32_t* at = hardCount[c].get();
        uint32_t* pos = index.m_hardPos.get();
        ForSpans(c, false, [&](size_t q, size_t n, uint32_t h, bool) {
            for (size_t x = std::max<int64_t>(int64_t(q), index.m_floor[h]); x < q + n; ++x)
                pos[at[h]++] = uint32_t(x);
        });
    }
};

bool CZvdIndex::Build(const uint8_t* pOld, size_t nOld) {
    m_pOld = pOld;
    const size_t nSamples = nOld >= kKey ? (nOld - kKey) / kStride + 1 : 0;
    m_nKeyBits = 6;
    while ((size_t(1) << m_nKeyBits) < nSamples / 16)
        ++m_nKeyBits;
    const size_t nKeys = size_t(1) << m_nKeyBits;
    size_t nPart = m_nPart;
    if (nPart == 0) {
        const size_t nParts = std::min(kThreads, nOld / kOnePart + 1);
        nPart = std::max<size_t>((nOld + nParts - 1) / nParts, 1);
    }
    CBuild b(*this, pOld, nOld, nPart, nKeys);
    m_top = ZvdAllocate<int32_t>(kZvdHashSize);
    m_floor = ZvdAllocate<int32_t>(kZvdHashSize);
    m_keyStart = ZvdAllocate<uint32_t>(nKeys + 1);
    m_longKey = ZvdAllocate<uint64_t>(nKeys / 64);
    m_keyPos = ZvdAllocate<uint32_t>(std::max<size_t>(nSamples, 1));
    m_hardStart = ZvdAllocate<uint32_t>(kZvdHashSize + 1);
    try {
        b.floors.resize(kZvdHashSize);
        b.hasFloor.resize(b.nParts);
        b.bigBits.resize(kZvdHashSize / 64);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_top || !m_floor || !m_keyStart || !m_longKey || !m_keyPos || !m_hardStart ||
        !b.Allocate(b.buckets, kZvdHashSize) || !b.Allocate(b.keyCount, nKeys) ||
        !b.Allocate(b.hardCount, kZvdHashSize))
        return false;
    std::fill_n(m_top.get(), kZvdHashSize, -1);
    std::fill_n(m_floor.get(), kZvdHashSize, 0);
    std::fill_n(m_longKey.get(), nKeys / 64, 0);

    ForParts(b.nParts, [&b](size_t c) { b.Count(c); });
    b.Ranks();
    PartStarts(b.keyCount, nKeys, m_keyStart.get());
    b.LongKeys();
    ForParts(b.nParts, [&b](size_t c) {
        b.FillKeys(c);
        b.FloorsAndHardCounts(c);
    });
    b.keyCount.clear();
    PartStarts(b.hardCount, kZvdHashSize, m_hardStart.get());
    m_hardPos = ZvdAllocate<uint32_t>(std::max<uint32_t>(m_hardStart[kZvdHashSize], 1));
    if (!m_hardPos)
        return false;
    if (m_hardStart[kZvdHashSize])
        ForParts(b.nParts, [&b](size_t c) { b.FillHard(c); });
    return true;
}

CZvdIndex::CMatches::CMatches(const CZvdIndex& index, uint32_t h, const uint8_t* p, int32_t nBelow)
    : m_pOld(index.m_pOld), m_nFloor(index.Floor(h)) {
    const uint32_t nFrom = uint32_t(std::max(nBelow, 0));
    bool bAnyLong = false;
    for (size_t d = 0; d < kStride; ++d) {
        const uint32_t k = index.KeyOf(p + d);
        const bool bLong = index.IsLong(k);
        // A window q has its key d bytes on when q % kStride is (kStride - d) % kStride.
        m_bLongAt[(kStride - d) % kStride] = bLong;
        bAnyLong |= bLong;
        if (bLong)
            continue;
        const uint32_t* pBegin = index.m_keyPos.get() + index.m_keyStart[k];
        const uint32_t* pEnd = index.m_keyPos.get() + index.m_keyStart[k + 1];
        m_runs[m_nRuns++] = {pBegin, std::lower_bound(pBegin, pEnd, nFrom + d), uint32_t(d), false,
                             0};
    }
    if (bAnyLong) {
        const uint32_t* pBegin = index.m_hardPos.get() + index.m_hardStart[h];
        const uint32_t* pEnd = index.m_hardPos.get() + index.m_hardStart[h + 1];
        m_runs[m_nRuns++] = {pBegin, std::lower_bound(pBegin, pEnd, nFrom), 0, true, 0};
    }
    for (size_t i = 0; i < m_nRuns;) {
        Advance(m_runs[i]);
        if (m_runs[i].nHead < m_nFloor)
            m_runs[i] = m_runs[--m_nRuns];
        else
            ++i;
    }
}

void CZvdIndex::CMatches::Advance(CRun& run) {
    if (run.bHard) {
        while (run.p > run.pBegin && !m_bLongAt[run.p[-1] % kStride])
            --run.p;
    }
    if (run.p == run.pBegin) {
        run.nHead = -1;
        return;
    }
    run.nHead = int64_t(*--run.p) - run.nShift;
    // The OLD bytes of this run's later candidates are fetched while these are compared.
    if (run.p - run.pBegin > ptrdiff_t(kPrefetch))
        __builtin_prefetch(m_pOld + run.p[-1 - ptrdiff_t(kPrefetch)] - run.nShift);
}

bool CZvdIndex::CMatches::Next(int32_t& q) {
    if (m_nRuns == 0)
        return false;
    size_t iBest = 0;
    for (size_t i = 1; i < m_nRuns; ++i)
        if (m_runs[i].nHead > m_runs[iBest].nHead)
            iBest = i;
    CRun& run = m_runs[iBest];
    q = int32_t(run.nHead);
    Advance(run);
    if (run.nHead < m_nFloor)
        run = m_runs[--m_nRuns];
    return true;
}
