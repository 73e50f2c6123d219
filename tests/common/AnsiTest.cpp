#include "common/Ansi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every byte: the code page's capital and small letters map onto each other, and nothing
// else changes in either direction.
TEST(Ansi, CaseMappingPairsTheLettersOfTheCodePage) {
    struct Pair {
        unsigned char upper, lower;
    };
    std::vector<Pair> pairs = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (int c = 'A'; c <= 'Z'; ++c)
        pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c + 32)});
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c + 32)});
    int toLower[256], toUpper[256];
    for (int c = 0; c < 256; ++c)
        toLower[c] = toUpper[c] = c;
    for (const Pair& p : pairs) {
        toLower[p.upper] = p.lower;
        toUpper[p.lower] = p.upper;
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(AnsiLowerByte(static_cast<unsigned char>(c)), toLower[c]) << c;
        EXPECT_EQ(AnsiUpperByte(static_cast<unsigned char>(c)), toUpper[c]) << c;
    }
    // The signs and the letters without a partner stay.
    for (unsigned char c : {0xD7, 0xF7, 0xDF, 0xB5, 0x83})
        EXPECT_EQ(AnsiUpperByte(AnsiLowerByte(c)), c) << int(c);
}

TEST(Ansi, StringsMapEachByte) {
    EXPECT_EQ(AnsiUpper("K\xf6ln \x9c\xff z\xd7"), "K\xd6LN \x8c\x9f Z\xd7");
    EXPECT_EQ(AnsiLower("\xc0\xc9\x8a-Q"), "\xe0\xe9\x9a-q");
    EXPECT_EQ(AnsiLower(""), "");
}

} // namespace
