#include "textview/TextMoves.h"

#include <gtest/gtest.h>

#include <string>

using namespace TextMoves;

TEST(TextMoves, HomeGoesToTheFirstNonBlankThenTheLineStart) {
    struct Case {
        std::string text;
        int lineStart, caret, want;
    } cases[] = {
        {"    x", 0, 5, 4},  {"    x", 0, 4, 0},
        {"    x", 0, 0, 4},  {"a\n  \nb", 2, 2, 4}, // blanks only: their end, not the next line
        {"a\n\nb", 2, 2, 2},                        // empty line
        {"\t y", 0, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeTarget(c.text.c_str(), int(c.text.size()), c.lineStart, c.caret), c.want)
            << c.text << " caret " << c.caret;
}

// A character column counts what the caret steps over: whole sequences, a stray byte as one.
TEST(TextMoves, CharColumnCountsCharactersInUtf8AndBytesOtherwise) {
    const std::string text = "x\n\tca\xC3\xA9\xE6\x97\xA5\xFF\x80"
                             "b\xF0\x9F\x98\x80z";
    struct Case {
        int pos, utf8;
    } cases[] = {{2, 0},  {3, 1},  {5, 3},  {7, 4},  {10, 5},
                 {11, 6}, {12, 7}, {13, 8}, {17, 9}, {18, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharColumn(text.data(), 2, c.pos, ETextEncoding::Utf8), c.utf8) << c.pos;
        EXPECT_EQ(CharColumn(text.data(), 2, c.pos, ETextEncoding::Windows1252), c.pos - 2);
    }
}

TEST(TextMoves, WordMoves) {
    std::string t = "foo_1 (bar)";
    const char* p = t.c_str();
    int n = int(t.size());
    EXPECT_EQ(WordLeft(p, 5), 0);
    EXPECT_EQ(WordLeft(p, 3), 0);
    EXPECT_EQ(WordLeft(p, 7), 6); // '(' before the caret: one byte
    EXPECT_EQ(WordLeft(p, 0), 0);
    EXPECT_EQ(WordRight(p, n, 0), 5);
    EXPECT_EQ(WordRight(p, n, 5), 6);
    EXPECT_EQ(WordRight(p, n, 7), 10);
    EXPECT_EQ(WordRight(p, n, n), n);
    int lo = 0, hi = 0;
    WordAt(p, n, 8, lo, hi);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 10);
    WordAt(p, n, 6, lo, hi);
    EXPECT_EQ(lo, 6);
    EXPECT_EQ(hi, 7);
}

TEST(TextMoves, MatchBrace) {
    struct Case {
        std::string text;
        int caret, want;
    } cases[] = {
        {"f(a(b))", 1, 6},                    // first opening to the last closing
        {"f(a(b))", 6, 1}, {"f(a(b))", 7, 1}, // at the end: the last byte
        {"f(a(b))", 2, 6},                    // not a bracket: the byte before the caret
        {"f(a(b)", 1, -1},                    // unbalanced
        {"{ [ ] }", 0, 6}, {"x y", 1, -1},    {"", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchBrace(c.text.c_str(), int(c.text.size()), c.caret), c.want)
            << c.text << " caret " << c.caret;
}

TEST(TextMoves, VirtualFillerReachesTheColumn) {
    // Tab width 32 (tab size 4, cells of 8).
    EXPECT_EQ(VirtualFiller(24, 8, 32, 8), "  "); // one letter, caret in cell 3
    EXPECT_EQ(VirtualFiller(240, 0, 32, 8), std::string(7, '\t') + "  "); // column 30
    EXPECT_EQ(VirtualFiller(64, 40, 32, 8), "\t");
    EXPECT_EQ(VirtualFiller(72, 40, 32, 8), "\t ");
    EXPECT_EQ(VirtualFiller(8, 8, 32, 8), "");
}

TEST(TextMoves, NameAtPosIgnoresCaseAndNeedsAWordEnd) {
    std::string t = "see readme.txt now, readme.txtx";
    std::vector<std::string> names = {"other.c", "README.TXT"};
    const char* p = t.c_str();
    int n = int(t.size());
    EXPECT_EQ(NameAtPos(p, n, 8, names), 1);   // inside the name
    EXPECT_EQ(NameAtPos(p, n, 14, names), 1);  // just after it
    EXPECT_EQ(NameAtPos(p, n, 4, names), -1);  // on its first byte: starts at the click
    EXPECT_EQ(NameAtPos(p, n, 25, names), -1); // followed by a word character
    EXPECT_EQ(NameAtPos(p, n, 2, names), -1);
}
