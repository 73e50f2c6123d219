// Byte searches that look at 16 bytes at a time: the long passes over a whole text, the
// colouring's block scan and the inner loops of the plain and the pattern search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteScan {

#if defined(__SSE2__)
inline unsigned Mask(__m128i v, char c) {
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}
#endif

// Calls f(q) for every q in [p, end) with *q == c, in order.
template <class F> void ForEach(const char* p, const char* end, char c, F f) {
#if defined(__SSE2__)
    for (; end - p >= 64; p += 64) {
        const auto* v = reinterpret_cast<const __m128i*>(p);
        uint64_t m = uint64_t(Mask(_mm_loadu_si128(v), c)) |
                     uint64_t(Mask(_mm_loadu_si128(v + 1), c)) << 16 |
                     uint64_t(Mask(_mm_loadu_si128(v + 2), c)) << 32 |
                     uint64_t(Mask(_mm_loadu_si128(v + 3), c)) << 48;
        for (; m; m &= m - 1)
            f(p + __builtin_ctzll(m));
    }
#endif
    for (; p < end; ++p)
        if (*p == c)
            f(p);
}

// True when c (not NUL) is among the bytes of a 32-byte slot before its first NUL.
inline bool InSlot(const char* slot, unsigned char c) {
    if (c == 0)
        return false;
#if defined(__SSE2__)
    const auto* v = reinterpret_cast<const __m128i*>(slot);
    const __m128i a = _mm_loadu_si128(v), b = _mm_loadu_si128(v + 1);
    const __m128i cv = _mm_set1_epi8(char(c)), zero = _mm_setzero_si128();
    const uint32_t hit = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, cv))) |
                         uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, cv))) << 16;
    const uint32_t nul = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))) |
                         uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero))) << 16;
    return (hit & (nul ? (nul & (0u - nul)) - 1 : ~0u)) != 0;
#else
    return std::memchr(slot, c, strnlen(slot, 32)) != nullptr;
#endif
}

// A set of bytes searched for in a text, either up to its terminating NUL or within a
// range. Up to kFast bytes are compared 16 at a time, a larger set goes through the table
// byte by byte.
class CByteSet {
public:
    static constexpr int kFast = 8;

    CByteSet() { Clear(); }
    void Clear() {
        std::memset(m_in, 0, sizeof m_in);
        m_nBytes = 0;
    }
    void Add(unsigned char c) {
        if (m_in[c])
            return;
        m_in[c] = true;
        if (m_nBytes < kFast)
            m_bytes[m_nBytes] = char(c);
        ++m_nBytes;
    }
    // The bytes whose flag is set, of 256 flags indexed by byte.
    void AddFlags(const unsigned char* flags) {
        for (int c = 0; c < 256; ++c)
            if (flags[c])
                Add(static_cast<unsigned char>(c));
    }
    bool Has(unsigned char c) const { return m_in[c]; }

    // First byte of the set, or the terminating NUL, at or after p.
    const char* Find(const char* p) const {
#if defined(__SSE2__)
        if (m_nBytes <= kFast)
            return FindWide(p);
#endif
        while (*p && !m_in[static_cast<unsigned char>(*p)])
            ++p;
        return p;
    }

    // First offset in [nFrom, nEnd) holding a member, or nEnd.
    int Next(const char* s, int nFrom, int nEnd) const;
    // Last offset in [nLow, nFrom] holding a member, or nLow - 1.
    int Prev(const char* s, int nFrom, int nLow) const;

private:
#if defined(__SSE2__)
    // Aligned loads never cross into the next page, so reading the rest of the 16 bytes
    // that hold the terminating NUL is safe; the address checker cannot know that.
    __attribute__((no_sanitize_address)) const char* FindWide(const char* p) const {
        const uintptr_t skew = uintptr_t(p) & 15;
        const auto* a = reinterpret_cast<const __m128i*>(p - skew);
        unsigned m = Hits(_mm_load_si128(a)) & (0xFFFFu << skew);
        while (!m)
            m = Hits(_mm_load_si128(++a));
        return reinterpret_cast<const char*>(a) + __builtin_ctz(m);
    }
    unsigned Hits(__m128i v) const {
        __m128i any = _mm_cmpeq_epi8(v, _mm_setzero_si128());
        for (int i = 0; i < m_nBytes; ++i)
            any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(m_bytes[i])));
        return unsigned(_mm_movemask_epi8(any));
    }
#endif

    bool m_in[256];
    char m_bytes[kFast];
    int m_nBytes = 0;
};

} // namespace ByteScan
