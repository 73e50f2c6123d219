/*
 * Finds the nearest member of a byte set forwards or backwards within a range. The member count
 * picks the method: memchr or a two-byte vector search for small sets, and the flag table for the
 * others. Offsets are relative to s throughout, and a miss is reported as the position just
 * outside the range.
 */
#include "common/ByteScan.h"

namespace ByteScan {

namespace {

#if defined(__SSE2__)
// Bit k of the result is set when p[k] equals either byte; the load needs no alignment.
inline int Mask16(const char* p, __m128i va, __m128i vb) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
}
#endif

int NextOfTwo(const char* s, int nFrom, int nEnd, char a, char b) {
    int i = nFrom;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; nEnd - i >= 32; i += 32) {
        // The second block fills bits 16-31, so the lowest set bit is the first match: a hit at
        // byte 5 of that block is bit 21, giving i + 21.
        const int m = Mask16(s + i, va, vb) | (Mask16(s + i + 16, va, vb) << 16);
        if (m != 0)
            return i + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    for (; i < nEnd; ++i)
        if (s[i] == a || s[i] == b)
            return i;
    return nEnd;
}

int PrevOfTwo(const char* s, int nFrom, int nLow, char a, char b) {
    int i = nFrom;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    // The 32 bytes ending at i must all lie at or above nLow. With i = 40 the block is 9..40, and
    // its highest set bit is the last match: bit 31 gives 40, bit 0 gives 9.
    for (; i - nLow >= 31; i -= 32) {
        const char* p = s + i - 31;
        const unsigned m = static_cast<unsigned>(Mask16(p, va, vb)) |
                           (static_cast<unsigned>(Mask16(p + 16, va, vb)) << 16);
        if (m != 0)
            return i - 31 + 31 - __builtin_clz(m);
    }
#endif
    for (; i >= nLow; --i)
        if (s[i] == a || s[i] == b)
            return i;
    return nLow - 1;
}

} // namespace

// One or two members take the vector loops; an empty set finds nothing.
int CByteSet::Next(const char* s, int nFrom, int nEnd) const {
    // Keeps the length passed to memchr from going negative.
    if (nFrom >= nEnd)
        return nEnd;
    if (m_nBytes == 1) {
        const void* p = std::memchr(s + nFrom, m_bytes[0], static_cast<size_t>(nEnd - nFrom));
        return p ? static_cast<int>(static_cast<const char*>(p) - s) : nEnd;
    }
    if (m_nBytes == 2)
        return NextOfTwo(s, nFrom, nEnd, m_bytes[0], m_bytes[1]);
    int i = nFrom;
    while (i < nEnd && !m_in[static_cast<unsigned char>(s[i])])
        ++i;
    return i;
}

int CByteSet::Prev(const char* s, int nFrom, int nLow) const {
    // With one member both arguments are m_bytes[0], so the pair search serves it too.
    if (m_nBytes == 1 || m_nBytes == 2)
        return PrevOfTwo(s, nFrom, nLow, m_bytes[0], m_bytes[m_nBytes - 1]);
    int i = nFrom;
    while (i >= nLow && !m_in[static_cast<unsigned char>(s[i])])
        --i;
    return i;
}

} // namespace ByteScan
