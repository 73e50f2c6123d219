// The byte classes of the syntax scanner, the pattern language, the plain search and the
// word moves: letters and digits are the ASCII ones, a word byte is one of them or '_', and
// bytes 0x80-0xFF are none of them, whatever the locale.
#pragma once

namespace CharClass {

inline bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
inline bool IsWord(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
inline bool IsHex(unsigned char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Comparison key of a byte when case is ignored.
inline unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
// The letter in the other case; any other byte unchanged.
inline unsigned char OtherCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - ('a' - 'A'));
    return c;
}

} // namespace CharClass
