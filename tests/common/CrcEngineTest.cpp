/*
 * Tests the CRC engine over several widths, polynomials and bit orders. Each setting is checked
 * against its published value and against a slow bitwise model, which then serves as the reference
 * for random data. The random tests vary start, length and the point where the input is split
 * between Update calls, since the engine may choose a different path for each. The remaining cases
 * cover the presets, empty input and refused widths.
 */
#include "common/CrcEngine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Parameters of one CRC setting. nPoly is written with its highest power first even when
// bReflected is set; the model reverses the data bits instead of the polynomial.
struct CrcModel {
    const char* pszName;
    int nWidth;
    uint32_t nPoly, nInit, nXor;
    bool bReflected;
    uint32_t nCheck; // published value for "123456789"
};

// Published check values of several settings, so both register alignments and widths other
// than 16 and 32 are exercised, not only the two settings the programs use.
const CrcModel kModels[] = {
    {"CRC-16/CCITT-FALSE", 16, 0x1021, 0xFFFF, 0, false, 0x29B1},
    {"CRC-32", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, true, 0xCBF43926},
    {"CRC-32/BZIP2", 32, 0x04C11DB7, 0xFFFFFFFF, 0xFFFFFFFF, false, 0xFC891918},
    {"CRC-32C", 32, 0x1EDC6F41, 0xFFFFFFFF, 0xFFFFFFFF, true, 0xE3069283},
    {"CRC-16/XMODEM", 16, 0x1021, 0, 0, false, 0x31C3},
    {"CRC-16/ARC", 16, 0x8005, 0, 0, true, 0xBB3D},
    {"CRC-8/MAXIM-DOW", 8, 0x31, 0, 0, true, 0xA1},
    {"CRC-8/SMBUS", 8, 0x07, 0, 0, false, 0xF4},
    {"CRC-24/OPENPGP", 24, 0x864CFB, 0xB704CE, 0, false, 0x21CF02},
};

// Bit-at-a-time model of the same parameters, independent of the tables.
uint32_t BitwiseCrc(const CrcModel& m, const uint8_t* p, size_t n) {
    const uint32_t top = 1u << (m.nWidth - 1);
    // Width 32 is handled apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t mask = m.nWidth == 32 ? 0xFFFFFFFFu : (1u << m.nWidth) - 1;
    uint32_t reg = m.nInit;
    auto reflect = [](uint32_t v, int bits) {
        uint32_t r = 0;
        for (int i = 0; i < bits; ++i, v >>= 1)
            r = (r << 1) | (v & 1);
        return r;
    };
    for (size_t i = 0; i < n; ++i) {
        // Reversing each input byte (0x01 becomes 0x80) lets the same left-shifting loop serve
        // both bit orders; the register is turned round once at the end.
        uint32_t b = m.bReflected ? reflect(p[i], 8) : p[i];
        for (int k = 7; k >= 0; --k) {
            bool in = ((b >> k) & 1) != 0;
            bool out = (reg & top) != 0;
            // The top bit is read into out before this shift drops it. For CRC-8/SMBUS and the
            // single byte 0x01, seven zero bits leave the register at 0; the last bit differs from
            // out, so the polynomial is applied and the result is 0x07.
            reg = (reg << 1) & mask;
            if (in != out)
                reg ^= m.nPoly;
        }
    }
    // Undoes the reversal for the whole register, and has to come before the final XOR, which
    // applies to the value in its output bit order.
    if (m.bReflected)
        reg = reflect(reg, m.nWidth);
    return (reg ^ m.nXor) & mask;
}

CCrcEngine Make(const CrcModel& m) {
    return CCrcEngine(m.nWidth, m.nPoly, m.nInit, m.nXor, m.bReflected);
}

} // namespace

TEST(CrcEngine, PublishedCheckValues) {
    const std::string s = "123456789";
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.pszName);
        CCrcEngine crc = Make(m);
        // No Reset comes between this call and the Update loop, so the later check also requires
        // Compute to leave the running register at its initial value.
        EXPECT_EQ(crc.Compute(s.data(), s.size()), m.nCheck);
        // Fed one byte at a time.
        for (char c : s)
            crc.Update(static_cast<uint8_t>(c));
        EXPECT_EQ(crc.Value(), m.nCheck);
        EXPECT_EQ(BitwiseCrc(m, reinterpret_cast<const uint8_t*>(s.data()), s.size()), m.nCheck);
    }
}

