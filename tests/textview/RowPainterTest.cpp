#include "textview/RowPainter.h"
#include "TextFixtures.h"
#include "text/PlovDocCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Op {
    char kind; // F fill, T text, C characters, M mark, B bookmark
    int x0, y0, x1, y1;
    uint32_t color, bg;
    std::string text;
    int font;
};

struct RecordingCanvas : CRowCanvas {
    std::vector<Op> ops;
    void FillRect(int x0, int y0, int x1, int y1, uint32_t c) override {
        ops.push_back({'F', x0, y0, x1, y1, c, 0, {}, 0});
    }
    void DrawText(int x, int y, int font, const char* b, int n, int w, uint32_t fg,
                  uint32_t bg) override {
        ops.push_back({'T', x, y, x + w, y, fg, bg, std::string(b, size_t(n)), font});
    }
    // A character is recorded as its code point in hex and its width, "e9:8 65e5:16".
    void DrawChars(int x, int y, int font, const CCharCell* cells, int n, int w, uint32_t fg,
                   uint32_t bg) override {
        std::string text;
        for (int i = 0; i < n; ++i) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%s%x:%d", i ? " " : "", unsigned(cells[i].cp),
                          cells[i].width);
            text += buf;
        }
        ops.push_back({'C', x, y, x + w, y, fg, bg, text, font});
    }
    void DrawMark(int x, int y, unsigned char byte, uint32_t c) override {
        ops.push_back({'M', x, y, x, y, c, 0, std::string(1, char(byte)), 0});
    }
    void DrawBookmark(int x, int y) override { ops.push_back({'B', x, y, x, y, 0, 0, {}, 0}); }

    std::vector<Op> Of(char kind) const {
        std::vector<Op> r;
        for (const Op& o : ops)
            if (o.kind == kind)
                r.push_back(o);
        return r;
    }
};

struct PainterFixture : ::testing::Test {
    CTextStore store;
    std::vector<CTextBookmark> bookmarks;
    CViewMetrics m;
    CPaintColors colors;
    CPaintRequest req;
    RecordingCanvas canvas;
    void SetUp() override {
        m.SetUniform(8, 10);
        colors.m_clrSelBg = 0x111111;
        colors.m_clrSelFg = 0xEEEEEE;
        req.nVisibleRows = 5;
        req.nRightEdge = 300;
    }
    CPaintedRows Paint(int first = 0, int last = -1) {
        req.nFirst = first;
        req.nLast = last;
        canvas.ops.clear();
        return PaintTextRows(store, bookmarks, m, colors, req, canvas);
    }
};

TEST_F(PainterFixture, EmptyDocumentFillsGutterAndBackground) {
    SetStoreText(store, "");
    CPaintedRows rows = Paint();
    EXPECT_EQ(rows.nFirst, 0);
    EXPECT_EQ(rows.nLast, 6); // visible rows plus the partial one
    ASSERT_FALSE(canvas.ops.empty());
    const Op& gutter = canvas.ops[0];
    EXPECT_EQ(gutter.kind, 'F');
    EXPECT_EQ(gutter.color, 0xE0E0E0u);
    EXPECT_EQ(gutter.x1, 20);
    EXPECT_EQ(gutter.y1, 60);
    std::vector<Op> fills = canvas.Of('F');
    ASSERT_EQ(fills.size(), 7u); // gutter and one fill per row
    for (size_t r = 1; r < fills.size(); ++r) {
        EXPECT_EQ(fills[r].x0, 20);
        EXPECT_EQ(fills[r].x1, 300);
        EXPECT_EQ(fills[r].y0, int(r - 1) * 10);
        EXPECT_EQ(fills[r].color, 0xFFFFFFu);
    }
    EXPECT_TRUE(canvas.Of('T').empty());
}

TEST_F(PainterFixture, ColouredRunsAreOneCallPerStretchInTheirFont) {
    SetStoreText(store, "int abc;\n", 1);
    Paint(0, 1);
    std::vector<Op> texts = canvas.Of('T');
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "int");
    EXPECT_EQ(texts[0].font, 1);
    EXPECT_EQ(texts[0].color, 0xFF0000u);
    EXPECT_EQ(texts[1].text, "abc");
    EXPECT_EQ(texts[1].x0, 20 + 32);
    EXPECT_EQ(texts[2].text, ";");
    EXPECT_EQ(texts[2].color, 0x0000FFu);
    EXPECT_EQ(texts[2].x1, 20 + 64);
}

