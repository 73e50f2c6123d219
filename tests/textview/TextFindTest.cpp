// The window-free searches: counting, marking, the one-pass Replace All and the bookmarks.
#include "textview/TextFind.h"
#include "regexp/RegExp.h"
#include "text/PlovDocCore.h"
#include "textview/TextBookmarks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Apply(const std::string& text, const CReplaceAllResult& r) {
    if (r.m_nCount == 0)
        return text;
    return text.substr(0, size_t(r.m_nSpanStart)) + r.m_strSpan +
           text.substr(size_t(r.m_nSpanOldEnd));
}

void Fill(CPlovDocCore& d, const std::string& text) {
    d.InsertText(0, text.data(), int(text.size()));
}

} // namespace

TEST(TextFind, CountAllCountsOverlappingMatches) {
    CTextSearch s{"aa", 1, nullptr};
    int last = -1;
    EXPECT_EQ(ForEachMatch("aaaa", s, [&](int p, int) { last = p; }), 3);
    EXPECT_EQ(last, 2);
    // Whole words: not inside a longer word, not next to an underscore.
    CTextSearch w{"in", 1 | 4, nullptr};
    std::vector<int> at;
    ForEachMatch("in _in in_ print in", w, [&](int p, int) { at.push_back(p); });
    EXPECT_EQ(at, (std::vector<int>{0, 17}));
    // Case: ignored without bit 2.
    CTextSearch c{"ab", 1, nullptr};
    EXPECT_EQ(ForEachMatch("AB ab aB", c, [](int, int) {}), 3);
    c.m_nFlags = 1 | 2;
    EXPECT_EQ(ForEachMatch("AB ab aB", c, [](int, int) {}), 1);
    CTextSearch empty{"", 1, nullptr};
    EXPECT_EQ(ForEachMatch("abc", empty, [](int, int) {}), 0);
}

TEST(TextFind, ReplaceAllInOnePass) {
    const struct {
        const char* text;
        const char* what;
        bool regExp;
        const char* with;
        int from, rangeEnd; // rangeEnd -1: the text's end
        const char* result;
        int count;
    } cases[] = {
        {"bab", "a*", true, "X", 0, -1, "XbXXb", 3},       // empty matches step on
        {"a a a", "a", false, "aa", 0, -1, "aa aa aa", 3}, // grows, ends
        {"one two one", "one", false, "", 0, -1, " two ", 2},
        {"ab ab ab", "(a)(b)", true, "\\2\\1", 0, -1, "ba ba ba", 3},
        {"ab ab ab", "ab", false, "\\0", 0, -1, "\\0 \\0 \\0", 3}, // as typed when plain
        {"x x x x", "x", false, "y", 2, 5, "x y y x", 2},          // a selection
        {"xxxx", "xx", false, "y", 0, 3, "yy", 2}, // a match may run past the range end
        {"abc", "z", false, "y", 0, -1, "abc", 0},
        {"a\nb\n", "$", true, "!", 0, -1, "a!b!", 2}, // the matched LF is replaced
    };
    for (const auto& c : cases) {
        CRegExp re;
        CTextSearch s{c.what, 1, nullptr};
        if (c.regExp) {
            ASSERT_TRUE(re.Compile(c.what));
            s.m_pRegExp = &re;
        }
        const std::string text = c.text;
        const int end = c.rangeEnd < 0 ? int(text.size()) : c.rangeEnd;
        const CReplaceAllResult r = BuildReplaceAll(text, c.from, end, s, c.with, true);
        EXPECT_EQ(Apply(text, r), c.result) << c.text << " / " << c.what;
        EXPECT_EQ(r.m_nCount, c.count) << c.text << " / " << c.what;
    }
}

TEST(TextFind, ReplaceAllMapsPositions) {
    CTextSearch s{"ab", 1, nullptr};
    const CReplaceAllResult r = BuildReplaceAll("xabyabz", 0, 7, s, "Q", false);
    ASSERT_EQ(r.m_nCount, 2);
    EXPECT_EQ(r.m_nSpanStart, 1);
    EXPECT_EQ(r.m_nSpanOldEnd, 6);
    EXPECT_EQ(r.m_nLastEnd, 4); // "xQyQz": after the second Q
    const int oldPos[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int newPos[] = {0, 1, 1, 2, 3, 3, 4, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.MapPos(oldPos[i]), newPos[i]) << oldPos[i];
}

TEST(TextBookmarks, MarkAllSetsOneMarkPerLine) {
    CPlovDocCore d;
    Fill(d, "foo foo\nbar\nfoo\nxfoo\n");
    d.m_bookmarks.push_back({0, 14}); // line 2 already has one
    CTextSearch s{"foo", 1, nullptr};
    int last = -1, len = 0;
    EXPECT_EQ(MarkAllMatches(d, s, 0, last, len), 4);
    EXPECT_EQ(last, 17);
    EXPECT_EQ(len, 3);
    ASSERT_EQ(d.m_bookmarks.size(), 3u);
    EXPECT_EQ(d.m_bookmarks[0].nPos, 14); // left as it was
    EXPECT_EQ(d.m_bookmarks[1].nPos, 3);  // end of the line's first match
    EXPECT_EQ(d.m_bookmarks[2].nPos, 20);
    EXPECT_EQ(d.m_bookmarks[2].nRow, 3);
    EXPECT_EQ(std::string(d.Text(), size_t(d.Length())), "foo foo\nbar\nfoo\nxfoo\n");
}

TEST(TextBookmarks, ToggleAndTheOrderOfShowNext) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    CPlovDocCore d;
    Fill(d, text);
    const int line5 = d.LineStart(5) + 2, line20 = d.LineStart(20) + 1;
    EXPECT_EQ(NextBookmarkIndex(d, 0), -1);
    ToggleBookmark(d, line5, 3);
    ToggleBookmark(d, line20, 10);
    ASSERT_EQ(d.m_bookmarks.size(), 2u);
    EXPECT_EQ(d.m_bookmarks[0].nRow, 2);
    EXPECT_EQ(d.m_bookmarks[1].nRow, 10);
    EXPECT_TRUE(LineHasBookmark(d, 5));
    EXPECT_FALSE(LineHasBookmark(d, 6));
    EXPECT_EQ(NextBookmarkIndex(d, d.LineStart(10)), 1); // on none: the one on line 20
    EXPECT_EQ(NextBookmarkIndex(d, line20), 0);
    EXPECT_EQ(NextBookmarkIndex(d, line5), 1);
    EXPECT_EQ(NextBookmarkIndex(d, line5 + 1), 1); // only the exact offset counts
    ToggleBookmark(d, d.LineStart(5), 0);          // anywhere on the line removes it
    ASSERT_EQ(d.m_bookmarks.size(), 1u);
    EXPECT_EQ(NextBookmarkIndex(d, 0), 0);
}
