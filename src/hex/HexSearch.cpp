/*
 * Finds, counts, replaces and compares bytes in raw buffers. FindPattern does the matching for the
 * rest: counting resumes one byte after a hit, replacing a whole pattern after it. Only
 * ReplaceAllBytes edits a document, and it builds its result from the old bytes before the first
 * edit.
 */
#include "hex/HexSearch.h"

#include "hex/HexDocCore.h"

#include <algorithm>
#include <cstring>

int64_t FindPattern(const uint8_t* pData, int64_t nSize, const std::vector<uint8_t>& pat, int64_t s,
                    bool bDown) {
    const int64_t d = int64_t(pat.size());
    if (d == 0 || !pData || d > nSize)
        return -1;
    const int64_t nLast = nSize - d;
    if (bDown) {
        if (s < 0)
            s = 0;
        if (s > nLast)
            return -1;
        const void* p = memmem(pData + s, size_t(nSize - s), pat.data(), size_t(d));
        return p ? static_cast<const uint8_t*>(p) - pData : -1;
    }
    // Starting no later than nLast keeps memcmp inside the buffer. memrchr jumps to the nearest
    // earlier first byte, and a failed compare resumes one byte below it.
    for (int64_t f = std::min(s, nLast); f >= 0;) {
        const void* p = memrchr(pData, pat[0], size_t(f + 1));
        if (!p)
            return -1;
        f = static_cast<const uint8_t*>(p) - pData;
        if (std::memcmp(pData + f, pat.data(), size_t(d)) == 0)
            return f;
        --f;
    }
    return -1;
}

int64_t CountPattern(const uint8_t* pData, int64_t nSize, const std::vector<uint8_t>& pat) {
    return ForEachMatch(pData, nSize, pat, [](int64_t) {});
}

int64_t ReplaceAllBytes(CHexDocCore& doc, int32_t nFrom, int32_t nTo,
                        const std::vector<uint8_t>& pat, const std::vector<uint8_t>& rep) {
    const int64_t d = int64_t(pat.size());
    nFrom = std::clamp(nFrom, 0, doc.Size());
    nTo = std::clamp(nTo, nFrom, doc.Size());
    if (d == 0)
        return 0;
    if (!doc.m_bCanResize) {
        doc.DeleteBytes(nFrom, 1); // refused: tells the listener the size is fixed
        return 0;
    }
    const uint8_t* pData = doc.Data();
    std::vector<uint8_t> out;
    int64_t nFirst = -1, nEnd = 0, nCount = 0;
    // Passing nTo as the data size rejects a match that would reach past the range.
    for (int64_t f = FindPattern(pData, nTo, pat, nFrom, true); f >= 0;
         f = FindPattern(pData, nTo, pat, f + d, true)) {
        // Bytes before the first hit stay out of the edit. Replacing "a" by "xy" in "bacad" hits 1
        // and 3, so out becomes "xycxy" and replaces the 3 bytes from offset 1.
        if (nFirst < 0)
            nFirst = nEnd = f;
        out.insert(out.end(), pData + nEnd, pData + f);
        out.insert(out.end(), rep.begin(), rep.end());
        nEnd = f + d;
        ++nCount;
    }
    if (nCount == 0)
        return 0;
    // From here on only out is used; pData is not read again once the edits may have changed the
    // document's storage.
    doc.BeginUndoGroup();
    doc.DeleteBytes(int32_t(nFirst), int32_t(nEnd - nFirst));
    doc.InsertBytes(int32_t(nFirst), out.data(), int32_t(out.size()));
    doc.EndUndoGroup();
    return nCount;
}

CHexDiff NextDifference(const uint8_t* a, int64_t nA, int64_t p, const uint8_t* b, int64_t nB,
                        int64_t q) {
    constexpr int64_t kBlock = 4096;
    p = std::max<int64_t>(p, 0);
    q = std::max<int64_t>(q, 0);
    // Whole blocks by memcmp first, then the differing block byte by byte.
    while (p < nA && q < nB) {
        const int64_t n = std::min({kBlock, nA - p, nB - q});
        if (std::memcmp(a + p, b + q, size_t(n)) != 0) {
            // memcmp has shown a difference within these n bytes, so the loop ends without a bound
            // of its own.
            while (a[p] == b[q])
                ++p, ++q;
            return {p, q};
        }
        p += n;
        q += n;
    }
    // At least one side has ended, or had no bytes left at the start; comparing p with nA and q
    // with nB tells which.
    return {p, q};
}
