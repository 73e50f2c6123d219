/*
 * Pins down how FormatValue turns the bytes at an offset into text and how ParseValue turns typed
 * text back into bytes, for each scalar type. Tables of cases are walked by loops that name the
 * failing row. The two directions are first checked apart, against fixed texts and bytes, and then
 * joined in a round trip. Both functions take a slot size beside the type: the slot decides
 * whether a value fits, and ParseValue fills the rest of it with zeros.
 */
#include "structview/StructValue.h"
#include "structview/StructDefs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The order matters, because these numbers are passed as the type codes of FormatValue, ParseValue
// and StructTypeSize. tStruct is 0 and tF8 is 11, so the 12 in the table of refused texts is the
// first code past the list.
enum { tStruct, tChar, tU1, tU2, tU4, tU8, tS1, tS2, tS4, tS8, tF4, tF8 };

// The slot comes from StructTypeSlot, so nAlign alone can widen it: a tU1 with nAlign 8 needs 8
// bytes of data. Tests that need their own slot or data size call FormatValue directly.
std::string Format(int nType, const Bytes& data, int64_t nPos, int nAlign = 1) {
    return FormatValue(nType, data.data(), int64_t(data.size()), nPos,
                       StructTypeSlot(nType, nAlign));
}

} // namespace

TEST(StructValueTest, FormatsEachTypeLittleEndian) {
    // The values overlap, so one buffer serves all the types. At offset 0 a tU4 reads 41 FF 7F 80,
    // lowest byte first: 0x807FFF41, which is 2155872065 unsigned and, less 2^32, -2139095231
    // signed.
    const Bytes data = {0x41, 0xFF, 0x7F, 0x80, 0x00, 0x00, 0x80, 0x3F,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    struct CCase {
        int m_nType;
        int64_t m_nPos;
        const char* m_pszText;
    };
    const CCase cases[] = {
        {tChar, 0, "A"},
        {tChar, 3, "?"}, // 0x80: negative as a signed byte
        {tChar, 2, "?"}, // 127
        {tChar, 4, "?"}, // a control byte
        {tU1, 1, "255"},
        {tS1, 1, "-1"},
        {tS1, 3, "-128"},
        {tU2, 1, "32767"},
        {tS2, 2, "-32641"},
        {tU4, 0, "2155872065"},
        {tS4, 0, "-2139095231"},
        {tU8, 8, "4607182418800017408"},
        {tS8, 0, "4575657223564296001"},
        {tF4, 4, "1.000000"},
        {tF8, 8, "1.000000000000000E+00"},
        {tStruct, 0, ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_nType) + " at " + std::to_string(c.m_nPos));
        EXPECT_EQ(Format(c.m_nType, data, c.m_nPos), c.m_pszText);
    }
    // The first eight bytes read as 0xC004000000000000: sign bit set, 1.25 times 2, so -2.5.
    const Bytes neg = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, 0x00, 0x00, 0xC0, 0x7F};
    EXPECT_EQ(Format(tF8, neg, 0), "-2.500000000000000E+00");
    EXPECT_EQ(Format(tF4, Bytes{0x00, 0x00, 0x20, 0xC1}, 0), "-10.000000");
    EXPECT_EQ(Format(tF4, Bytes{0x00, 0x00, 0x80, 0x7F}, 0), "inf");
    EXPECT_EQ(Format(tU2, Bytes{0xFF, 0xFF}, 0), "65535");
    EXPECT_EQ(Format(tS8, Bytes(8, 0xFF), 0), "-1");
    EXPECT_EQ(Format(tU8, Bytes(8, 0xFF), 0), "18446744073709551615");
}

TEST(StructValueTest, QuestionMarkForValuesPastTheData) {
    const Bytes data = {1, 2, 3, 4, 5};
    // At the last byte: the 1-byte types show, every wider one does not fit.
    EXPECT_EQ(Format(tChar, data, 4), "?"); // byte 5 is a control byte
    EXPECT_EQ(Format(tU1, data, 4), "5");
    EXPECT_EQ(Format(tS1, data, 4), "5");
    for (int t : {tU2, tU4, tU8, tS2, tS4, tS8, tF4, tF8})
        EXPECT_EQ(Format(t, data, 4), "?") << t;
    // The last offset where a tU4 fits: 1 + 4 is exactly the data size. Bytes 02 03 04 05 give
    // 0x05040302, which is 84148994.
    EXPECT_EQ(Format(tU4, data, 1), "84148994");
    EXPECT_EQ(Format(tU1, data, 5), "?");
    // The slot decides, not the type: a u1 in an 8-byte slot needs 8 bytes.
    EXPECT_EQ(Format(tU1, data, 0, 8), "?");
    // The slot of 4 fits into the 5 bytes, but the value is still read from one byte: 1, not
    // 0x04030201.
    EXPECT_EQ(Format(tU1, data, 0, 4), "1");
    // Offsets far past the data, even near the end of the 64-bit range, give "?".
    EXPECT_EQ(Format(tU4, data, int64_t(1) << 40), "?");
    // Offset plus slot would pass the largest int64_t here, so a fit check must not add the two.
    EXPECT_EQ(FormatValue(tU8, data.data(), 5, std::numeric_limits<int64_t>::max() - 2, 8), "?");
    EXPECT_EQ(Format(tU1, data, -1), "?");
    // With no data the answer has to come from the size, before the pointer is read.
    EXPECT_EQ(FormatValue(tU1, nullptr, 0, 0, 1), "?");
}

