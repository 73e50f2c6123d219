#pragma once

#include <cstddef>
#include <cstdint>

// Folding of long inputs for reflected CRCs with the carry-less multiply of the processor:
// 64 bytes at a time are reduced to a 16-byte remainder that has the same CRC, and the bytes
// left over go to the tables.
class CCrcFold {
public:
    // nPoly as written (top bit implicit), nWidth 8 to 32.
    CCrcFold(int nWidth, uint32_t nPoly);

    // Whether this processor can fold at all.
    static bool Available();

    // Folds whole 16-byte blocks of p .. p + n - 1 (at least kMinLength) into the register r.
    // Returns the 16-byte remainder whose CRC from a zero register continues r; p and n
    // are advanced past what was consumed.
    struct SRemainder {
        uint8_t bytes[16];
    };
    SRemainder Fold(uint32_t r, const uint8_t*& p, size_t& n) const;

    static constexpr size_t kMinLength = 128;

private:
    // x^d mod P, as 64-bit reflected constants: coefficient of x^k at bit 63 - k.
    uint64_t m_k128Hi, m_k128Lo, m_k512Hi, m_k512Lo;
};
