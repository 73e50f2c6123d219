#include "common/CrcFold.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define CRC_FOLD_X86 1
#endif

namespace {

// x^d mod P, with P of degree nWidth, reflected into the top 32 bits of a 64-bit word.
uint64_t PowerMod(int nWidth, uint32_t nPoly, int d) {
    const uint64_t nTop = uint64_t(1) << nWidth;
    const uint64_t nFull = nTop | (nPoly & (nTop - 1));
    uint64_t v = 1;
    for (int i = 0; i < d; ++i) {
        v <<= 1;
        if (v & nTop)
            v ^= nFull;
    }
    uint64_t r = 0;
    for (int k = 0; k < nWidth; ++k)
        if ((v >> k) & 1)
            r |= uint64_t(1) << (63 - k);
    return r;
}

} // namespace

// A 16-byte block read little-endian holds the coefficients from its first bit down: its low
// half H stands for x^64 * H, its high half for L. Carrying it forward by D bits replaces it by
// H * (x^(D+64) mod P) + L * (x^D mod P), which fits in 96 bits and so adds onto the block D bits
// further on. The reflected carry-less product comes out one place higher, hence the constants
// for D + 63 and D - 1.
CCrcFold::CCrcFold(int nWidth, uint32_t nPoly)
    : m_k128Hi(PowerMod(nWidth, nPoly, 128 + 63)), m_k128Lo(PowerMod(nWidth, nPoly, 128 - 1)),
      m_k512Hi(PowerMod(nWidth, nPoly, 512 + 63)), m_k512Lo(PowerMod(nWidth, nPoly, 512 - 1)) {}

#if CRC_FOLD_X86

bool CCrcFold::Available() {
    static const bool s_bHave =
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return s_bHave;
}

namespace {

__attribute__((target("pclmul,sse4.1"))) inline __m128i Carry(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

} // namespace

__attribute__((target("pclmul,sse4.1"))) CCrcFold::SRemainder
CCrcFold::Fold(uint32_t r, const uint8_t*& p, size_t& n) const {
    const __m128i k512 = _mm_set_epi64x(int64_t(m_k512Lo), int64_t(m_k512Hi));
    const __m128i k128 = _mm_set_epi64x(int64_t(m_k128Lo), int64_t(m_k128Hi));
    // The register enters as the first bits of the input.
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(r)));
    __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        x0 = _mm_xor_si128(Carry(x0, k512), Load(p));
        x1 = _mm_xor_si128(Carry(x1, k512), Load(p + 16));
        x2 = _mm_xor_si128(Carry(x2, k512), Load(p + 32));
        x3 = _mm_xor_si128(Carry(x3, k512), Load(p + 48));
    }
    x1 = _mm_xor_si128(Carry(x0, k128), x1);
    x2 = _mm_xor_si128(Carry(x1, k128), x2);
    x3 = _mm_xor_si128(Carry(x2, k128), x3);
    for (; n >= 16; p += 16, n -= 16)
        x3 = _mm_xor_si128(Carry(x3, k128), Load(p));
    SRemainder rem;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rem.bytes), x3);
    return rem;
}

#else

bool CCrcFold::Available() {
    return false;
}

CCrcFold::SRemainder CCrcFold::Fold(uint32_t, const uint8_t*&, size_t&) const {
    return {};
}

#endif
