#include "OwnedBuffer.h"
#include "hex/HexDocCore.h"
#include "hex/HexFill.h"
#include "hex/HexPattern.h"
#include "hex/HexSearch.h"
#include "hex/HexSums.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(ParsePatternTest, ItemsGiveTheirBytes) {
    struct Case {
        const char* pszText;
        Bytes expected;
    } cases[] = {
        {"u2(0x1234) AB", {0x34, 0x12, 0x41, 0x42}},
        {"u1(0x1FF)", {0xFF}},
        {"u1(300)", {0x2C}},
        {"u4(0)", {0, 0, 0, 0}},
        {"u8(0x0102030405060708)", {8, 7, 6, 5, 4, 3, 2, 1}},
        {"s1(-1) s2(0x10) s2(010)", {0xFF, 0x10, 0x00, 0x08, 0x00}},
        {"s8(-2)", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"char( )", {' '}},
        {"char(xz)y", {'x', 'y'}},     // everything to the ')' after a typed item goes
        {"u2(7 junk) Z", {7, 0, 'Z'}}, // ... including what follows the number
        {"U2(1)", B("U2(1)")},         // names are case-sensitive
        {"u2(zz)", B("u2(zz)")},       // no number: plain characters
        {"  a \t b  ", {'a', 'b'}},    // white space adds nothing
        {"", {}},
        {"u1(0x)", {0}}, // "0x" without digits reads as decimal 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePattern(c.pszText), c.expected) << c.pszText;
}

TEST(ParsePatternTest, ALongWordIsTakenWholeAndTheLimitStopsNewItems) {
    const std::string word(300, 'q');
    EXPECT_EQ(ParsePattern(word), B(word)); // never a silent prefix, never an overrun
    // 199 bytes collected: one more item starts (and is taken whole); at 200 none does.
    const std::string w199(199, 'a'), w200(200, 'a');
    EXPECT_EQ(ParsePattern(w199 + " u4(1) Z").size(), 203u);
    EXPECT_EQ(ParsePattern(w200 + " u4(1)").size(), 200u);
}

TEST(FindPatternTest, DownUpAndTheEnds) {
    const std::string data = "xxABxxxAB";
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    const int64_t n = int64_t(data.size());
    const Bytes ab = B("AB");
    EXPECT_EQ(FindPattern(p, n, ab, 0, true), 2);
    EXPECT_EQ(FindPattern(p, n, ab, 2, true), 2); // at the start offset itself
    EXPECT_EQ(FindPattern(p, n, ab, 3, true), 7); // at the very end
    EXPECT_EQ(FindPattern(p, n, ab, 8, true), -1);
    EXPECT_EQ(FindPattern(p, n, ab, 100, false), 7); // up from past the end: where it fits
    EXPECT_EQ(FindPattern(p, n, ab, 6, false), 2);
    EXPECT_EQ(FindPattern(p, n, ab, 1, false), -1);
    EXPECT_EQ(FindPattern(p, n, {}, 0, true), -1); // an empty pattern matches nowhere
    EXPECT_EQ(FindPattern(p, n, B(data + "!"), 0, true), -1);
}

TEST(FindPatternTest, CountAllCountsOverlappingMatches) {
    const Bytes data = B("AAAA");
    EXPECT_EQ(CountPattern(data.data(), 4, B("AA")), 3);
    EXPECT_EQ(CountPattern(data.data(), 4, {}), 0);
    // Checked against a plain scan on bytes with many near-matches.
    Bytes big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * 7919u) >> 3) % 3;
    const Bytes pat = {1, 2, 1};
    int64_t nPlain = 0;
    for (size_t i = 0; i + 3 <= big.size(); ++i)
        nPlain += std::memcmp(&big[i], pat.data(), 3) == 0;
    EXPECT_GT(nPlain, 10);
    EXPECT_EQ(CountPattern(big.data(), int64_t(big.size()), pat), nPlain);
}

TEST(NextDifferenceTest, StopsAtTheFirstDifferenceOrAnEnd) {
    Bytes a(10000, 7), b(10000, 7);
    b[9000] = 8;
    CHexDiff d = NextDifference(a.data(), 10000, 0, b.data(), 10000, 0);
    EXPECT_EQ(d.p, 9000);
    EXPECT_EQ(d.q, 9000);
    d = NextDifference(a.data(), 10000, 9001, b.data(), 10000, 9001);
    EXPECT_EQ(d.p, 10000); // equal to the end
    d = NextDifference(a.data(), 10000, 0, b.data(), 50, 0);
    EXPECT_EQ(d.p, 50);
    EXPECT_EQ(d.q, 50); // the shorter partner ended
    d = NextDifference(a.data(), 50, 0, b.data(), 10000, 0);
    EXPECT_EQ(d.p, 50); // this one ended; the caller sees the partner's bytes left
    EXPECT_EQ(d.q, 50);
}