TEST(CrcEngine, PresetsAreTheTwoSettings) {
    const std::string s = "123456789";
    EXPECT_EQ(CCrcEngine::Crc16().Compute(s.data(), s.size()), 0x29B1u);
    EXPECT_EQ(CCrcEngine::Crc32().Compute(s.data(), s.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32Of(s.data(), s.size()), 0xCBF43926u);
}

TEST(CrcEngine, EmptyInputGivesInitialValueThroughFinalXor) {
    // A null pointer is accepted with length 0. The 16-bit preset has no final XOR, so 0xFFFF
    // comes out unchanged; for the 32-bit one 0xFFFFFFFF ^ 0xFFFFFFFF gives 0.
    EXPECT_EQ(CCrcEngine::Crc16().Compute(nullptr, 0), 0xFFFFu);
    EXPECT_EQ(CCrcEngine::Crc32().Compute(nullptr, 0), 0u);
    CCrcEngine crc = CCrcEngine::Crc16();
    EXPECT_EQ(crc.Value(), 0xFFFFu);
}

// The eight-byte path must agree with the bit model for every length and alignment and for
// any split of the input into consecutive Update calls.
TEST(CrcEngine, SlicedPathMatchesBitModelOnRandomData) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(300);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.pszName);
        CCrcEngine crc = Make(m);
        // Nine consecutive starts cover each alignment to eight bytes. The engine is reused
        // throughout, so every Compute must begin afresh and not continue from the one before.
        for (size_t start = 0; start < 9; ++start)
            for (size_t len = 0; len + start <= 80; ++len)
                ASSERT_EQ(crc.Compute(data.data() + start, len),
                          BitwiseCrc(m, data.data() + start, len))
                    << "start " << start << " len " << len;
        const uint32_t whole = BitwiseCrc(m, data.data(), data.size());
        // The cuts fall just before, on and after an eight-byte step, in the middle, and one byte
        // from the end. Reset is needed in each round because Update continues from the current
        // register.
        for (size_t cut : {1u, 7u, 8u, 9u, 150u, 299u}) {
            crc.Reset();
            crc.Update(data.data(), cut);
            crc.Update(data.data() + cut, data.size() - cut);
            EXPECT_EQ(crc.Value(), whole) << "cut " << cut;
        }
    }
}

// Long inputs take the folding path where the processor has one: every alignment, lengths
// around its 16- and 64-byte steps, and a register carried in from an earlier Update.
TEST(CrcEngine, LongInputsMatchBitModel) {
    std::mt19937 rng(11);
    std::vector<uint8_t> data(2100);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.pszName);
        CCrcEngine crc = Make(m);
        // Sixteen starts cover each alignment to 16 bytes. The furthest read ends at 15 + 2084 =
        // 2099, within the 2100 bytes.
        for (size_t start = 0; start < 16; ++start)
            for (size_t len :
                 {127u, 128u, 129u, 143u, 144u, 191u, 192u, 193u, 255u, 256u, 320u, 1000u, 2084u})
                ASSERT_EQ(crc.Compute(data.data() + start, len),
                          BitwiseCrc(m, data.data() + start, len))
                    << "start " << start << " len " << len;
        const uint32_t whole = BitwiseCrc(m, data.data(), data.size());
        // The first and last cuts mirror each other: 131 bytes before the one, 2100 - 1969 = 131
        // after the other. The second Update thus starts from a non-initial register with both
        // long and short remainders.
        for (size_t cut : {131u, 700u, 1969u}) {
            crc.Reset();
            crc.Update(data.data(), cut);
            crc.Update(data.data() + cut, data.size() - cut);
            EXPECT_EQ(crc.Value(), whole) << "cut " << cut;
        }
    }
}

TEST(CrcEngine, RefusesUnsupportedWidth) {
    // The widths tested above run from 8 to 32; these two lie just outside, one for each bit
    // order, and the constructor itself must throw.
    EXPECT_THROW(CCrcEngine(7, 1, 0, 0, false), std::invalid_argument);
    EXPECT_THROW(CCrcEngine(33, 1, 0, 0, true), std::invalid_argument);
}
