#pragma once

#include "common/CrcFold.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Table-driven CRC of 8 to 32 bits. The register is kept either right-aligned (reflected
// settings, shifted towards bit 0) or left-aligned in 32 bits (plain settings), so one set
// of slicing-by-8 tables serves every width.
class CCrcEngine {
public:
    CCrcEngine(int nWidth, uint32_t nPoly, uint32_t nInit, uint32_t nFinalXor, bool bReflected);

    // CRC-16/CCITT-FALSE and CRC-32 (IEEE 802.3, as in zlib).
    static CCrcEngine Crc16();
    static CCrcEngine Crc32();

    void Reset() { m_nReg = m_nInitReg; }
    void Update(uint8_t nByte);
    void Update(const void* pData, size_t nLen);
    uint32_t Value() const;

    // CRC of one buffer on its own; leaves the running register alone.
    uint32_t Compute(const void* pData, size_t nLen) const;

    int Width() const { return m_nWidth; }

private:
    uint32_t Feed(uint32_t nReg, const uint8_t* p, size_t n) const;
    uint32_t FeedReflected(uint32_t r, const uint8_t* p, size_t n) const;
    uint32_t FeedReflectedTables(uint32_t r, const uint8_t* p, size_t n) const;
    uint32_t FeedPlain(uint32_t r, const uint8_t* p, size_t n) const;
    uint32_t Finish(uint32_t nReg) const;

    int m_nWidth;
    bool m_bReflected;
    uint32_t m_nInitReg; // initial register in internal alignment
    uint32_t m_nFinalXor;
    uint32_t m_nReg;
    std::array<std::array<uint32_t, 256>, 8> m_tables;
    CCrcFold m_fold; // long reflected inputs
};

// CRC-32 of a buffer in one call.
uint32_t Crc32Of(const void* pData, size_t nLen);
