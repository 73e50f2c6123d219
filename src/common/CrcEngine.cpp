/*
 * Computes CRCs of 8 to 32 bits with tables built once in the constructor. Update carries a
 * running register from call to call, while Compute starts from the initial register and leaves
 * the running one alone. Both go through Feed, which picks the reflected or plain loop, and Finish
 * turns the internal register into the published value.
 */
#include "common/CrcEngine.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// Reverses the low nBits bits: 0b0011 over 4 bits becomes 0b1100.
uint32_t Reflect(uint32_t v, int nBits) {
    uint32_t r = 0;
    for (int i = 0; i < nBits; ++i) {
        r = (r << 1) | (v & 1);
        v >>= 1;
    }
    return r;
}

// Gives p[0] the low 8 bits on either byte order; memcpy allows an unaligned p.
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

// Runs in the initializer list, so a bad width throws before m_fold is built and before the
// constructor body shifts by it.
int CheckedWidth(int nWidth) {
    if (nWidth < 8 || nWidth > 32)
        throw std::invalid_argument("CRC width");
    return nWidth;
}

// Width 32 is apart because shifting a 32-bit value by 32 is undefined.
uint32_t WidthMask(int nWidth) {
    return nWidth == 32 ? 0xFFFFFFFFu : (1u << nWidth) - 1;
}

} // namespace

CCrcEngine::CCrcEngine(int nWidth, uint32_t nPoly, uint32_t nInit, uint32_t nFinalXor,
                       bool bReflected)
    : m_nWidth(nWidth), m_bReflected(bReflected), m_nFinalXor(nFinalXor),
      m_fold(CheckedWidth(nWidth), nPoly) {
    const uint32_t nMask = WidthMask(nWidth);
    nPoly &= nMask;
    nInit &= nMask;
    m_nFinalXor &= nMask;
    auto& t0 = m_tables[0];
    if (bReflected) {
        const uint32_t nRefPoly = Reflect(nPoly, nWidth);
        m_nInitReg = Reflect(nInit, nWidth);
        for (uint32_t i = 0; i < 256; ++i) {
            // t0[i] is the register after byte i is fed into a zero register.
            uint32_t r = i;
            for (int k = 0; k < 8; ++k)
                r = (r & 1) ? (r >> 1) ^ nRefPoly : r >> 1;
            t0[i] = r;
        }
        for (int s = 1; s < 8; ++s)
            for (int i = 0; i < 256; ++i) {
                // Table s holds the effect of byte i followed by s zero bytes, made by feeding one
                // more zero byte into the entry of table s - 1.
                uint32_t prev = m_tables[s - 1][i];
                m_tables[s][i] = (prev >> 8) ^ t0[prev & 0xFF];
            }
    } else {
        // Puts the register's top bit at bit 31 for every width: at width 16, 0x1021 becomes
        // 0x10210000.
        const int nShift = 32 - nWidth;
        const uint32_t nTopPoly = nPoly << nShift;
        m_nInitReg = nInit << nShift;
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ nTopPoly : r << 1;
            t0[i] = r;
        }
        for (int s = 1; s < 8; ++s)
            for (int i = 0; i < 256; ++i) {
                uint32_t prev = m_tables[s - 1][i];
                m_tables[s][i] = (prev << 8) ^ t0[prev >> 24];
            }
    }
    m_nReg = m_nInitReg;
}

CCrcEngine CCrcEngine::Crc16() {
    return CCrcEngine(16, 0x1021, 0xFFFF, 0, false);
}

CCrcEngine CCrcEngine::Crc32() {
    return CCrcEngine(32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true);
}

void CCrcEngine::Update(uint8_t nByte) {
    if (m_bReflected)
        m_nReg = (m_nReg >> 8) ^ m_tables[0][(m_nReg ^ nByte) & 0xFF];
    else
        m_nReg = (m_nReg << 8) ^ m_tables[0][(m_nReg >> 24) ^ nByte];
}

// Continues from the current register, so feeding a buffer in pieces gives the same value as
// feeding it whole.
void CCrcEngine::Update(const void* pData, size_t nLen) {
    m_nReg = Feed(m_nReg, static_cast<const uint8_t*>(pData), nLen);
}

uint32_t CCrcEngine::Feed(uint32_t nReg, const uint8_t* p, size_t n) const {
    return m_bReflected ? FeedReflected(nReg, p, n) : FeedPlain(nReg, p, n);
}

uint32_t CCrcEngine::FeedReflected(uint32_t r, const uint8_t* p, size_t n) const {
    // Fold reads 64 bytes before it checks n, so kMinLength must not drop below 64.
    if (n >= CCrcFold::kMinLength && CCrcFold::Available()) {
        // Fold advances p and n and takes r into its first block, so the remainder starts from
        // register 0; passing r again would count it twice. Of 100 bytes it takes 64 and then two
        // blocks of 16, leaving 4 for the tables below.
        const CCrcFold::SRemainder rem = m_fold.Fold(r, p, n);
        r = FeedReflectedTables(0, rem.bytes, sizeof rem.bytes);
    }
    return FeedReflectedTables(r, p, n);
}

uint32_t CCrcEngine::FeedReflectedTables(uint32_t r, const uint8_t* p, size_t n) const {
    const auto& t = m_tables;
    for (; n >= 8; n -= 8, p += 8) {
        // The register overlaps the first four bytes. Byte 0 has seven more after it in the group
        // and so uses t[7], down to p[7] with t[0].
        r ^= Load32(p);
        r = t[7][r & 0xFF] ^ t[6][(r >> 8) & 0xFF] ^ t[5][(r >> 16) & 0xFF] ^ t[4][r >> 24] ^
            t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        r = (r >> 8) ^ t[0][(r ^ *p) & 0xFF];
    return r;
}

uint32_t CCrcEngine::FeedPlain(uint32_t r, const uint8_t* p, size_t n) const {
    const auto& t = m_tables;
    for (; n >= 8; n -= 8, p += 8) {
        // Here the first byte belongs at the top of the register, so the word is assembled high
        // byte first.
        r ^= uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        r = t[7][r >> 24] ^ t[6][(r >> 16) & 0xFF] ^ t[5][(r >> 8) & 0xFF] ^ t[4][r & 0xFF] ^
            t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        r = (r << 8) ^ t[0][(r >> 24) ^ *p];
    return r;
}

// The plain register is left-aligned and moves down first, by 16 at width 16; the reflected one is
// already right-aligned.
uint32_t CCrcEngine::Finish(uint32_t nReg) const {
    uint32_t v = m_bReflected ? nReg : nReg >> (32 - m_nWidth);
    return v ^ m_nFinalXor;
}

uint32_t CCrcEngine::Value() const {
    return Finish(m_nReg);
}

uint32_t CCrcEngine::Compute(const void* pData, size_t nLen) const {
    return Finish(Feed(m_nInitReg, static_cast<const uint8_t*>(pData), nLen));
}

uint32_t Crc32Of(const void* pData, size_t nLen) {
    // The tables are built on the first call only; Compute is const, so later calls share the
    // engine without changing it.
    static const CCrcEngine s_crc = CCrcEngine::Crc32();
    return s_crc.Compute(pData, nLen);
}
