// Byte classes of the pattern language and the plain search: letters and digits are the
// ASCII ones; bytes 0x80-0xFF are neither.
#pragma once

inline bool IsRegLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsRegDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

inline bool IsRegWordChar(unsigned char c) {
    return IsRegLetter(c) || IsRegDigit(c) || c == '_';
}

// The letter in the other case; any other byte unchanged.
inline unsigned char RegOtherCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - ('a' - 'A'));
    return c;
}

// Comparison key of a byte when case is ignored.
inline unsigned char RegFoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
