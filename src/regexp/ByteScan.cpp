/*
 * Finds the nearest byte of a set in a text, in either direction. Init keeps the members as a
 * 256-entry table and, for one or two of them, as plain bytes too. Next and Prev choose by member
 * count between memchr, a two-byte compare that takes 32 bytes a step under SSE2, and a table
 * lookup per byte. Before Init the set is empty and matches nothing.
 */
#include "regexp/ByteScan.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
// Bit i of the result stands for p[i]; 16 bytes from p must be readable, at any alignment.
inline int Mask16(const char* p, __m128i va, __m128i vb) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
}
#endif

int NextOfTwo(const char* s, int nFrom, int nEnd, char a, char b) {
    int i = nFrom;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; nEnd - i >= 32; i += 32) {
        const int m = Mask16(s + i, va, vb) | (Mask16(s + i + 16, va, vb) << 16);
        // __builtin_ctz is undefined for 0. A first hit at s[i + 20] is bit 4 of the second half,
        // so bit 20 of m.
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
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    // A block spans i - 31 to i. With i = 100, a last hit at 90 is bit 21, clz gives 10 and the
    // result is 90.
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

void CByteScan::Init(const unsigned char* flags) {
    std::memcpy(m_flags, flags, sizeof m_flags);
    m_nCount = 0;
    for (int c = 0; c < 256; ++c)
        if (m_flags[c]) {
            (m_nCount == 0 ? m_a : m_b) = static_cast<unsigned char>(c);
            ++m_nCount;
        }
    // PrevOfTwo compares with both bytes, so a lone member fills both.
    if (m_nCount == 1)
        m_b = m_a;
}

void CByteScan::Init(unsigned char a, unsigned char b) {
    std::memset(m_flags, 0, sizeof m_flags);
    m_flags[a] = m_flags[b] = 1;
    m_a = a;
    m_b = b;
    m_nCount = a == b ? 1 : 2;
}

int CByteScan::Next(const char* s, int nFrom, int nEnd) const {
    // Past this point the length is positive; a negative one would become a huge size_t for
    // memchr.
    if (nFrom >= nEnd)
        return nEnd;
    if (m_nCount == 1) {
        const void* p = std::memchr(s + nFrom, m_a, static_cast<size_t>(nEnd - nFrom));
        return p ? static_cast<int>(static_cast<const char*>(p) - s) : nEnd;
    }
    if (m_nCount == 2)
        return NextOfTwo(s, nFrom, nEnd, static_cast<char>(m_a), static_cast<char>(m_b));
    int i = nFrom;
    while (i < nEnd && !m_flags[static_cast<unsigned char>(s[i])])
        ++i;
    return i;
}

int CByteScan::Prev(const char* s, int nFrom, int nLow) const {
    if (m_nCount == 1 || m_nCount == 2)
        return PrevOfTwo(s, nFrom, nLow, static_cast<char>(m_a), static_cast<char>(m_b));
    int i = nFrom;
    while (i >= nLow && !m_flags[static_cast<unsigned char>(s[i])])
        --i;
    return i;
}
