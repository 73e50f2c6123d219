/*
 * Adds up the bytes and runs two CRCs over one buffer, leaving the struct's defaults when there is
 * no data.
 */
#include "hex/HexSums.h"

#include "common/CrcEngine.h"

#include <algorithm>

CHexSums ComputeSums(const uint8_t* pData, size_t nLen) {
    CHexSums s;
    if (!pData || nLen == 0)
        return s;
    // Blocks small enough that a 32-bit sum of their bytes cannot overflow vectorise well.
    uint64_t nSum = 0;
    for (size_t i = 0; i < nLen;) {
        // At most 1048576 bytes per block, so nPart reaches at most 1048576 * 255 = 267386880.
        const size_t n = std::min<size_t>(nLen - i, size_t(1) << 20);
        uint32_t nPart = 0;
        for (size_t k = 0; k < n; ++k)
            nPart += pData[i + k];
        nSum += nPart;
        i += n;
    }
    s.nSum8 = uint32_t(nSum & 0xFF);
    s.nSum16 = uint32_t(nSum & 0xFFFF);
    // Built on the first call, then reused.
    static const CCrcEngine crc16 = CCrcEngine::Crc16();
    static const CCrcEngine crc32 = CCrcEngine::Crc32();
    s.nCrc16 = crc16.Compute(pData, nLen) & 0xFFFF;
    s.nCrc32 = crc32.Compute(pData, nLen);
    return s;
}