TEST(ComputeSumsTest, SumsAndCheckValues) {
    const Bytes ff01 = {0xFF, 0x01};
    CHexSums s = ComputeSums(ff01.data(), 2);
    EXPECT_EQ(s.nSum8, 0x0u);
    EXPECT_EQ(s.nSum16, 0x100u);
    const std::string check = "123456789";
    s = ComputeSums(reinterpret_cast<const uint8_t*>(check.data()), check.size());
    EXPECT_EQ(s.nCrc16, 0x29B1u);
    EXPECT_EQ(s.nCrc32, 0xCBF43926u);
    EXPECT_EQ(s.nSum8, (49u + 50 + 51 + 52 + 53 + 54 + 55 + 56 + 57) & 0xFF);
    s = ComputeSums(nullptr, 0);
    EXPECT_EQ(s.nSum8 | s.nSum16 | s.nCrc32, 0u);
    EXPECT_EQ(s.nCrc16, 0xFFFFu);
    // The byte sum past 2^32 keeps its low bits.
    Bytes big(17000000, 0xFF);
    s = ComputeSums(big.data(), big.size());
    EXPECT_EQ(s.nSum16, uint32_t((uint64_t(17000000) * 255) & 0xFFFF));
}

TEST(BuildInsertRunTest, TypesCountsAndRefusals) {
    struct Case {
        int nType;
        const char* pszValue;
        int64_t nCount;
        std::optional<Bytes> expected;
    } cases[] = {
        {3, "258", 4, Bytes{2, 1, 2, 1, 2, 1, 2, 1}},
        {6, "0x80", 1, Bytes{0x80}},
        {2, "300", 1, Bytes{0x2C}},
        {10, "1", 1, Bytes{0x00, 0x00, 0x80, 0x3F}},
        {1, "xyz", 2, Bytes{'x', 'x'}},
        {1, "", 1, Bytes{0}},
        {4, "abc", 1, std::nullopt}, // no number in the text
        {4, "5", 0, Bytes{}},
        {4, "5", -3, Bytes{}},
        {4, "5", kMaxInsertRun / 4 + 1, std::nullopt}, // past 1 GB
        {0, "5", 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildInsertRun(c.nType, c.pszValue, c.nCount), c.expected)
            << c.nType << " " << c.pszValue << " x" << c.nCount;
}

class ReplaceAllTest : public ::testing::Test {
protected:
    void Load(const std::string& s) { doc.AssignData(MallocBytes(s), int32_t(s.size())); }
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(doc.Data()), size_t(doc.Size()));
    }
    CHexDocCore doc;
};

TEST_F(ReplaceAllTest, ReplacesInTheRangeAsOneUndoStep) {
    Load("AB-AB-ABAB-AB");
    EXPECT_EQ(ReplaceAllBytes(doc, 0, doc.Size(), B("AB"), B("xyz")), 5);
    EXPECT_EQ(Text(), "xyz-xyz-xyzxyz-xyz");
    doc.Undo();
    EXPECT_EQ(Text(), "AB-AB-ABAB-AB");
    EXPECT_FALSE(doc.CanUndo());
    // Only matches wholly inside the range; an empty replacement deletes them.
    EXPECT_EQ(ReplaceAllBytes(doc, 2, 10, B("AB"), {}), 3);
    EXPECT_EQ(Text(), "AB---AB");
    // Non-overlapping, left to right.
    Load("AAAA");
    EXPECT_EQ(ReplaceAllBytes(doc, 0, 4, B("AA"), B("b")), 2);
    EXPECT_EQ(Text(), "bb");
    EXPECT_EQ(ReplaceAllBytes(doc, 0, 2, B("zz"), B("b")), 0);
    EXPECT_EQ(ReplaceAllBytes(doc, 0, 2, {}, B("b")), 0);
    doc.m_bCanResize = false;
    EXPECT_EQ(ReplaceAllBytes(doc, 0, 2, B("b"), B("c")), 0);
    EXPECT_EQ(Text(), "bb");
}

TEST_F(ReplaceAllTest, AHugeInsertIsOneRecordAndOneUndo) {
    Load("ab");
    const auto run = BuildInsertRun(4, "7", 1000000);
    ASSERT_TRUE(run);
    ASSERT_TRUE(doc.InsertBytes(1, run->data(), int32_t(run->size())));
    EXPECT_EQ(doc.Size(), 4000002);
    EXPECT_EQ(doc.ByteAt(1), 7);
    EXPECT_EQ(doc.ByteAt(4000000 - 3), 7);
    EXPECT_EQ(doc.ByteAt(4000001), 'b');
    doc.Undo();
    EXPECT_EQ(Text(), "ab");
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
