#pragma once

#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// What the walk over a window's hash bucket needs without listing the bucket. Of a bucket's
// positions (largest first, at most nMax of them) only the first is compared for its own sake;
// any later one is kept only when it shares more than twelve bytes with NEW, so it shares the
// window's first thirteen bytes. The index therefore keeps, per bucket, the first position and
// the lowest one the walk may reach, and finds the positions whose thirteen bytes equal a
// given window's:
// - Every sixth position is listed under the eight bytes there. A position q has exactly one
//   such key among its thirteen bytes, at the next multiple of six, so looking up each of the
//   window's six keys finds every q, plus a few that only share the key.
// - A key shared by very many positions (runs of one byte, repeated records) would make that
//   look-up long. The windows whose key is one of those are listed by hash bucket as well,
//   as far as the walk may reach into it, and are found there instead.
class CZvdIndex {
public:
    static constexpr size_t kStride = 6;
    static constexpr size_t kKey = 8;
    // A key listed more often than this is looked up through the hash buckets.
    static constexpr uint32_t kLongKey = 512;

    // nMax: positions of a bucket the walk reads at most. nPart: OLD positions per part of the
    // build (0 for the default); tests use small ones.
    explicit CZvdIndex(size_t nMax = kZvdMaxCandidates, size_t nPart = 0)
        : m_nMax(nMax), m_nPart(nPart) {}

    // False when the memory cannot be had.
    bool Build(const uint8_t* pOld, size_t nOld);

    // The largest position of bucket h, or -1 when the bucket is empty.
    int32_t Top(uint32_t h) const { return m_top[h]; }
    // The lowest position among the first nMax of bucket h.
    int32_t Floor(uint32_t h) const { return m_floor[h]; }

    // Positions q below nBelow and from Floor(h) up, largest first, that include every q whose
    // thirteen bytes equal those at p (which hash into bucket h).
    class CMatches {
    public:
        CMatches(const CZvdIndex& index, uint32_t h, const uint8_t* p, int32_t nBelow);
        bool Next(int32_t& q);

    private:
        // A sorted run of positions read downwards; each gives the position less nShift. The
        // hard run skips the positions whose key is not long for this window.
        struct CRun {
            const uint32_t* pBegin;
            const uint32_t* p;
            uint32_t nShift;
            bool bHard;
            int64_t nHead; // the next position, below the floor when none is left
        };
        void Advance(CRun& run);

        // The runs that still have positions from the floor up.
        CRun m_runs[kStride + 1];
        size_t m_nRuns = 0;
        // By a position's remainder modulo the stride: whether its key is long here.
        bool m_bLongAt[kStride];
        const uint8_t* m_pOld;
        int64_t m_nFloor;
    };

private:
    uint32_t KeyOf(const uint8_t* p) const {
        uint64_t x;
        std::memcpy(&x, p, kKey);
        return uint32_t((x * 0x9E3779B97F4A7C15ull) >> (64 - m_nKeyBits));
    }
    bool IsLong(uint32_t k) const { return m_longKey[k / 64] >> (k % 64) & 1; }
    struct CBuild;

    size_t m_nMax;
    size_t m_nPart;
    const uint8_t* m_pOld = nullptr;
    unsigned m_nKeyBits = 1;
    ZvdBlock<int32_t> m_top;
    ZvdBlock<int32_t> m_floor;
    // Key k lists the positions m_keyPos[m_keyStart[k] .. m_keyStart[k + 1]), ascending.
    ZvdBlock<uint32_t> m_keyStart;
    ZvdBlock<uint32_t> m_keyPos;
    // One bit per key: set when the key lists more than kLongKey positions.
    ZvdBlock<uint64_t> m_longKey;
    // Bucket h lists its windows with a long key in m_hardPos[m_hardStart[h] .. [h + 1]).
    ZvdBlock<uint32_t> m_hardStart;
    ZvdBlock<uint32_t> m_hardPos;
};
