#pragma once

#include <string>

// The character a byte stands for when shown (the Windows-1252 code page); the five bytes
// that code page leaves undefined map to the control characters of the same value.
char16_t AnsiToUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none for it.
int UnicodeToAnsi(char16_t ch);

// The byte in the other case under the same code page: the ASCII letters, the accented
// letters of 0xC0-0xFE (not the signs 0xD7 and 0xF7), and the pairs 0x8A/0x9A, 0x8C/0x9C,
// 0x8E/0x9E and 0x9F/0xFF; any other byte unchanged.
unsigned char AnsiLowerByte(unsigned char c);
unsigned char AnsiUpperByte(unsigned char c);
std::string AnsiLower(std::string str);
std::string AnsiUpper(std::string str);
