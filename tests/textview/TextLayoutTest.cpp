#include "textview/TextLayout.h"
#include "TextFixtures.h"

#include <gtest/gtest.h>

namespace {

struct LayoutFixture : ::testing::Test {
    CTextStore store;
    CViewMetrics m;
    void SetUp() override { m.SetUniform(8, 16); }
    CTextLayout Layout(int tab = 4) { return CTextLayout(store, m, tab); }
};

TEST_F(LayoutFixture, PosToXFollowsTabStopsAndLoneCr) {
    struct Case {
        const char* text;
        int pos;
        int x;
    } cases[] = {
        {"\tx", 1, 52},     // a tab at the text edge is a full tab wide
        {"abc\tx", 4, 52},  // a tab at 44 fills only to the stop at 52
        {"abcd\tx", 5, 84}, // a tab on a stop is a full tab wide
        {"a\rb", 2, 58},    // a stray CR counts 30 pixels
        {"ab\ncd", 2, 36},  // the line end
        {"ab\ncd", 4, 28},  // second line starts at the text edge again
        {"ab", 2, 36},      // the end of the text
        {"", 0, 20},
    };
    for (const Case& c : cases) {
        SetStoreText(store, c.text);
        EXPECT_EQ(Layout().PosToX(c.pos), c.x) << c.text << " @" << c.pos;
    }
}

TEST_F(LayoutFixture, BoldRunsUseTheirOwnWidths) {
    for (int b = 0; b < 256; ++b)
        m.m_charWidths[1][size_t(b)] = 11;
    SetStoreText(store, "int a", 1);
    CTextLayout l = Layout();
    EXPECT_EQ(l.PosToX(3), 20 + 33); // "int" is a bold keyword
    EXPECT_EQ(l.PosToX(5), 20 + 33 + 8 + 8);
    int snap = 0;
    // A click on the right half of the bold 'n' still lands before it.
    EXPECT_EQ(l.PointToPos(0, 20 + 11 + 9, snap), 1);
    EXPECT_EQ(snap, 31);
    EXPECT_EQ(l.PointToPos(0, 20 + 33 + 1, snap), 3);
    EXPECT_EQ(snap, 53);
}

TEST_F(LayoutFixture, OverhangIsAddedOncePerRun) {
    m.m_overhang[0] = 2;
    SetStoreText(store, "ab cd");
    // Runs: "ab", " ", "cd"; each byte is 6 wide, each run end adds 2.
    EXPECT_EQ(Layout().PosToX(2), 20 + 12 + 2);
    EXPECT_EQ(Layout().PosToX(5), 20 + 12 + 2 + 6 + 2 + 12 + 2);
}

TEST_F(LayoutFixture, PointToPosSnapsToCharactersAndLineEnds) {
    SetStoreText(store, "abc\n\tz\n");
    CTextLayout l = Layout();
    struct Case {
        int line, x, pos, snap;
    } cases[] = {
        {0, 0, 0, 20},                   // in the gutter
        {0, 20, 0, 20},                  // on the text edge
        {0, 27, 0, 20},                  // right half of 'a'
        {0, 28, 1, 28}, {0, 500, 3, 44}, // beyond the line: its LF
        {1, 40, 4, 20},                  // inside the tab
        {1, 53, 5, 52}, {2, 90, 7, 20},  // the empty last line
        {9, 90, 7, 20},                  // below the text: the text length
    };
    for (const Case& c : cases) {
        int snap = -1;
        EXPECT_EQ(l.PointToPos(c.line, c.x, snap), c.pos) << c.line << "," << c.x;
        EXPECT_EQ(snap, c.snap) << c.line << "," << c.x;
    }
}

TEST_F(LayoutFixture, PosToXAndPointToPosAgreeWithTabSize) {
    SetStoreText(store, "a\tbb\t\tc");
    for (int tab : {1, 2, 4, 8}) {
        CTextLayout l = Layout(tab);
        for (int pos = 0; pos <= store.Length(); ++pos) {
            int x = l.PosToX(pos), snap = 0;
            ASSERT_EQ(l.PointToPos(0, x, snap), pos) << "tab " << tab << " pos " << pos;
            ASSERT_EQ(snap, x);
        }
    }
}

// A UTF-8 character is one step of its width: é one cell, 日 two, an invalid byte one (it
// shows as U+FFFD), the byte order mark one; every position found is a character start.
TEST_F(LayoutFixture, Utf8CharactersTakeTheirWidthsAndPositionsLandOnTheirStarts) {
    // a é 日 FF z, then the same bytes as Windows-1252.
    const std::string text = "a\xc3\xa9\xe6\x97\xa5\xffz";
    struct Case {
        int pos, x;
    };
    const Case utf8[] = {{0, 20}, {1, 28}, {3, 36}, {6, 52}, {7, 60}, {8, 68}};
    SetStoreText(store, text);
    store.m_eEncoding = ETextEncoding::Utf8;
    CTextLayout l = Layout();
    for (const Case& c : utf8) {
        EXPECT_EQ(l.PosToX(c.pos), c.x) << "pos " << c.pos;
        int snap = -1;
        EXPECT_EQ(l.PointToPos(0, c.x, snap), c.pos) << "x " << c.x;
        EXPECT_EQ(snap, c.x);
    }
    // Anywhere over the two cells of 日 lands on its start.
    for (int x = 36; x < 52; ++x) {
        int snap = -1;
        EXPECT_EQ(l.PointToPos(0, x, snap), 3) << "x " << x;
        EXPECT_EQ(snap, 36);
    }
    store.m_eEncoding = ETextEncoding::Windows1252;
    EXPECT_EQ(Layout().PosToX(8), 20 + 8 * 8);
    int snap = -1;
    EXPECT_EQ(Layout().PointToPos(0, 45, snap), 3);

    SetStoreText(store, "\xef\xbb\xbfx\n\xef\xbb\xbf");
    store.m_eEncoding = ETextEncoding::Utf8;
    EXPECT_EQ(Layout().PosToX(3), 28); // the mark at the start takes a cell
    EXPECT_EQ(Layout().PosToX(8), 28); // elsewhere U+FEFF is a character like others
}

// A width source gives the advances, in the font of the run the character is in.
TEST_F(LayoutFixture, Utf8WidthsComeFromTheSourceInTheirRunsFont) {
    struct CFixedWidths : CCharWidths {
        int Advance(int font, uint32_t cp) const override { return cp == 0xE9 ? 5 + font : 13; }
    } widths;
    m.m_pCharWidths = &widths;
    for (int b = 0; b < 256; ++b)
        m.m_charWidths[1][size_t(b)] = 11;
    // "int" bold, é plain, "/*é*/" italic, 日 plain.
    SetStoreText(store, "int\xc3\xa9/*\xc3\xa9*/\xe6\x97\xa5", 1);
    store.m_eEncoding = ETextEncoding::Utf8;
    CTextLayout l = Layout();
    EXPECT_EQ(l.PosToX(3), 20 + 33);
    EXPECT_EQ(l.PosToX(5), 20 + 33 + 5);
    EXPECT_EQ(l.PosToX(9), 20 + 33 + 5 + 16 + 7);
    EXPECT_EQ(l.PosToX(14), 20 + 33 + 5 + 16 + 7 + 16 + 13);
    for (int pos : {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 14}) {
        int snap = 0;
        EXPECT_EQ(l.PointToPos(0, l.PosToX(pos), snap), pos) << "pos " << pos;
    }
}

} // namespace
