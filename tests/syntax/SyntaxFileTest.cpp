#include "SynTestUtil.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

uint32_t U32At(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = (v >> (8 * i)) & 0xFF;
}
std::string StrAt(const std::vector<unsigned char>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(&b[at]));
}

// One block with one not-end, one end and two keywords; one group with one keyword.
CSyntax MakeSmall() {
    CSyntax s;
    s.m_szExtensions = MakeSynString(".txt.");
    s.m_szOperators = MakeSynString("+-");
    s.m_default = {0x112233, 0};
    s.m_number = {0x445566, 1};
    s.m_operator = {0x778899, 2};
    s.m_bCaseSensitive = false;
    s.m_bAutoCase = true;
    s.m_bAutoIndent = true;
    CSynBlock b;
    b.szName = MakeSynString("Str");
    b.szStart = MakeSynString("\"");
    b.SetStrings({"\\\""}, {"\""}, {"alpha", "beta"});
    b.style = {1, 0};
    b.number = {2, 1};
    b.keyword = {3, 4};
    s.m_blocks.push_back(b);
    CSynKeywordGroup g;
    g.szName = MakeSynString("Kw");
    g.style = {5, 1};
    g.SetKeywords({"if"});
    s.m_groups.push_back(g);
    return s;
}

} // namespace

TEST(SyntaxFile, LayoutMatchesTheFormatTable) {
    const auto b = MakeSmall().SaveBytes();
    // header 98, block 104 + 68 + 3 * 32 ... the block has 1 + 1 + 2 strings
    const size_t block = 104 + 68 + 128;
    const size_t group = 48 + 44 + 32;
    ASSERT_EQ(b.size(), 98 + block + 4 + group + 1);
    EXPECT_EQ(std::memcmp(b.data(), "syn2", 4), 0);
    EXPECT_EQ(StrAt(b, 4), ".txt.");
    EXPECT_EQ(StrAt(b, 36), "+-");
    EXPECT_EQ(U32At(b, 68), 0x112233u);
    EXPECT_EQ(U32At(b, 76), 0x445566u);
    EXPECT_EQ(U32At(b, 80), 1u);
    EXPECT_EQ(U32At(b, 84), 0x778899u);
    EXPECT_EQ(b[92], 0);
    EXPECT_EQ(b[93], 1);
    EXPECT_EQ(U32At(b, 94), 1u);
    const size_t r = 98;
    EXPECT_EQ(StrAt(b, r), "Str");
    EXPECT_EQ(StrAt(b, r + 32), "\"");
    EXPECT_EQ(U32At(b, r + 64), 0u); // pointer slot
    EXPECT_EQ(U32At(b, r + 68), 1u); // nEnd
    EXPECT_EQ(U32At(b, r + 72), 1u); // nNotEnd
    EXPECT_EQ(U32At(b, r + 76), 2u); // nKeywords
    EXPECT_EQ(U32At(b, r + 96), 3u); // keyword colour
    EXPECT_EQ(U32At(b, r + 100), 4u);
    const size_t c = r + 104; // second copy
    EXPECT_EQ(StrAt(b, c), "Str");
    EXPECT_EQ(U32At(b, c + 32), 1u);
    EXPECT_EQ(U32At(b, c + 56), 1u); // nNotEnd again
    EXPECT_EQ(U32At(b, c + 60), 1u); // nEnd again
    EXPECT_EQ(U32At(b, c + 64), 2u);
    EXPECT_EQ(StrAt(b, c + 68), "\\\"");
    EXPECT_EQ(StrAt(b, c + 100), "\"");
    EXPECT_EQ(StrAt(b, c + 132), "alpha");
    EXPECT_EQ(StrAt(b, c + 164), "beta");
    const size_t g = r + block;
    EXPECT_EQ(U32At(b, g), 1u); // G
    EXPECT_EQ(U32At(b, g + 4), 5u);
    EXPECT_EQ(StrAt(b, g + 12), "Kw");
    EXPECT_EQ(U32At(b, g + 44), 1u);
    EXPECT_EQ(StrAt(b, g + 52), "Kw");
    EXPECT_EQ(U32At(b, g + 84), 5u);
    EXPECT_EQ(U32At(b, g + 92), 1u);
    EXPECT_EQ(StrAt(b, g + 96), "if");
    EXPECT_EQ(b.back(), 1);
}