TEST(StructValueTest, ParsesByTheTypesConversion) {
    struct CCase {
        int m_nType;
        const char* m_pszText;
        Bytes m_bytes;
    };
    // Integers keep their low bytes: 300 is 0x12C, so a tU1 stores 2C, and -0X10 is -16, stored as
    // F0 FF in a tS2. The tS1 and tS2 rows accept 0x, and a leading 0 means octal, while tU4 and
    // tS8 stop after the 0 of "0x10".
    const CCase cases[] = {
        {tChar, "Hello", {'H'}},
        {tChar, "", {0}},
        {tU1, "300", {0x2C}},
        {tU1, "  +7 apples", {7}},
        {tU2, "258", {0x02, 0x01}},
        {tU2, "-1", {0xFF, 0xFF}},
        {tU4, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {tU4, "0x10", {0, 0, 0, 0}}, // "%u" reads the 0 and stops
        {tU8, "18446744073709551615", Bytes(8, 0xFF)},
        {tU8, "99999999999999999999", Bytes(8, 0xFF)}, // saturated
        {tS1, "0x80", {0x80}},
        {tS1, "-1", {0xFF}},
        {tS2, "0x7fff", {0xFF, 0x7F}},
        {tS2, "010", {0x08, 0x00}}, // octal
        {tS2, "-0X10", {0xF0, 0xFF}},
        {tS4, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {tS4, "-2147483648", {0x00, 0x00, 0x00, 0x80}},
        {tS8, "-2", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {tS8, "0x10", Bytes(8, 0)}, // int8 reads decimal only
        {tF4, "1", {0x00, 0x00, 0x80, 0x3F}},
        {tF4, " -2.5e1x", {0x00, 0x00, 0xC8, 0xC1}},
        {tF4, "1e39", {0x00, 0x00, 0x80, 0x7F}},
        {tF4, "1e-50", {0, 0, 0, 0}},
        {tF8, "1.5", {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {tF8, "inf", {0, 0, 0, 0, 0, 0, 0xF0, 0x7F}},
        {tF8, "0x1p1", {0, 0, 0, 0, 0, 0, 0x00, 0x40}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_nType) + " '" + c.m_pszText + "'");
        // The slot is the type's own size, so the expected bytes hold no padding.
        const std::optional<Bytes> bytes =
            ParseValue(c.m_nType, c.m_pszText, StructTypeSize(c.m_nType));
        // Has to be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.m_bytes);
    }
}

TEST(StructValueTest, TextWithoutAValueIsRefused) {
    struct CCase {
        int m_nType;
        const char* m_pszText;
    };
    // These are parsed with a slot of 8, wide enough for the largest type, so a refusal can only
    // come from the text or the type code. The last two rows have a good number and fail by their
    // code.
    const CCase cases[] = {
        {tU1, ""},      {tU1, "abc"}, {tU4, "-"},    {tU8, " x1"},    {tS1, "+"},
        {tS2, "--1"},   {tS4, ""},    {tS8, "zero"}, {tF4, "."},      {tF4, "e5"},
        {tF8, "--1.0"}, {tF8, ""},    {tF8, "x"},    {tStruct, "12"}, {12, "1"},
    };
    for (const CCase& c : cases)
        EXPECT_FALSE(ParseValue(c.m_nType, c.m_pszText, 8).has_value())
            << c.m_nType << " '" << c.m_pszText << "'";
    // A slot smaller than the type cannot hold the value.
    EXPECT_FALSE(ParseValue(tU4, "1", 2).has_value());
}

TEST(StructValueTest, SlotIsFilledWithZeros) {
    const std::optional<Bytes> bytes = ParseValue(tU2, "65535", 8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
}

// What FormatValue writes, ParseValue reads back to the same bytes.
TEST(StructValueTest, FormattedValuesReadBackToTheirBytes) {
    const std::vector<Bytes> samples = {
        Bytes(8, 0x00),
        Bytes(8, 0xFF),
        {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
        {0x80, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80},
        {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
        {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xF0, 0x3F},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40},
    };
    for (const Bytes& data : samples)
        for (int t : {tChar, tU1, tU2, tU4, tU8, tS1, tS2, tS4, tS8}) {
            const std::string text = Format(t, data, 0);
            if (text == "?" && t == tChar)
                continue; // a shown "?" is not the byte
            const int n = StructTypeSize(t);
            const std::optional<Bytes> back = ParseValue(t, text, n);
            ASSERT_TRUE(back) << t << " " << text;
            // Only the first n bytes take part. For 12 34 56 ... a tU2 shows 0x3412 as "13330",
            // which must read back as 12 34.
            EXPECT_EQ(*back, Bytes(data.begin(), data.begin() + n)) << t << " " << text;
        }
    // "%f" and "%.15lE" round: values with few binary digits survive.
    for (const char* text : {"1.500000", "-0.250000", "1024.000000"}) {
        // The floats go the other way round, from text to bytes and back to text.
        const std::optional<Bytes> bytes = ParseValue(tF4, text, 4);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(FormatValue(tF4, bytes->data(), 4, 0, 4), text);
    }
    for (const char* text :
         {"1.000000000000000E+00", "-3.125000000000000E-02", "1.000000000000000E+300"}) {
        const std::optional<Bytes> bytes = ParseValue(tF8, text, 8);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(FormatValue(tF8, bytes->data(), 8, 0, 8), text);
    }
}

// The program runs with the user's locale; numbers stay in the C form.
TEST(StructValueTest, LocaleDoesNotChangeTheDecimalPoint) {
    bool bComma = false;
    // setlocale returns null for a locale that is not installed, and the loop then tries the next
    // spelling.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            bComma = true;
            break;
        }
    if (!bComma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const Bytes data = {0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(Format(tF4, data, 0), "1.500000");
    const std::optional<Bytes> bytes = ParseValue(tF4, "1.5", 4);
    // Both results are already held. The locale goes back before the first ASSERT, since a failing
    // one leaves the test and would carry the comma into later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, data);
}
