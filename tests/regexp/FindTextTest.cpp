// The plain search.
#include "regexp/FindText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs FindText over a table of short texts, then slides one hit through a 100-byte text. Each
// call passes a text, a needle, a start index and option bits, and expects the index of the hit or
// -1.
TEST(FindText, TableOfSearches) {
    struct {
        std::string text;
        const char* pszWhat;
        int nPos;
        // Bit 1 searches forward and its absence backward, bit 2 makes case count, and bit 4 wants
        // whole words: in "print in" the hit at 2 is passed over for the one at 6.
        int nOptions;
        int nAt;
    } cases[] = {
        {"print in", "in", 0, 1 | 4, 6}, {"print", "in", 0, 1 | 4, -1},
        {"print", "in", 0, 1, 2},        {"in print", "in", 7, 4, 0},
        {"_in in", "in", 0, 1 | 4, 4},   {"in9 in", "in", 0, 1 | 4, 4},
        {"(in)", "in", 0, 1 | 4, 1},     {"xABC", "abc", 0, 1, 1},
        {"xABC", "abc", 0, 1 | 2, -1},   {"x\xc9", "\xe9", 0, 1, -1},
        {"a---------a", "a", 10, 0, 10}, {"a---------a", "a", 9, 0, 0},
        {"a---------a", "a", 11, 0, -1}, // nothing is tried at the end of the text
        {"abc", "abc", -1, 1, -1},       {"abc", "abcd", 0, 1, -1},
        {"abcabc", "abc", 5, 0, 3},      {"key", "", 1, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindText(c.text, c.pszWhat, c.nPos, c.nOptions), c.nAt)
            << c.pszWhat << " in \"" << c.text << "\" from " << c.nPos << " opt " << c.nOptions;
}

// Hits across the vector loops' block edges, both cases, both directions.
TEST(FindText, LongTextsAtEveryOffset) {
    for (int nAt = 0; nAt < 80; ++nAt) {
        std::string text(100, '.');
        text.replace(nAt, 4, "KeYs");
        for (int nCase : {0, 2}) {
            const int nWant = nCase ? -1 : nAt;
            EXPECT_EQ(FindText(text, "keys", 0, 1 | nCase), nWant) << nAt;
            // Four letters no longer fit at 99, the last index, so the backward search has to step
            // down to nAt.
            EXPECT_EQ(FindText(text, "keys", 99, nCase), nWant) << nAt;
        }
        EXPECT_EQ(FindText(text, "KeYs", 99, 2), nAt);
        EXPECT_EQ(FindText(text.c_str(), "KeYs", nAt + 1, 1), -1);
    }
}

} // namespace
