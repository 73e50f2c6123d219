/*
 * Converts between bytes and UTF-16 units and changes letter case under one code page. The table
 * serves 0x80-0x9F, and the other values map to themselves. The string functions run the byte
 * functions over each char, so the length never changes.
 */
#include "common/Ansi.h"

namespace {
// 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsUpperHigh(unsigned char c) {
    return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E ||
           c == 0x9F;
}
// 0xDF lies outside both high ranges, so neither direction changes it.
bool IsLowerHigh(unsigned char c) {
    return (c >= 0xE0 && c <= 0xFE && c != 0xF7) || c == 0x9A || c == 0x9C || c == 0x9E ||
           c == 0xFF;
}
} // namespace

char16_t AnsiToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

int UnicodeToAnsi(char16_t ch) {
    // These units equal their byte. The rest are looked up: 0x20AC gives 0x80 and 0x0081 gives
    // 0x81, while 0x0080 is not in the table and gives -1.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

unsigned char AnsiLowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // 0x9F pairs with 0xFF; the other pairs lie 32 or 16 apart, so 0xC4 becomes 0xE4 and 0x8A
    // becomes 0x9A.
    if (IsUpperHigh(c))
        return static_cast<unsigned char>(c == 0x9F ? 0xFF : c >= 0xC0 ? c + 32 : c + 16);
    return c;
}

unsigned char AnsiUpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (IsLowerHigh(c))
        return static_cast<unsigned char>(c == 0xFF ? 0x9F : c >= 0xE0 ? c - 32 : c - 16);
    return c;
}

std::string AnsiLower(std::string str) {
    for (char& c : str)
        c = static_cast<char>(AnsiLowerByte(static_cast<unsigned char>(c)));
    return str;
}

std::string AnsiUpper(std::string str) {
    for (char& c : str)
        c = static_cast<char>(AnsiUpperByte(static_cast<unsigned char>(c)));
    return str;
}
