#include "hex/HexLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(char(0x41 + i));
    return s;
}

CHexLayout Layout(int g, bool pos, int size) {
    CHexLayout l;
    l.Set(g, pos, size);
    return l;
}

std::string Row(const CHexLayout& l, const std::string& data, int r) {
    return l.RowText(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), r);
}

TEST(HexLayoutTest, RowTextForGroupWidthsAndOffsetColumn) {
    struct Case {
        int g;
        bool pos;
        int n;
        std::string expected;
    } cases[] = {
        {8, true, 16, "000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {4, true, 16,
         "000000  41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {8, false, 16, "41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        // data ends inside the row: both areas are padded
        {8, true, 3, "000000  41 42 43                                          ABC             "},
        // 16 / 5 = 3 groups: the hex area shows 15 bytes, the characters all 16
        {5, false, 16, "41 42 43 44 45  46 47 48 49 4A  4B 4C 4D 4E 4F  ABCDEFGHIJKLMNOP"},
        // widths the row rule cannot lay out behave as 8
        {0, false, 16, "41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {17, false, 16, "41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        CHexLayout l = Layout(c.g, c.pos, c.n);
        EXPECT_EQ(Row(l, Bytes(c.n), 0), c.expected) << "g=" << c.g << " pos=" << c.pos;
        EXPECT_EQ(int(c.expected.size()), l.RowWidth());
    }
}

TEST(HexLayoutTest, RowsPastTheDataAreBlankAndUnprintablesAreDots) {
    CHexLayout l = Layout(8, true, 17);
    std::string data = Bytes(16) + std::string("\x00", 1);
    data[1] = '\x7F';
    data[2] = '\x1F';
    data[3] = char(0xE9);
    EXPECT_EQ(Row(l, data, 0).substr(58), "A...EFGHIJKLMNOP");
    EXPECT_EQ(Row(l, data, 1).substr(0, 12), "000010  00  ");
    EXPECT_EQ(Row(l, data, 2), std::string(size_t(l.RowWidth()), ' '));
}

TEST(HexLayoutTest, OffsetColumnWidensForLargeFilesOnEveryRow) {
    CHexLayout l = Layout(8, true, 0x1000001);
    EXPECT_EQ(l.PosWidth(), 9);
    std::string data(1, 'x');
    EXPECT_EQ(Row(l, data, 0).substr(0, 10), "0000000  7");
    EXPECT_EQ(Layout(8, true, 0x1000000).PosWidth(), 8);
}

TEST(HexLayoutTest, SelectionCoversDigitsSpacesAndCharacters) {
    CHexLayout l = Layout(4, false, 16);
    // bytes 2..4: byte 3 closes the first group, so its group space is selected too
    std::vector<char> sel = l.RowSelection(0, 16, 2, 5);
    std::string mask;
    for (char c : sel)
        mask.push_back(c ? '#' : '.');
    EXPECT_EQ(mask, "......#######" + std::string(3, '#') + std::string(36, '.') + "..###" +
                        std::string(11, '.'));
    // a selection on another row marks nothing here
    std::vector<char> none = l.RowSelection(1, 32, 0, 16);
    EXPECT_EQ(std::count(none.begin(), none.end(), 1), 0);
}

TEST(HexLayoutTest, HitColumnMapsDigitsSpacesAndCharacters) {
    CHexLayout l = Layout(8, true, 40); // P = 8, W = 50
    struct Case {
        int col;
        int offset;
        int pane;
    } cases[] = {
        {0, 16, 1},      // offset column: the row's first byte
        {8, 16, 1},      // first digit of byte 0
        {9, 17, 1},      // second digit of a group's first byte: the next byte
        {10, 17, 1},     // space after byte 0
        {11, 17, 1},     // first digit of byte 1
        {12, 17, 1},     // second digit of byte 1
        {13, 18, 1},     // space between bytes 1 and 2
        {8 + 25, 24, 1}, // first digit of the second group
        {8 + 24, 24, 1}, // group space
        {8 + 48, 32, 1}, // space after the last byte: the next row's first
        {8 + 49, 16, 0}, // past the hex area: the characters
        {8 + 50, 16, 0}, // first character
        {8 + 57, 23, 0}, // eighth character
        {8 + 90, 31, 0}, // far right stays on the row
    };
    for (const Case& c : cases) {
        int32_t pane = -1;
        EXPECT_EQ(l.HitColumn(c.col, 16, 40, pane), c.offset) << "column " << c.col;
        EXPECT_EQ(pane, c.pane) << "column " << c.col;
    }
    int32_t pane = -1;
    EXPECT_EQ(l.HitColumn(8 + 57, 32, 35, pane), 35); // clamped to the size
}

TEST(HexLayoutTest, ColumnsOfBytesInBothPanes) {
    CHexLayout l = Layout(4, true, 16);
    EXPECT_EQ(l.HexColumn(0), 8);
    EXPECT_EQ(l.HexColumn(4), 8 + 12 + 1);
    EXPECT_EQ(l.CharColumn(15), 8 + 52 + 15);
}

} // namespace