TEST_F(PainterFixture, SelectionSplitsStretchesAndMarksTheLineEnd) {
    SetStoreText(store, "abcd\nxy\n");
    req.nSelLo = 2;
    req.nSelHi = 5; // "cd" and the first LF
    Paint();
    std::vector<Op> texts = canvas.Of('T');
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[0].bg, 0xFFFFFFu);
    EXPECT_EQ(texts[1].text, "cd");
    EXPECT_EQ(texts[1].color, 0xEEEEEEu);
    EXPECT_EQ(texts[1].bg, 0x111111u);
    EXPECT_EQ(texts[2].text, "xy");
    EXPECT_EQ(texts[2].bg, 0xFFFFFFu);
    // Line end of row 0: background to the right edge, then a cell-wide selected block.
    bool bg = false, block = false, row1Block = false;
    for (const Op& o : canvas.Of('F')) {
        if (o.y0 == 0 && o.x0 == 52 && o.x1 == 300 && o.color == 0xFFFFFFu)
            bg = true;
        if (o.y0 == 0 && o.x0 == 52 && o.x1 == 60 && o.color == 0x111111u)
            block = true;
        if (o.y0 == 10 && o.color == 0x111111u)
            row1Block = true;
    }
    EXPECT_TRUE(bg);
    EXPECT_TRUE(block);
    EXPECT_FALSE(row1Block);
}

TEST_F(PainterFixture, WhitespaceMarksAndLoneCr) {
    SetStoreText(store, "a \tb\rc\n");
    colors.m_bViewWhite = true;
    req.nSelLo = 2;
    req.nSelHi = 3; // the tab
    Paint(0, 1);
    std::vector<Op> marks = canvas.Of('M');
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].text, "\xB7");
    EXPECT_EQ(marks[0].x0, 28);
    EXPECT_EQ(marks[0].color, 0xAAAAAAu);
    EXPECT_EQ(marks[1].text, "\xBB");
    EXPECT_EQ(marks[1].x0, 36);
    EXPECT_EQ(marks[1].color, 0xEEEEEEu); // selected
    EXPECT_EQ(marks[2].text, "\xB6");
    EXPECT_EQ(marks[2].x0, 52 + 8 + 30 + 8);
    bool tabFill = false, cr = false;
    for (const Op& o : canvas.Of('F')) {
        tabFill |= o.x0 == 36 && o.x1 == 52 && o.color == 0x111111u;
        cr |= o.x0 == 60 && o.x1 == 90 && o.color == kLoneCrColor;
    }
    EXPECT_TRUE(tabFill);
    EXPECT_TRUE(cr);
    colors.m_bViewWhite = false;
    Paint(0, 1);
    EXPECT_TRUE(canvas.Of('M').empty());
}

TEST_F(PainterFixture, PaintsOnlyTheRowsAskedFromTheirOwnLines) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line" + std::to_string(i) + "\n";
    SetStoreText(store, text);
    req.nTopLine = 10;
    CPaintedRows rows = Paint(2, 4);
    EXPECT_EQ(rows.nFirst, 2);
    EXPECT_EQ(rows.nLast, 4);
    std::vector<Op> texts = canvas.Of('T');
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "line12");
    EXPECT_EQ(texts[0].y0, 20);
    EXPECT_EQ(texts[1].text, "line13");
    for (const Op& o : canvas.ops)
        EXPECT_TRUE(o.y0 >= 20 && o.y0 < 40) << o.kind << " at y " << o.y0;
    // Clipping: negative first, last beyond the window.
    rows = Paint(-3, 99);
    EXPECT_EQ(rows.nFirst, 0);
    EXPECT_EQ(rows.nLast, 6);
}

