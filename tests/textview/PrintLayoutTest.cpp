#include "textview/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CPrintWidths Widths(int w = 10) {
    CPrintWidths widths;
    widths.fill(w);
    return widths;
}

// The printed lines of text at ten characters a line; with pUtf8 the text is UTF-8.
std::vector<std::string> Wrap(const std::string& text, int chars = 10, int tab = 4,
                              CPrintCharWidths* pUtf8 = nullptr) {
    std::vector<std::string> out;
    const CPrintWidths w = Widths();
    for (int p = 0; p < int(text.size());) {
        CPrintLine line =
            WrapPrintLine(text.data(), int(text.size()), p, chars * 10, w, tab, pUtf8);
        EXPECT_GT(line.m_nConsumed, 0);
        if (line.m_nConsumed <= 0)
            break;
        p += line.m_nConsumed;
        out.push_back(line.m_strText);
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(PrintWrap, Table) {
    struct Case {
        std::string text;
        int chars, tab;
        Lines want;
    } cases[] = {
        {"short\nnext", 10, 4, {"short", "next"}},
        {"exactly10!\n", 10, 4, {"exactly10!"}},
        {"hello big world", 10, 4, {"hello big", "world"}},
        {"hello   world", 10, 4, {"hello  ", "world"}},
        {"abcdefghijklmno", 10, 4, {"abcdefghij", "klmno"}},
        {"\t\tx", 10, 4, {"        x"}},
        {"a\tb", 10, 4, {"a   b"}},
        {"\t\tx", 10, 0, {"  x"}},      // a tab size of 0 counts as 1
        {"abc", 0, 4, {"a", "b", "c"}}, // no room for a character: one byte a line
        {"\n\n", 10, 4, {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.chars, c.tab), c.want) << c.text;
}

// UTF-8: a sequence is one character, as wide as the font says (CJK twice the cell here),
// never cut; tabs count characters.
TEST(PrintWrap, Utf8CharactersTakeTheirWidths) {
    int asked = 0;
    CPrintCharWidths wide([&](uint32_t cp) {
        ++asked;
        return cp >= 0x3000 && cp != 0xFFFD ? 20 : 10;
    });
    struct Case {
        std::string text;
        int chars;
        Lines want;
    } cases[] = {
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99",
         6,
         {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe3\x81\xa7\xe3\x81\x99"}},
        {"\xc3\xa9\tx", 10, {"\xc3\xa9   x"}},
        {"ab\xe6\x97\xa5", 3, {"ab", "\xe6\x97\xa5"}},
        {"\xe6\x97\xa5\xe6\x9c\xac", 1, {"\xe6\x97\xa5", "\xe6\x9c\xac"}}, // wider than the page
        {"\xff\xfe", 2, {"\xff\xfe"}}, // each byte one replacement mark
        {"caf\xc3\xa9 bar", 6, {"caf\xc3\xa9", "bar"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.chars, 4, &wide), c.want) << c.text;
    const int once = asked;
    Wrap("\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5", 10, 4, &wide);
    EXPECT_EQ(asked, once); // known characters are not asked again
    // The same bytes without UTF-8 are bytes of the cell width.
    EXPECT_EQ(Wrap("ab\xe6\x97\xa5", 3), (Lines{"ab\xe6", "\x97\xa5"}));
}

TEST(PrintPages, StartsOnDemandAndCounts) {
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += "line " + std::to_string(i) + "\n";
    const CPrintWidths w = Widths();
    CPageTable pages(text.data(), int(text.size()), 10, 100, w, 4);
    EXPECT_EQ(pages.PageStart(0), 0);
    EXPECT_EQ(pages.PageLines(1).front(), "line 10");
    EXPECT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.PageLines(2).size(), 5u);
    EXPECT_EQ(pages.PageStart(3), -1); // a range past the end stops there
    CPageTable empty("", 0, 10, 100, w, 4);
    EXPECT_EQ(empty.PageCount(), 1);
    EXPECT_TRUE(empty.PageLines(0).empty());
    // No room for a line still moves on.
    CPageTable tiny(text.data(), int(text.size()), 0, 100, w, 4);
    EXPECT_EQ(tiny.PageCount(), 25);
}

TEST(PrintCodes, OnePassAndAlignment) {
    CPrintFields f;
    f.m_strTitle = "Inv$N.txt";
    f.m_strPath = "/a/Inv$N.txt";
    f.m_nPage = 7;
    f.m_strTime = "09: 05";
    f.m_strDate = "Tuesday, December 22, 2026";
    struct Case {
        const char* pattern;
        const char* text;
        EPrintAlign align;
    } cases[] = {
        {"$F", "Inv$N.txt", EPrintAlign::Left},
        {"$N$R", "7", EPrintAlign::Right},
        {"$F -$C", "Inv$N.txt -", EPrintAlign::Center},
        {"$C$R", "", EPrintAlign::Right},
        {"$P page $N\tat $T\r\n", "/a/Inv$N.txt page 7 at 09: 05", EPrintAlign::Left},
        {"$D$L", "Tuesday, December 22, 2026", EPrintAlign::Left},
        {"cost $5 $", "cost $5 $", EPrintAlign::Left},
    };
    for (const Case& c : cases) {
        const CPrintHeading h = ExpandPrintCodes(c.pattern, f);
        EXPECT_EQ(h.m_strText, c.text) << c.pattern;
        EXPECT_EQ(h.m_align, c.align) << c.pattern;
    }
    EXPECT_EQ(PrintTime(9, 5), "09: 05");
    EXPECT_EQ(PrintDate(2, 12, 22, 2026), "Tuesday, December 22, 2026");
}