TEST(SyntaxFile, SecondCopyWinsAndStartComesFromTheRecord) {
    auto b = MakeSmall().SaveBytes();
    const size_t r = 98;
    // Spoil the first copy: its name, styles and counts must be ignored.
    std::memcpy(&b[r], "Wrong", 6);
    PutU32(b, r + 68, 7);
    PutU32(b, r + 72, 9);
    PutU32(b, r + 80, 0xABCDEF);
    // Change the second copy's name and style: those are taken.
    std::memcpy(&b[r + 104], "Other", 6);
    PutU32(b, r + 104 + 32, 0x123456);
    CSyntax s;
    ASSERT_TRUE(s.LoadBytes(b.data(), b.size()));
    ASSERT_EQ(s.m_blocks.size(), 1u);
    EXPECT_EQ(SynView(s.m_blocks[0].szName), "Other");
    EXPECT_EQ(s.m_blocks[0].style.color, 0x123456u);
    EXPECT_EQ(s.m_blocks[0].nNotEnd, 1u);
    EXPECT_EQ(s.m_blocks[0].nEnd, 1u);
    EXPECT_EQ(SynView(s.m_blocks[0].szStart), "\"");
    EXPECT_EQ(SynView(s.m_blocks[0].Keywords()[1]), "beta");
    EXPECT_TRUE(s.m_bAutoIndent);
    EXPECT_FALSE(s.m_bCaseSensitive);
}

// The word-start flag lives in the record's string-array field; what older writers left there
// (0, or a heap address) reads as no flag, and the rest of the block loads as before.
TEST(SyntaxFile, WordStartFlagSitsInTheSpareFieldOfTheRecord) {
    CSyntax flagged = MakeSmall();
    flagged.m_blocks[0].nFlags = kSynStartsWord;
    const auto bytes = flagged.SaveBytes();
    const size_t r = 98;
    EXPECT_EQ(U32At(bytes, r + 64), kSynStartsWord);
    const struct {
        uint32_t field;
        uint32_t flags;
    } cases[] = {{0, 0}, {1, kSynStartsWord}, {0x00A31F48, 0}, {0x00A31F49, 0}, {0x80, 0}};
    for (const auto& c : cases) {
        auto b = bytes;
        PutU32(b, r + 64, c.field);
        CSyntax s;
        ASSERT_TRUE(s.LoadBytes(b.data(), b.size())) << c.field;
        EXPECT_EQ(s.m_blocks[0].nFlags, c.flags) << c.field;
        EXPECT_EQ(SynView(s.m_blocks[0].Keywords()[1]), "beta") << c.field;
        ASSERT_EQ(s.m_groups.size(), 1u) << c.field;
    }
}

TEST(SyntaxFile, LoadThenSaveIsByteForByte) {
    CSyntax orig = MakeCLike();
    // Bytes after the NUL of a field are kept as they are.
    orig.m_szOperators[20] = 'x';
    orig.m_blocks[0].szName[30] = 'y';
    const auto bytes = orig.SaveBytes();
    CSyntax s;
    ASSERT_TRUE(s.LoadBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(s.SaveBytes(), bytes);
}

TEST(SyntaxFile, NeverReadsBeyondTheFile) {
    const auto good = MakeCLike().SaveBytes();
    // Every truncation is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        CSyntax s;
        EXPECT_FALSE(s.LoadBytes(good.data(), n)) << n;
    }
    // Counts larger than the file holds are refused before anything is allocated.
    struct Case {
        size_t at;
        uint32_t value;
    } cases[] = {{94, 0xFFFFFFFF}, {98 + 104 + 56, 0x7FFFFFFF}, {98 + 104 + 64, 0x10000000}};
    for (const auto& c : cases) {
        auto b = good;
        PutU32(b, c.at, c.value);
        CSyntax s;
        EXPECT_FALSE(s.LoadBytes(b.data(), b.size())) << c.at;
    }
    // Random bytes behind a valid magic never crash and never leave an unterminated string.
    std::mt19937 gen(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<unsigned char> b = good;
        const int flips = 1 + int(gen() % 8);
        for (int i = 0; i < flips; ++i)
            b[4 + gen() % (b.size() - 4)] = uint8_t(gen());
        b.resize(4 + gen() % (b.size() - 3));
        CSyntax s;
        if (s.LoadBytes(b.data(), b.size())) {
            for (const auto& blk : s.m_blocks)
                for (const auto& str : blk.strings)
                    ASSERT_EQ(str[31], 0);
        }
    }
}

TEST(SyntaxFile, LoadAndSaveByNameInAFolder) {
    const CTempDir tmp;
    const fs::path dir = tmp.Path();
    CSyntax s = MakeSmall();
    s.m_szName = MakeSynString("Small");
    ASSERT_TRUE(s.Save(dir.string()));
    EXPECT_TRUE(fs::exists(dir / "Small.syn"));
    CSyntax back;
    ASSERT_TRUE(back.Load(dir.string(), "Small"));
    EXPECT_EQ(SynView(back.m_szName), "Small");
    EXPECT_EQ(back.SaveBytes(), s.SaveBytes());
    EXPECT_FALSE(back.Load(dir.string(), "Missing"));
    std::ofstream(dir / "Bad.syn") << "syn1 and the rest";
    EXPECT_FALSE(back.Load(dir.string(), "Bad"));
    // A folder that does not exist: nothing written, nothing thrown.
    EXPECT_FALSE(s.Save((dir / "none" / "deeper").string()));
}
