// The two checksums and two CRCs of the "Generate Checksum & CRC" dialog.
#pragma once

#include <cstddef>
#include <cstdint>

struct CHexSums {
    uint32_t nSum8 = 0;
    uint32_t nSum16 = 0;
    uint32_t nCrc16 = 0xFFFF;
    uint32_t nCrc32 = 0;
};

// Checksum-8 and -16 are the byte sum modulo 256 and 65536; the CRCs are CRC-16/CCITT-FALSE
// and CRC-32. An empty range gives 0, 0, 0xFFFF and 0.
CHexSums ComputeSums(const uint8_t* pData, size_t nLen);
