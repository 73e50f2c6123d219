/*
 * Recognises, decodes and encodes UTF-8 in plain bytes, keeping no state between calls.
 * SequenceLength is the one judge of what is well formed: PrevStart, CharStart and IsValid all ask
 * it, and DetectTextEncoding rests on IsValid in turn. Decode checks nothing but the length it is
 * given, so that length must come from SequenceLength first.
 */
#include "common/Utf8.h"

#include <cstring>

namespace Utf8 {

namespace {

bool IsTail(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bounds of the second byte after a lead, which rule out overlong forms, surrogates and values
// past U+10FFFF.
void SecondRange(unsigned char lead, unsigned char& lo, unsigned char& hi) {
    lo = 0x80;
    hi = 0xBF;
    // Example: E0 80 80 would spell U+0000 in three bytes; the floor A0 makes U+0800 the smallest
    // value after E0.
    if (lead == 0xE0)
        lo = 0xA0;
    else if (lead == 0xED)
        hi = 0x9F;
    else if (lead == 0xF0)
        lo = 0x90;
    else if (lead == 0xF4)
        hi = 0x8F;
}

} // namespace

int SequenceLength(const unsigned char* p, const unsigned char* end) {
    if (p >= end)
        return 0;
    const unsigned char c = *p;
    if (c < 0x80)
        return 1;
    int n = 0;
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these leads
    // leave n at 0, as tail bytes do.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    // Must come before p[1] is read: a sequence cut off by end is refused without reading past it.
    if (n == 0 || end - p < n)
        return 0;
    unsigned char lo, hi;
    SecondRange(c, lo, hi);
    if (p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < n; ++i)
        if (!IsTail(p[i]))
            return 0;
    return n;
}

uint32_t Decode(const char* s, int n) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    switch (n) {
    case 1:
        return p[0];
    case 2:
        return (uint32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    // Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
    case 3:
        return (uint32_t(p[0] & 0x0F) << 12) | (uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    case 4:
        return (uint32_t(p[0] & 0x07) << 18) | (uint32_t(p[1] & 0x3F) << 12) |
               (uint32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    default:
        return kReplacement;
    }
}

int Encode(uint32_t cp, char out[4]) {
    auto put = [&](int i, uint32_t v) { out[i] = static_cast<char>(v); };
    if (cp < 0x80) {
        put(0, cp);
        return 1;
    }
    if (cp < 0x800) {
        put(0, 0xC0 | (cp >> 6));
        put(1, 0x80 | (cp & 0x3F));
        return 2;
    }
    // Surrogates would fit the three-byte form below, so they have to be turned away before it;
    // out is left unwritten.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    if (cp < 0x10000) {
        put(0, 0xE0 | (cp >> 12));
        put(1, 0x80 | ((cp >> 6) & 0x3F));
        put(2, 0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp > 0x10FFFF)
        return 0;
    put(0, 0xF0 | (cp >> 18));
    put(1, 0x80 | ((cp >> 12) & 0x3F));
    put(2, 0x80 | ((cp >> 6) & 0x3F));
    put(3, 0x80 | (cp & 0x3F));
    return 4;
}

int PrevStart(const char* text, int lineStart, int pos) {
    if (pos <= lineStart)
        return lineStart;
    // A sequence is at most 4 bytes: try the starts that would end exactly at pos.
    for (int back = 2; back <= 4 && pos - back >= lineStart; ++back) {
        const int start = pos - back;
        // The sequence must fill the gap up to pos exactly; a shorter one would leave stray bytes
        // between its end and pos.
        if (!IsTail(static_cast<unsigned char>(text[start])) &&
            SequenceLength(text + start, text + pos) == back)
            return start;
    }
    // Serves a one-byte character as well as a stray byte, which is why the loop can start at 2.
    return pos - 1;
}

int CharStart(const char* text, int pos, int end) {
    // A length above back means the sequence reaches past pos. With E2 82 AC at 0 and pos 2, back
    // 1 meets a tail byte and back 2 finds length 3, so the result is 0.
    for (int back = 1; back <= 3 && pos - back >= 0; ++back)
        if (SequenceLength(text + pos - back, text + end) > back)
            return pos - back;
    return pos;
}

bool IsWide(uint32_t cp) {
    struct CRange {
        uint32_t lo, hi;
    };
    static constexpr CRange kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // The ranges ascend, so anything below the first, such as ASCII, skips the search.
    if (cp < kWide[0].lo)
        return false;
    for (const CRange& r : kWide)
        if (cp >= r.lo && cp <= r.hi)
            return true;
    return false;
}

bool HasBom(const char* p, size_t n) {
    return n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
}

bool IsValid(const char* s, size_t n, bool* multiByte) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* end = p + n;
    bool multi = false;
    while (p < end) {
        // ASCII eight bytes at a time: the common case of source text.
        while (end - p >= 8) {
            uint64_t w;
            // Copied because p may be unaligned; the mask tests the top bit of all eight bytes, so
            // byte order does not matter.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int len = SequenceLength(p, end);
        if (len == 0)
            return false;
        multi = true;
        p += len;
    }
    // Written only on success: after a false return the caller's flag is unchanged.
    if (multiByte)
        *multiByte = multi;
    return true;
}

} // namespace Utf8

ETextEncoding DetectTextEncoding(const char* p, size_t n) {
    if (Utf8::HasBom(p, n))
        return ETextEncoding::Utf8;
    bool multi = false;
    // IsValid has to run first, since it sets multi. Pure ASCII and empty text are valid but leave
    // multi false, and so count as Windows-1252.
    return Utf8::IsValid(p, n, &multi) && multi ? ETextEncoding::Utf8 : ETextEncoding::Windows1252;
}
