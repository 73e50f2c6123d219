/*
 * Turns bytes into text and text into bytes for the basic types, without depending on the host's
 * byte order. FormatValue checks the range, gathers the bytes into one 64-bit raw value and prints
 * it by type. ParseValue goes the other way: a reader for the type's family fills the raw value,
 * which is then written out lowest byte first. The number readers share SkipSpaceAndSign, and the
 * integer ones also share ReadMagnitude, which knows no sign.
 */
#include "structview/StructValue.h"

#include "structview/StructDefs.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The values are the type indices, in the order of the keywords, and must stay in step with
// StructTypeSize.
enum : int {
    tChar = 1,
    tU1,
    tU2,
    tU4,
    tU8,
    tS1,
    tS2,
    tS4,
    tS8,
    tF4,
    tF8,
};

// Starts at the last byte, so the bytes 34 12 give 0x12, then 0x1234.
uint64_t ReadLittle(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

int64_t SignExtend(uint64_t v, int nBytes) {
    if (nBytes >= 8)
        return int64_t(v);
    const uint64_t sign = uint64_t(1) << (nBytes * 8 - 1);
    // For the single byte 0xFE the sign bit is 0x80: the xor gives 0x7E, and subtracting 0x80
    // leaves -2.
    return int64_t((v ^ sign) - sign);
}

template <class T> std::string ToText(T value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// printf "%f" and "%.15E" without the locale's decimal point.
std::string FloatText(double v, bool bScientific) {
    // Fixed notation needs the room: the largest double has 309 digits before the point.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v,
                             bScientific ? std::chars_format::scientific : std::chars_format::fixed,
                             bScientific ? 15 : 6);
    std::string s(buf, res.ptr);
    if (bScientific)
        for (char& c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any base in use, so the one test against the base also rejects characters that
    // are no digits.
    return 99;
}

// White space and a sign, as the scanf conversions take them; true when negative.
bool SkipSpaceAndSign(std::string_view& s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    const bool bNegative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    return bNegative;
}

// The magnitude of an integer as strtoull reads it (nBase 0: 0x hexadecimal, leading 0
// octal, else decimal), saturated; no value when no digit is there.
std::optional<uint64_t> ReadMagnitude(std::string_view s, int nBase, bool& bOverflow) {
    if (nBase == 0) {
        nBase = 10;
        // Needs a digit after the x: "0x" alone falls to octal and reads as its 0.
        if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s.size() > 2 &&
            DigitValue(s[2]) < 16) {
            nBase = 16;
            s.remove_prefix(2);
        } else if (!s.empty() && s[0] == '0') {
            nBase = 8;
        }
    }
    bOverflow = false;
    uint64_t v = 0;
    size_t i = 0;
    for (; i < s.size() && DigitValue(s[i]) < nBase; ++i) {
        const uint64_t d = uint64_t(DigitValue(s[i]));
        // Tells whether v * nBase + d would pass the limit without computing it. In base 10,
        // 1844674407370955161 may take a 5 but not a 6. Digits after an overflow are still read.
        if (v > (std::numeric_limits<uint64_t>::max() - d) / uint64_t(nBase))
            bOverflow = true;
        else
            v = v * uint64_t(nBase) + d;
    }
    if (i == 0)
        return std::nullopt;
    return bOverflow ? std::numeric_limits<uint64_t>::max() : v;
}

// strtoull: a negative number wraps around.
std::optional<uint64_t> ReadUnsigned(std::string_view s) {
    const bool bNegative = SkipSpaceAndSign(s);
    bool bOverflow = false;
    std::optional<uint64_t> v = ReadMagnitude(s, 10, bOverflow);
    if (!v)
        return std::nullopt;
    // "-1" gives 2^64 - 1, which a one-byte type later cuts to 255; an overflowed number stays at
    // the maximum whatever its sign.
    return bNegative && !bOverflow ? uint64_t(0) - *v : *v;
}

// strtoll: saturated at the ends of the signed range.
std::optional<int64_t> ReadSigned(std::string_view s, int nBase) {
    const bool bNegative = SkipSpaceAndSign(s);
    bool bOverflow = false;
    std::optional<uint64_t> v = ReadMagnitude(s, nBase, bOverflow);
    if (!v)
        return std::nullopt;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    // The lowest int64_t has a magnitude of kMax + 1, so it comes from the saturated branch;
    // negating it as an int64_t would not be possible.
    if (bNegative)
        return *v > kMax ? std::numeric_limits<int64_t>::min() : -int64_t(*v);
    return *v > kMax ? std::numeric_limits<int64_t>::max() : int64_t(*v);
}

// strtof and strtod without the locale: decimal, 0x hexadecimal, inf and nan.
template <class T> std::optional<T> ReadFloat(std::string_view s) {
    const bool bNegative = SkipSpaceAndSign(s);
    // from_chars accepts a minus of its own, so "+-5" would pass without this test.
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        return std::nullopt;
    std::chars_format fmt = std::chars_format::general;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        (DigitValue(s[2]) < 16 || s[2] == '.')) {
        fmt = std::chars_format::hex;
        s.remove_prefix(2);
    }
    T v{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, fmt);
    if (res.ptr == s.data())
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero, too large overflows to infinity.
        const std::string_view num(s.data(), size_t(res.ptr - s.data()));
        const size_t nExp = num.find_first_of(fmt == std::chars_format::hex ? "pP" : "eE");
        const bool bTiny =
            nExp != std::string_view::npos && nExp + 1 < num.size() && num[nExp + 1] == '-';
        v = bTiny ? T(0) : std::numeric_limits<T>::infinity();
    }
    return bNegative ? -v : v;
}

} // namespace

