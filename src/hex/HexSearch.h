// Byte searches of the hex view: the next occurrence of a pattern either way, every
// occurrence (they may overlap), the replacement of all of them in a range, and the walk to
// the next difference of two documents.
#pragma once

#include <cstdint>
#include <vector>

class CHexDocCore;

// The first f >= s (bDown) or f <= s (up) where pat occurs whole in data[0, size); -1 when
// none. An empty pattern matches nowhere.
int64_t FindPattern(const uint8_t* pData, int64_t nSize, const std::vector<uint8_t>& pat, int64_t s,
                    bool bDown);

// Calls fn(f) for each occurrence from the start, overlapping ones included; the count.
template <class Fn>
int64_t ForEachMatch(const uint8_t* pData, int64_t nSize, const std::vector<uint8_t>& pat, Fn fn) {
    int64_t n = 0;
    for (int64_t f = FindPattern(pData, nSize, pat, 0, true); f >= 0;
         f = FindPattern(pData, nSize, pat, f + 1, true)) {
        fn(f);
        ++n;
    }
    return n;
}

int64_t CountPattern(const uint8_t* pData, int64_t nSize, const std::vector<uint8_t>& pat);

// Replaces every occurrence of pat that lies inside [nFrom, nTo), left to right without
// overlap, by rep: one undo group of at most two records. Returns the count (0: no edit,
// also when the document's size is fixed, which the document reports as refused).
int64_t ReplaceAllBytes(CHexDocCore& doc, int32_t nFrom, int32_t nTo,
                        const std::vector<uint8_t>& pat, const std::vector<uint8_t>& rep);

// The walk of Compare Next: from p in a[0, nA) and q in b[0, nB), the first offsets where the
// bytes differ or one side has ended.
struct CHexDiff {
    int64_t p, q;
};
CHexDiff NextDifference(const uint8_t* a, int64_t nA, int64_t p, const uint8_t* b, int64_t nB,
                        int64_t q);
