/*
 * Checks the byte-scanning routines against plain loops and hand-worked cases. Random texts and
 * sets are run through both CByteSet and a simple model, which must agree on every position
 * returned, including the one that means nothing was found. The generators have fixed seeds, so a
 * failing round comes back on the next run.
 */
#include "common/ByteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Reference for CByteSet. Next searches the half-open range [nFrom, nEnd) and returns nEnd when
// nothing matches; Prev searches down from nFrom to nLow, both included, and returns nLow - 1.
struct Model {
    bool in[256] = {};
    int Next(const std::string& s, int nFrom, int nEnd) const {
        for (int i = nFrom; i < nEnd; ++i)
            if (in[static_cast<unsigned char>(s[size_t(i)])])
                return i;
        return nEnd;
    }
    int Prev(const std::string& s, int nFrom, int nLow) const {
        for (int i = nFrom; i >= nLow; --i)
            if (in[static_cast<unsigned char>(s[size_t(i)])])
                return i;
        return nLow - 1;
    }
};

// Sets of 0 to 10 bytes (the vector loops for 1, 2 and up to eight, the table beyond), over
// texts from a small alphabet with NULs inside, at every offset near the 16- and 32-byte
// steps and at random ones.
TEST(ByteScan, SetsFindWhatAPlainLoopFinds) {
    std::mt19937 rng(7);
    // The length is given because the NUL inside the literal would otherwise end the string after
    // seven characters.
    const std::string alphabet("abcxyz\n\0\x80\xff", 10);
    for (int round = 0; round < 300; ++round) {
        std::string text(1 + rng() % 200, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        const int nLen = int(text.size());
        ByteScan::CByteSet set;
        Model m;
        const int nMembers = round % 11;
        for (int k = 0; k < nMembers; ++k) {
            // About two draws in three come from the alphabet, so that hits are common; the rest
            // may be any byte. A byte can be drawn twice, so the set may hold fewer than nMembers.
            const auto c = static_cast<unsigned char>(rng() % 3 ? alphabet[rng() % 10] : rng());
            set.Add(c);
            m.in[c] = true;
        }
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(set.Has(static_cast<unsigned char>(c)), m.in[c]);
        for (int k = 0; k < 40; ++k) {
            // The start may lie beyond the end; Next must then return b without finding anything.
            const int a = int(rng() % (nLen + 1)), b = int(rng() % (nLen + 1));
            SCOPED_TRACE(testing::Message() << "round " << round << " from " << a << " to " << b);
            ASSERT_EQ(set.Next(text.data(), a, b), m.Next(text, a, b));
            // Prev reads the byte at its start, so a == nLen is not a valid start, while Next
            // accepts it as an empty range.
            if (a < nLen)
                ASSERT_EQ(set.Prev(text.data(), a, std::min(a, b)),
                          m.Prev(text, a, std::min(a, b)));
        }
        // Find stops at the first member or at the NUL that ends the text.
        const std::string z = text.substr(0, text.find('\0'));
        // The last start is the terminator itself, where Find must stay put. Without a hit the
        // model returns z.size(), which is the terminator's index too.
        for (size_t from = 0; from <= z.size(); ++from) {
            const char* got = set.Find(z.c_str() + from);
            const int want = m.Next(z + '\0', int(from), int(z.size()));
            ASSERT_EQ(got - z.c_str(), want) << "round " << round << " from " << from;
        }
    }
}

TEST(ByteScan, FlagsAddEveryFlaggedByte) {
    unsigned char flags[256] = {};
    flags['q'] = flags[0] = flags[0xFE] = 1;
    ByteScan::CByteSet set;
    set.AddFlags(flags);
    const std::string s("..q\0..\xfe", 7);
    EXPECT_EQ(set.Next(s.data(), 0, 7), 2);
    EXPECT_EQ(set.Next(s.data(), 3, 7), 3);
    EXPECT_EQ(set.Prev(s.data(), 6, 4), 6);
    // Bytes 5 and 4 are both dots, so the result is the lower bound minus one: 4 - 1 = 3.
    EXPECT_EQ(set.Prev(s.data(), 5, 4), 3);
}

TEST(ByteScan, ForEachVisitsEveryHitInOrder) {
    std::mt19937 rng(9);
    std::string s(1000, 'a');
    for (char& c : s)
        c = rng() % 7 ? 'a' : '\n';
    // The starts include both sides of a 64-byte boundary and the last byte alone.
    for (size_t from : {size_t(0), size_t(1), size_t(63), size_t(65), size_t(999)}) {
        std::vector<size_t> got, want;
        ByteScan::ForEach(s.data() + from, s.data() + s.size(), '\n',
                          [&](const char* q) { got.push_back(size_t(q - s.data())); });
        for (size_t i = from; i < s.size(); ++i)
            if (s[i] == '\n')
                want.push_back(i);
        EXPECT_EQ(got, want) << from;
    }
}

TEST(ByteScan, InSlotLooksOnlyBeforeTheFirstNul) {
    char slot[32] = {};
    std::memcpy(slot, "+-*/", 4);
    slot[20] = '%'; // after the NUL: not in the slot
    EXPECT_TRUE(ByteScan::InSlot(slot, '/'));
    EXPECT_FALSE(ByteScan::InSlot(slot, '%'));
    // The NUL ends the slot and is not a member of it, though the array is full of them.
    EXPECT_FALSE(ByteScan::InSlot(slot, 0));
    std::memset(slot, '=', 32); // full slot, no NUL
    EXPECT_TRUE(ByteScan::InSlot(slot, '='));
    EXPECT_FALSE(ByteScan::InSlot(slot, '+'));
}

} // namespace