std::string FormatValue(int nType, const uint8_t* pData, int64_t nSize, int64_t nPos,
                        int64_t nSlot) {
    if (nType <= 0 || nType >= kStructTypes)
        return {};
    // Subtracting keeps the test from overflowing, as nPos + nSlot could. The slot is checked
    // rather than the type's bytes, so it must not be smaller than them.
    if (!pData || nPos < 0 || nSlot < 0 || nPos > nSize || nSlot > nSize - nPos)
        return "?";
    const uint8_t* p = pData + nPos;
    const int nBytes = StructTypeSize(nType);
    const uint64_t raw = ReadLittle(p, nBytes);
    switch (nType) {
    case tChar: {
        const auto c = static_cast<signed char>(p[0]);
        // As a signed char a byte of 128 and above is negative, so the first comparison catches it
        // too.
        return c < 32 || c == 127 ? std::string("?") : std::string(1, char(p[0]));
    }
    case tU1:
    case tU2:
    case tU4:
    case tU8:
        return ToText(raw);
    case tS1:
    case tS2:
    case tS4:
    case tS8:
        return ToText(SignExtend(raw, nBytes));
    case tF4: {
        float f;
        const auto bits = uint32_t(raw);
        std::memcpy(&f, &bits, 4);
        return FloatText(double(f), false);
    }
    default: {
        double d;
        std::memcpy(&d, &raw, 8);
        return FloatText(d, true);
    }
    }
}

std::optional<std::vector<uint8_t>> ParseValue(int nType, std::string_view text, int nSlot) {
    const int nBytes = StructTypeSize(nType);
    if (nBytes == 0 || nSlot < nBytes)
        return std::nullopt;
    uint64_t raw = 0;
    switch (nType) {
    case tChar:
        raw = text.empty() ? 0 : static_cast<unsigned char>(text.front());
        break;
    case tU1:
    case tU2:
    case tU4:
    case tU8: {
        const std::optional<uint64_t> v = ReadUnsigned(text);
        if (!v)
            return std::nullopt;
        raw = *v;
        break;
    }
    case tS1:
    case tS2:
    case tS4:
    case tS8: {
        // Base 0 lets the text choose: "010" is 8 for the smaller types but 10 for tS8.
        const std::optional<int64_t> v = ReadSigned(text, nType == tS8 ? 10 : 0);
        if (!v)
            return std::nullopt;
        raw = uint64_t(*v);
        break;
    }
    case tF4: {
        const std::optional<float> v = ReadFloat<float>(text);
        if (!v)
            return std::nullopt;
        uint32_t bits;
        std::memcpy(&bits, &*v, 4);
        raw = bits;
        break;
    }
    default: {
        const std::optional<double> v = ReadFloat<double>(text);
        if (!v)
            return std::nullopt;
        std::memcpy(&raw, &*v, 8);
        break;
    }
    }
    std::vector<uint8_t> bytes(size_t(nSlot), 0);
    // 300 for tU1 in a slot of 4 gives 44, 0, 0, 0. The padding is zero for negative values as
    // well: -2 as tS2 gives FE FF 00 00.
    for (int i = 0; i < nBytes; ++i)
        bytes[size_t(i)] = uint8_t(raw >> (8 * i));
    return bytes;
}
