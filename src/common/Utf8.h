// UTF-8 sequences in a byte text. The text stays bytes: these helpers only tell where a
// character starts and ends, what it is, and how a character becomes bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// How a text document shows and takes its bytes.
enum class ETextEncoding : uint8_t { Windows1252, Utf8 };

namespace Utf8 {

constexpr uint32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at p (1 to 4; 1 for ASCII), or 0 when the byte at p does
// not start one within [p, end): a stray continuation, an overlong form, a surrogate, a value
// past U+10FFFF or a cut sequence.
int SequenceLength(const unsigned char* p, const unsigned char* end);
inline int SequenceLength(const char* p, const char* end) {
    return SequenceLength(reinterpret_cast<const unsigned char*>(p),
                          reinterpret_cast<const unsigned char*>(end));
}
// The code point of a well-formed sequence of length n (from SequenceLength).
uint32_t Decode(const char* p, int n);
// Writes the code point (a scalar value) as UTF-8; returns the length, 0 for a surrogate or a
// value past U+10FFFF.
int Encode(uint32_t cp, char out[4]);

// Start of the character that ends at pos, never before lineStart: steps back over a whole
// sequence, or one byte when the bytes before pos do not end a sequence.
int PrevStart(const char* text, int lineStart, int pos);
// End of the character that starts at pos (pos < end): one byte for an invalid one.
inline int NextEnd(const char* text, int pos, int end) {
    const int n = SequenceLength(text + pos, text + end);
    return pos + (n > 0 ? n : 1);
}

// Start of the well-formed sequence that pos stands inside (past its first byte), else pos.
int CharStart(const char* text, int pos, int end);

// The character at pos (pos < end) as a view shows it: returns its length and sets cp, or 1
// with U+FFFD for a byte that starts no well-formed sequence.
inline int CharAt(const char* text, int pos, int end, uint32_t& cp) {
    const int n = SequenceLength(text + pos, text + end);
    cp = n > 0 ? Decode(text + pos, n) : kReplacement;
    return n > 0 ? n : 1;
}

// True for the characters that East Asian text lays out two cells wide (the Wide and Fullwidth
// blocks: Hangul Jamo, CJK, kana, Hangul syllables, fullwidth forms, wide emoji).
bool IsWide(uint32_t cp);
// The cells of a fixed-pitch layout a character takes at the least.
inline int Cells(uint32_t cp) {
    return IsWide(cp) ? 2 : 1;
}

bool HasBom(const char* p, size_t n);
// True when [p, p+n) is well-formed UTF-8; multiByte tells whether any sequence is longer than
// one byte. Pure ASCII runs are checked eight bytes at a time.
bool IsValid(const char* p, size_t n, bool* multiByte = nullptr);

} // namespace Utf8

// UTF-8 when the text begins with the byte order mark, or is well-formed and holds at least one
// multi-byte sequence; Windows-1252 otherwise.
ETextEncoding DetectTextEncoding(const char* p, size_t n);