TEST_F(PainterFixture, BookmarksDrawInTheGutterOfTheirRow) {
    SetStoreText(store, "a\nb\nc\nd\n");
    bookmarks = {{0, 0}, {0, 4}, {0, 6}};
    req.nTopLine = 1;
    Paint();
    std::vector<Op> icons = canvas.Of('B');
    ASSERT_EQ(icons.size(), 2u); // line 0 lies above the window
    EXPECT_EQ(icons[0].y0, 10);
    EXPECT_EQ(icons[1].y0, 20);
    // Drawn after the gutter so that it stays visible.
    EXPECT_EQ(canvas.ops[0].kind, 'F');
}

TEST_F(PainterFixture, TextEndingInsideTheWindowFillsTheRest) {
    SetStoreText(store, "ab");
    Paint();
    std::vector<Op> fills = canvas.Of('F');
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[1].x0, 36); // rest of row 0
    EXPECT_EQ(fills[1].x1, 300);
    EXPECT_EQ(fills.back().y0, 50);
    EXPECT_EQ(fills.back().x0, 20);
}

// A UTF-8 line paints as characters at their widths: é one cell, 日 two, an invalid byte as
// U+FFFD; a selection boundary splits between characters; Windows-1252 paints the bytes.
TEST_F(PainterFixture, Utf8LinesPaintCharactersAndInvalidBytesAsReplacements) {
    SetStoreText(store, "a\xc3\xa9\xe6\x97\xa5\xff\tb\n");
    store.m_eEncoding = ETextEncoding::Utf8;
    req.nSelLo = 3;
    req.nSelHi = 7; // 日 and the invalid byte
    Paint(0, 1);
    EXPECT_TRUE(canvas.Of('T').empty());
    // The scanner's runs may cut the line anywhere between characters: compare the joined
    // characters, each with its x and whether it was painted selected.
    auto joined = [this](char kind) {
        std::string all;
        for (const Op& o : canvas.Of(kind))
            all += "@" + std::to_string(o.x0) + (o.bg == 0x111111u ? "s " : " ") + o.text + " ";
        return all;
    };
    EXPECT_EQ(joined('T'), "");
    const std::string chars = joined('C');
    EXPECT_NE(chars.find("61:8"), std::string::npos) << chars;
    EXPECT_NE(chars.find("@28 e9:8"), std::string::npos) << chars;
    EXPECT_NE(chars.find("@36s 65e5:16"), std::string::npos) << chars;
    EXPECT_NE(chars.find("fffd:8"), std::string::npos) << chars;
    EXPECT_EQ(chars.find("@52 "), std::string::npos) << chars;     // U+FFFD is selected too
    EXPECT_NE(chars.find("@84 62:8"), std::string::npos) << chars; // after the tab's stop

    store.m_eEncoding = ETextEncoding::Windows1252;
    Paint(0, 1);
    EXPECT_EQ(joined('C'), "");
    std::string bytes;
    for (const Op& o : canvas.Of('T'))
        bytes += o.text;
    EXPECT_EQ(bytes, "a\xc3\xa9\xe6\x97\xa5\xff"
                     "b");
    EXPECT_NE(joined('T').find("@44s "), std::string::npos); // one cell a byte
}

// The byte order mark at the start paints as a faint mark one cell wide, selected with the
// selection; the text after it follows.
TEST_F(PainterFixture, Utf8ByteOrderMarkShowsAsAFaintMark) {
    SetStoreText(store, "\xef\xbb\xbfint x\n", 1);
    store.m_eEncoding = ETextEncoding::Utf8;
    Paint(0, 1);
    std::vector<Op> marks = canvas.Of('M');
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].text, "\xA6");
    EXPECT_EQ(marks[0].x0, 20);
    EXPECT_EQ(marks[0].color, 0xAAAAAAu);
    std::vector<Op> chars = canvas.Of('C');
    ASSERT_GE(chars.size(), 2u);
    EXPECT_EQ(chars[0].text, "69:8 6e:8 74:8");
    EXPECT_EQ(chars[0].font, 1);
    EXPECT_EQ(chars[0].x0, 28);
    req.nSelHi = 3;
    Paint(0, 1);
    ASSERT_EQ(canvas.Of('M').size(), 1u);
    EXPECT_EQ(canvas.Of('M')[0].color, 0xEEEEEEu);
}

} // namespace
