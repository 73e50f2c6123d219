#pragma once

// The character a byte stands for when shown (the Windows-1252 code page); the five bytes
// that code page leaves undefined map to the control characters of the same value.
char16_t AnsiToUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none for it.
int UnicodeToAnsi(char16_t ch);
