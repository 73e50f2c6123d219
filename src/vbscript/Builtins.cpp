/*
 * Implements built-in functions and constants of the script language and finds them by lower-case
 * name. VbFindBuiltin searches a map made from the table here and the date and text tables;
 * VbCallBuiltin checks the arguments and makes the call. Because of that check, a function can
 * index its required arguments directly, while optional ones go through Given or LongArg. Strings
 * are handled as bytes, so lengths and positions count bytes. Failures leave as CScriptError, and
 * the random seed, the clock and the message boxes belong to CVbRuntime.
 */
#include "vbscript/Builtins.h"

#include "vbscript/BuiltinsDate.h"

#include "vbscript/Dispatch.h"
#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

using Args = std::vector<CVariant>;

[[noreturn]] void Fail(int n) {
    throw CScriptError(n);
}

// Optional arguments are read through here, even at an index past the end of the list, so callers
// need no size check.
const CVariant& Arg(const Args& a, size_t i) {
    return ArgOrMissing(a, i);
}
bool Given(const Args& a, size_t i) {
    return !Arg(a, i).IsMissing();
}
bool AnyNull(const Args& a, size_t n) {
    for (size_t i = 0; i < n && i < a.size(); ++i)
        if (a[i].IsNull())
            return true;
    return false;
}
// The default stands in only for an argument that was left out; a given one is converted, with
// whatever error that raises.
int32_t LongArg(const Args& a, size_t i, int32_t nDefault) {
    return Given(a, i) ? VbToLong(a[i]) : nDefault;
}
// Reads the compare mode: 0 or left out compares exactly, 1 ignores case, and other values are an
// error.
bool TextCompare(const Args& a, size_t i) {
    int32_t n = LongArg(a, i, 0);
    if (n < 0 || n > 1)
        Fail(vbeInvalidCall);
    return n == 1;
}
CVariant Str(std::string s) {
    return CVariant::String(std::move(s));
}

// 1-based position of what in s at or after 1-based start, 0 when absent.
size_t Find(const std::string& s, const std::string& what, size_t nStart, bool bText) {
    // An empty search text is found right at the start position, up to one past the end: in "abc"
    // start 4 gives 4 and start 5 gives 0.
    if (what.empty())
        return nStart <= s.size() + 1 ? nStart : 0;
    if (nStart > s.size())
        return 0;
    auto eq = [bText](char x, char y) { return bText ? VbLowerChar(x) == VbLowerChar(y) : x == y; };
    // The start must be at least 1, since 1 is subtracted for the offset. Looking for "c" in
    // "abcabc" from 4 begins at offset 3, hits offset 5 and returns 6.
    auto it = std::search(s.begin() + static_cast<ptrdiff_t>(nStart - 1), s.end(), what.begin(),
                          what.end(), eq);
    return it == s.end() ? 0 : static_cast<size_t>(it - s.begin()) + 1;
}

CVariant FnLen(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    // VbStrOf is given t as storage, so t has to stay in scope as long as the returned reference
    // is used. The same pattern recurs below.
    std::string t;
    return CVariant::Long(static_cast<int32_t>(VbStrOf(a[0], t).size()));
}

CVariant FnLeft(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    int32_t n = VbToLong(a[1]);
    if (n < 0)
        Fail(vbeInvalidCall);
    std::string t;
    // substr stops at the end of the text, so a count larger than the length returns all of it.
    return Str(VbStrOf(a[0], t).substr(0, static_cast<size_t>(n)));
}

CVariant FnRight(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    int32_t n = VbToLong(a[1]);
    if (n < 0)
        Fail(vbeInvalidCall);
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    // Limiting k to the length keeps the unsigned subtraction below from wrapping: Right("abc", 5)
    // takes k = 3 and starts at offset 0.
    size_t k = std::min(s.size(), static_cast<size_t>(n));
    return Str(s.substr(s.size() - k));
}

CVariant FnMid(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    int32_t nStart = VbToLong(a[1]);
    // A length left out becomes the largest Long, and substr cuts it at the end of the text.
    int32_t nLen = LongArg(a, 2, INT32_MAX);
    if (nStart < 1 || nLen < 0)
        Fail(vbeInvalidCall);
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    // substr throws for an offset beyond the end, so a start past the text is answered here.
    // Mid("hello", 2, 3) goes on to substr(1, 3), "ell".
    if (static_cast<size_t>(nStart) > s.size())
        return Str("");
    return Str(s.substr(static_cast<size_t>(nStart - 1), static_cast<size_t>(nLen)));
}

CVariant FnInStr(CVbRuntime&, const Args& a) {
    size_t i = 0;
    int32_t nStart = 1;
    // With three or more arguments the first is the start position and the texts move up by one,
    // which i accounts for. A Null start is an error, while a Null text gives a Null result.
    if (a.size() >= 3) {
        if (a[0].IsNull())
            Fail(vbeInvalidNull);
        nStart = VbToLong(a[0]);
        i = 1;
    }
    if (nStart < 1)
        Fail(vbeInvalidCall);
    bool bText = TextCompare(a, i + 2);
    if (a[i].IsNull() || a[i + 1].IsNull())
        return CVariant::Null();
    std::string t0, t1;
    size_t n = Find(VbStrOf(a[i], t0), VbStrOf(a[i + 1], t1), static_cast<size_t>(nStart), bText);
    return CVariant::Long(static_cast<int32_t>(n));
}

CVariant FnInStrRev(CVbRuntime&, const Args& a) {
    if (a[0].IsNull() || a[1].IsNull())
        return CVariant::Null();
    std::string t0, t1;
    const std::string &s = VbStrOf(a[0], t0), &what = VbStrOf(a[1], t1);
    int32_t nStart = LongArg(a, 2, -1);
    bool bText = TextCompare(a, 3);
    if (nStart == -1)
        nStart = static_cast<int32_t>(s.size());
    if (nStart < 1) {
        if (nStart == 0 || nStart < -1)
            Fail(vbeInvalidCall);
    }
    if (static_cast<size_t>(nStart) > s.size())
        return CVariant::Long(0);
    if (what.empty())
        return CVariant::Long(nStart);
    // The match must end at or before nStart, so the first candidate is nStart - length + 1, then
    // downwards. For "bc" in "abcabc" from 6 that is 5, a hit; from 5 it tries 4 and 3 and returns
    // 2. The signed 64-bit type lets p fall below 1 when the search text is longer than the room
    // for it.
    for (int64_t p = nStart - static_cast<int64_t>(what.size()) + 1; p >= 1; --p)
        if (Find(s, what, static_cast<size_t>(p), bText) == static_cast<size_t>(p))
            return CVariant::Long(static_cast<int32_t>(p));
    return CVariant::Long(0);
}

template <std::string (*F)(std::string)> CVariant FnCase(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    return Str(F(VbToStr(a[0])));
}

// Strips spaces only; tabs and line breaks stay. The b < e test ends the loop on a text of nothing
// but spaces.
template <bool bLeft, bool bRight> CVariant FnTrim(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    size_t b = 0, e = s.size();
    while (bLeft && b < e && s[b] == ' ')
        ++b;
    while (bRight && e > b && s[e - 1] == ' ')
        --e;
    return Str(s.substr(b, e - b));
}

// The result begins at the start position, and text before it is not returned. Replace("abcabc",
// "b", "x", 3) copies "ca", adds "x" and then the rest, "c", giving "caxc".
CVariant FnReplace(CVbRuntime&, const Args& a) {
    if (AnyNull(a, 3))
        return CVariant::Null();
    std::string t0, t1, t2;
    const std::string &s = VbStrOf(a[0], t0), &what = VbStrOf(a[1], t1), &with = VbStrOf(a[2], t2);
    int32_t nStart = LongArg(a, 3, 1), nCount = LongArg(a, 4, -1);
    bool bText = TextCompare(a, 5);
    if (nStart < 1 || nCount < -1)
        Fail(vbeInvalidCall);
    if (static_cast<size_t>(nStart) > s.size())
        return Str("");
    std::string out;
    size_t pos = static_cast<size_t>(nStart);
    // A count of -1 never runs out, as only positive counts are lowered. An empty search text or a
    // count of 0 skips the loop, and the text from the start position is returned unchanged.
    while (!what.empty() && nCount != 0) {
        size_t f = Find(s, what, pos, bText);
        if (!f)
            break;
        out.append(s, pos - 1, f - pos).append(with);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again.
        pos = f + what.size();
        if (nCount > 0)
            --nCount;
    }
    out.append(s, pos - 1);
    return Str(std::move(out));
}

// Wraps the values as a one-dimensional array from index 0. The upper bound is the size minus 1,
// so an empty array has -1.
CVariant MakeArray(std::vector<CVariant> v) {
    auto arr = std::make_shared<CVbArray>();
    arr->m_vUpper.push_back(static_cast<int32_t>(v.size()) - 1);
    arr->m_vData = std::move(v);
    return CVariant::Array(std::move(arr));
}

CVariant FnSplit(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    std::string delim = Given(a, 1) ? VbToStr(a[1]) : " ";
    int32_t nCount = LongArg(a, 2, -1);
    bool bText = TextCompare(a, 3);
    if (nCount < -1)
        Fail(vbeInvalidCall);
    std::vector<CVariant> parts;
    // An empty text gives an array with no elements, not one holding an empty string.
    if (s.empty() || nCount == 0)
        return MakeArray({});
    size_t pos = 1;
    // The loop stops one part short of the limit, so the last part takes the whole remainder:
    // Split("a,b,c", ",", 2) gives "a" and "b,c". An empty delimiter leaves the text in one piece.
    while (!delim.empty() && (nCount < 0 || static_cast<int32_t>(parts.size()) < nCount - 1)) {
        size_t f = Find(s, delim, pos, bText);
        if (!f)
            break;
        parts.push_back(Str(s.substr(pos - 1, f - pos)));
        pos = f + delim.size();
    }
    // After a trailing delimiter pos - 1 equals the length, which substr accepts, so "a," yields
    // "a" and an empty part.
    parts.push_back(Str(s.substr(pos - 1)));
    return MakeArray(std::move(parts));
}

// m_vUpper has one entry per dimension, so anything but exactly one entry is a type mismatch.
const CVbArray& OneDimArray(const CVariant& v) {
    if (!v.IsArray() || v.Arr()->m_vUpper.size() != 1)
        Fail(vbeTypeMismatch);
    return *v.Arr();
}

CVariant FnJoin(CVbRuntime&, const Args& a) {
    const CVbArray& arr = OneDimArray(a[0]);
    std::string delim = Given(a, 1) ? VbToStr(a[1]) : " ";
    std::string out;
    for (size_t i = 0; i < arr.m_vData.size(); ++i) {
        if (i)
            out += delim;
        VbAppendConcat(out, arr.m_vData[i]);
    }
    return Str(std::move(out));
}

CVariant FnSpace(CVbRuntime&, const Args& a) {
    int32_t n = VbToLong(a[0]);
    if (n < 0)
        Fail(vbeInvalidCall);
    return Str(std::string(static_cast<size_t>(n), ' '));
}

CVariant FnString(CVbRuntime&, const Args& a) {
    if (a[0].IsNull() || a[1].IsNull())
        return CVariant::Null();
    int32_t n = VbToLong(a[0]);
    if (n < 0)
        Fail(vbeInvalidCall);
    char c;
    // A string supplies its first byte; anything else is taken as a character code, of which only
    // the low 8 bits count: 321 & 255 is 65, "A".
    if (a[1].IsString()) {
        if (a[1].Str().empty())
            Fail(vbeInvalidCall);
        c = a[1].Str()[0];
    } else {
        c = static_cast<char>(VbToLong(a[1]) & 0xFF);
    }
    return Str(std::string(static_cast<size_t>(n), c));
}

CVariant FnStrReverse(CVbRuntime&, const Args& a) {
    // Null raises an error here, unlike in the functions above that pass it through.
    if (a[0].IsNull())
        Fail(vbeInvalidNull);
    std::string s = VbToStr(a[0]);
    std::reverse(s.begin(), s.end());
    return Str(s);
}

CVariant FnStrComp(CVbRuntime&, const Args& a) {
    bool bText = TextCompare(a, 2);
    if (a[0].IsNull() || a[1].IsNull())
        return CVariant::Null();
    std::string t0, t1;
    return CVariant::Integer(VbCompareStrings(VbStrOf(a[0], t0), VbStrOf(a[1], t1), bText));
}

CVariant FnChr(CVbRuntime&, const Args& a) {
    int32_t n = VbToLong(a[0]);
    if (n < 0 || n > 255)
        Fail(vbeInvalidCall);
    return Str(std::string(1, static_cast<char>(n)));
}

// Code points above 255 are written as UTF-8; the rest stay single bytes.
CVariant FnChrW(CVbRuntime&, const Args& a) {
    int32_t n = VbToLong(a[0]);
    if (n < -32768 || n > 65535)
        Fail(vbeInvalidCall);
    // Negative codes are the upper half of the 16-bit range: -1 becomes 65535.
    if (n < 0)
        n += 65536;
    std::string s;
    if (n < 256) {
        s += static_cast<char>(n);
    } else if (n < 0x800) {
        s += static_cast<char>(0xC0 | (n >> 6));
        s += static_cast<char>(0x80 | (n & 0x3F));
    } else {
        // Three bytes carry 4, 6 and 6 bits of the code: 0x20AC becomes E2 82 AC.
        s += static_cast<char>(0xE0 | (n >> 12));
        s += static_cast<char>(0x80 | ((n >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (n & 0x3F));
    }
    return Str(s);
}

CVariant FnAsc(CVbRuntime&, const Args& a) {
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    if (s.empty())
        Fail(vbeInvalidCall);
    // Without the unsigned cast a byte above 127 could come out negative.
    return CVariant::Integer(static_cast<unsigned char>(s[0]));
}

CVariant FnAscW(CVbRuntime& rt, const Args& a) {
    std::string t;
    const std::string& s = VbStrOf(a[0], t);
    if (s.empty())
        Fail(vbeInvalidCall);
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Tells whether byte i exists and is a UTF-8 continuation byte, so a sequence cut short is not
    // read past its end.
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    // C4 is the first lead byte ChrW writes, for code 256 (C4 80). Pairs with a lower lead byte
    // stand for codes under 256, which ChrW keeps as single bytes, so they fall through to FnAsc.
    if ((b(0) & 0xE0) == 0xC0 && cont(1) && b(0) >= 0xC4)
        return CVariant::Long(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
    if ((b(0) & 0xF0) == 0xE0 && cont(1) && cont(2))
        return CVariant::Long(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    return FnAsc(rt, a);
}

CVariant FnCStr(CVbRuntime&, const Args& a) {
    if (a[0].IsString())
        return a[0];
    return Str(VbToStr(a[0]));
}
CVariant FnCInt(CVbRuntime&, const Args& a) {
    return CVariant::Integer(VbToInteger(a[0]));
}
CVariant FnCLng(CVbRuntime&, const Args& a) {
    return CVariant::Long(VbToLong(a[0]));
}
CVariant FnCSng(CVbRuntime&, const Args& a) {
    return CVariant::Single(static_cast<float>(VbToSingle(a[0])));
}
CVariant FnCDbl(CVbRuntime&, const Args& a) {
    return CVariant::Double(VbToDouble(a[0]));
}
CVariant FnCBool(CVbRuntime&, const Args& a) {
    return CVariant::Bool(VbToBool(a[0]));
}
CVariant FnCDate(CVbRuntime&, const Args& a) {
    return CVariant::Date(VbToDate(a[0]));
}
CVariant FnCByte(CVbRuntime&, const Args& a) {
    // Unlike Chr, a value outside 0 to 255 counts as an overflow here, not as an invalid call.
    int32_t n = VbToLong(a[0]);
    if (n < 0 || n > 255)
        Fail(vbeOverflow);
    return CVariant::Byte(n);
}

// Int, Fix, Abs: integral subtypes keep their type, the rest become Double.
template <int kOp> CVariant FnRounding(CVbRuntime&, const Args& a) {
    CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    if (v.IsEmpty())
        return CVariant::Integer(0);
    if (v.IsIntegral() && v.Type() != CVariant::vtBoolean) {
        if (kOp != 2 || v.IntValue() >= 0)
            return v;
        // The smallest value of a signed type has no positive counterpart, so the sign change is
        // left to VbNegate.
        return VbNegate(v);
    }
    // A Boolean comes back as an Integer, so it cannot take the branch above that returns the
    // value in its own type.
    if (v.Type() == CVariant::vtBoolean)
        return CVariant::Integer(kOp == 2 ? std::abs(v.IntValue()) : v.IntValue());
    double d = VbToDouble(v);
    // The three differ for negative values: -2.5 gives -3 for Int, -2 for Fix and 2.5 for Abs.
    double r = kOp == 0 ? std::floor(d) : kOp == 1 ? std::trunc(d) : std::fabs(d);
    if (v.Type() == CVariant::vtSingle)
        return CVariant::Single(static_cast<float>(r));
    // A Date stays a Date, so Int of a date and time is that day at midnight.
    return v.Type() == CVariant::vtDate ? CVariant::Date(r) : CVariant::Double(r);
}

CVariant FnSgn(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    double d = VbToDouble(a[0]);
    return CVariant::Integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}

CVariant FnSqr(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    double d = VbToDouble(a[0]);
    if (d < 0)
        Fail(vbeInvalidCall);
    return CVariant::Double(std::sqrt(d));
}

CVariant FnRound(CVbRuntime&, const Args& a) {
    CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    int32_t nDigits = LongArg(a, 1, 0);
    if (nDigits < 0)
        Fail(vbeInvalidCall);
    if (v.IsIntegral() && v.Type() != CVariant::vtBoolean)
        return v;
    // Scales up, rounds to a whole number and scales back: 1.234 with 2 digits goes through 123.4
    // and 123 to 1.23. The exponent stops at 22 because 10^22 is the largest power of ten a double
    // holds exactly.
    double d = VbToDouble(v), f = std::pow(10.0, std::min(nDigits, 22));
    double r = VbRoundEven(d * f) / f;
    // When scaling overflows or gets near the limit of a double, the value is returned unrounded.
    if (!std::isfinite(r) || std::fabs(d * f) > 1e300)
        r = d;
    if (v.Type() == CVariant::vtSingle)
        return CVariant::Single(static_cast<float>(r));
    return v.Type() == CVariant::vtBoolean ? CVariant::Integer(static_cast<int32_t>(r))
                                           : CVariant::Double(r);
}

// Returns the bit pattern of the value as a float; memcpy is the way to do this without breaking
// the aliasing rules.
uint32_t FloatBits(double d) {
    float f = static_cast<float>(d);
    uint32_t n;
    std::memcpy(&n, &f, sizeof n);
    return n;
}

// Zero repeats the last number, a negative argument first sets the seed from its own bits, and a
// positive or absent one moves on. The same negative argument therefore always gives the same
// number and restarts the same sequence.
CVariant FnRnd(CVbRuntime& rt, const Args& a) {
    double d = Given(a, 0) ? VbToDouble(a[0]) : 1;
    if (d == 0)
        return CVariant::Double(rt.m_dLastRnd);
    if (d < 0) {
        uint32_t n = FloatBits(d);
        // The mask drops the top byte, so that byte is added in at the bottom first. For -1 the
        // bits are BF800000, and the seed becomes 8000BF.
        rt.m_nRndSeed = (n + (n >> 24)) & 0xFFFFFF;
    }
    // The seed keeps 24 bits. Wrapping in the 32-bit product does no harm, as it leaves the low 24
    // bits unchanged. Dividing by 2^24 gives a result from 0 up to but not including 1; seed 0
    // leads to 12820163 / 16777216, about 0.764.
    rt.m_nRndSeed = (rt.m_nRndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
    rt.m_dLastRnd = rt.m_nRndSeed / 16777216.0;
    return CVariant::Double(rt.m_dLastRnd);
}

CVariant FnRandomize(CVbRuntime& rt, const Args& a) {
    double d;
    // With no argument the clock supplies the value, turned from days into seconds. With no clock
    // either, the seed is left alone.
    if (Given(a, 0))
        d = VbToDouble(a[0]);
    else if (rt.m_fnClock)
        d = rt.m_fnClock() * 86400.0;
    else
        return {};
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    uint32_t hi = static_cast<uint32_t>(bits >> 32);
    hi ^= hi >> 16;
    // Only bits 8 to 23 of the seed are replaced. The low byte survives, so the sequence after
    // Randomize depends on the earlier seed as well as on the argument.
    rt.m_nRndSeed = ((hi & 0xFFFF) << 8) | (rt.m_nRndSeed & 0xFF);
    return {};
}

template <int kBase> CVariant FnRadix(CVbRuntime&, const Args& a) {
    CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    int32_t n = VbToLong(v);
    bool bShort = (v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtByte ||
                   v.Type() == CVariant::vtBoolean || v.IsEmpty());
    // A negative value of a short type is cut to 16 bits, so Hex(-1) is FFFF for an Integer but
    // FFFFFFFF for a Long.
    uint32_t u = bShort && n < 0 ? static_cast<uint16_t>(n) : static_cast<uint32_t>(n);
    std::string s;
    // Digits come out lowest first and are reversed afterwards. The test at the end of the loop
    // makes zero print as "0".
    do {
        s += "0123456789ABCDEF"[u % kBase];
        u /= kBase;
    } while (u);
    std::reverse(s.begin(), s.end());
    return Str(s);
}

CVariant FnIsNumeric(CVbRuntime&, const Args& a) {
    const CVariant& v = a[0];
    double d;
    if (v.IsString())
        return CVariant::Bool(VbParseNumber(v.Str(), d));
    // Empty counts as numeric and a Date does not.
    return CVariant::Bool(v.IsEmpty() || (v.IsNumber() && v.Type() != CVariant::vtDate));
}

CVariant FnIsEmpty(CVbRuntime&, const Args& a) {
    return CVariant::Bool(a[0].IsEmpty());
}
CVariant FnIsNull(CVbRuntime&, const Args& a) {
    return CVariant::Bool(a[0].IsNull());
}
CVariant FnIsArray(CVbRuntime&, const Args& a) {
    return CVariant::Bool(a[0].IsArray());
}
CVariant FnIsObject(CVbRuntime&, const Args& a) {
    return CVariant::Bool(a[0].IsObject());
}
CVariant FnIsDate(CVbRuntime&, const Args& a) {
    if (a[0].Type() == CVariant::vtDate)
        return CVariant::Bool(true);
    if (!a[0].IsString())
        return CVariant::Bool(false);
    try {
        double d;
        // A text that reads as a plain number is not a date. For other text the conversion itself
        // is the test: the comma expression is true if VbToDate returns, and a script error means
        // no.
        return CVariant::Bool(!VbParseNumber(a[0].Str(), d) && (VbToDate(a[0]), true));
    } catch (CScriptError&) {
        return CVariant::Bool(false);
    }
}

// Dimensions count from 1. The lower bound is 0 for each dimension, but LBound still checks the
// array and the dimension. An empty array from Split has UBound -1.
template <bool bUpper> CVariant FnBound(CVbRuntime&, const Args& a) {
    if (!a[0].IsArray())
        Fail(vbeTypeMismatch);
    const CVbArray& arr = *a[0].Arr();
    int32_t nDim = LongArg(a, 1, 1);
    if (nDim < 1 || static_cast<size_t>(nDim) > arr.m_vUpper.size())
        Fail(vbeSubscript);
    return CVariant::Long(bUpper ? arr.m_vUpper[static_cast<size_t>(nDim - 1)] : 0);
}

CVariant FnArray(CVbRuntime&, const Args& a) {
    std::vector<CVariant> v;
    for (const CVariant& x : a)
        v.push_back(x.Detached());
    return MakeArray(std::move(v));
}

CVariant FnTypeName(CVbRuntime&, const Args& a) {
    const CVariant& v = a[0];
    switch (v.Type()) {
    case CVariant::vtEmpty:
        return Str("Empty");
    case CVariant::vtNull:
        return Str("Null");
    case CVariant::vtInteger:
        return Str("Integer");
    case CVariant::vtLong:
        return Str("Long");
    case CVariant::vtSingle:
        return Str("Single");
    case CVariant::vtDouble:
        return Str("Double");
    case CVariant::vtDate:
        return Str("Date");
    case CVariant::vtString:
        return Str("String");
    case CVariant::vtObject:
        // An object value may hold no object at all, which is reported as "Nothing".
        return Str(v.Obj() ? v.Obj()->TypeName() : "Nothing");
    case CVariant::vtError:
        return Str("Error");
    case CVariant::vtBoolean:
        return Str("Boolean");
    case CVariant::vtByte:
        return Str("Byte");
    case CVariant::vtArray:
        return Str("Variant()");
    }
    return Str("Unknown");
}

// An object with a default property stands for the type of that property's value.
CVariant FnVarType(CVbRuntime&, const Args& a) {
    const CVariant& v = a[0];
    if (v.IsObject() && v.Obj() && v.Obj()->MemberKind("") != IDispatchObject::mkNone)
        return CVariant::Integer(VbValueOf(v).Type());
    // The type number goes straight to the script, so the vt values have to agree with constants
    // such as vbString in VbFindConstant.
    return CVariant::Integer(v.Type());
}

// The clock gives a date serial, with the day in the whole part and the time in the fraction.
// Without a clock the time functions raise an error.
double Clock(CVbRuntime& rt) {
    if (!rt.m_fnClock)
        Fail(vbeInvalidCall);
    return rt.m_fnClock();
}

// Seconds since midnight of a date serial, with the clock's fraction.
double SecondsOfDay(double d) {
    return (d - std::floor(d)) * 86400.0;
}
// Now and Time keep whole seconds; only Timer shows the fraction.
double WholeSeconds(double d) {
    // A whole second stored as a fraction of a day can come out slightly too small, such as
    // 43200.9999999 for 43201. The small addition keeps floor from losing that second.
    return std::floor(d) + std::floor(SecondsOfDay(d) + 1e-6) / 86400.0;
}

CVariant FnNow(CVbRuntime& rt, const Args&) {
    return CVariant::Date(WholeSeconds(Clock(rt)));
}
CVariant FnDate(CVbRuntime& rt, const Args&) {
    return CVariant::Date(std::floor(Clock(rt)));
}
CVariant FnTime(CVbRuntime& rt, const Args&) {
    double d = WholeSeconds(Clock(rt));
    return CVariant::Date(d - std::floor(d));
}
CVariant FnTimer(CVbRuntime& rt, const Args&) {
    // Rounded to milliseconds, which hides the noise of the day fraction.
    return CVariant::Double(std::round(SecondsOfDay(Clock(rt)) * 1000) / 1000);
}

template <int kPart> CVariant FnDatePart(CVbRuntime&, const Args& a) {
    if (a[0].IsNull())
        return CVariant::Null();
    int p[6];
    // kPart picks from this order: year, month, day, hour, minute, second. The table entries at
    // the end rely on it.
    VbDateParts(VbToDate(a[0]), p[0], p[1], p[2], p[3], p[4], p[5]);
    return CVariant::Integer(p[kPart]);
}

CVariant FnMsgBox(CVbRuntime& rt, const Args& a) {
    std::string strPrompt = VbToStr(a[0]);
    int32_t nButtons = LongArg(a, 1, 0);
    std::string strTitle = Given(a, 2) ? VbToStr(a[2]) : std::string();
    // Without a handler the answer is 1, the same as vbOK. Arguments after the third are accepted
    // but not read.
    return CVariant::Integer(rt.m_fnMsgBox ? rt.m_fnMsgBox(strPrompt, nButtons, strTitle) : 1);
}

CVariant FnInputBox(CVbRuntime& rt, const Args& a) {
    std::string strPrompt = VbToStr(a[0]);
    std::string strTitle = Given(a, 1) ? VbToStr(a[1]) : std::string();
    std::string strDefault = Given(a, 2) ? VbToStr(a[2]) : std::string();
    if (!rt.m_fnInputBox)
        return {};
    std::optional<std::string> answer = rt.m_fnInputBox(strPrompt, strTitle, strDefault);
    // No answer gives Empty, while an empty entry gives an empty string, so a script can tell them
    // apart.
    return answer ? Str(*answer) : CVariant();
}

// Scripts have no way to other programs' objects.
CVariant FnCreateObject(CVbRuntime&, const Args& a) {
    // Serves both CreateObject and GetObject. GetObject may come without arguments, hence the
    // check before a[0] is read.
    throw CScriptError::Named(vbeCantCreate, a.empty() || a[0].IsMissing() ? "" : VbToStr(a[0]));
}

// Each row holds the name as shown in errors, the fewest and most arguments, and the function. The
// minimum must cover each argument the function indexes without a check.
const CVbBuiltin s_builtins[] = {
    {"Len", 1, 1, FnLen},
    {"Left", 2, 2, FnLeft},
    {"Right", 2, 2, FnRight},
    {"Mid", 2, 3, FnMid},
    {"InStr", 2, 4, FnInStr},
    {"InStrRev", 2, 4, FnInStrRev},
    {"LCase", 1, 1, FnCase<VbLower>},
    {"UCase", 1, 1, FnCase<VbUpper>},
    {"Trim", 1, 1, FnTrim<true, true>},
    {"LTrim", 1, 1, FnTrim<true, false>},
    {"RTrim", 1, 1, FnTrim<false, true>},
    {"Replace", 3, 6, FnReplace},
    {"Split", 1, 4, FnSplit},
    {"Join", 1, 2, FnJoin},
    {"Space", 1, 1, FnSpace},
    {"String", 2, 2, FnString},
    {"StrReverse", 1, 1, FnStrReverse},
    {"StrComp", 2, 3, FnStrComp},
    {"Chr", 1, 1, FnChr},
    {"Asc", 1, 1, FnAsc},
    {"ChrW", 1, 1, FnChrW},
    {"AscW", 1, 1, FnAscW},
    {"CStr", 1, 1, FnCStr},
    {"CInt", 1, 1, FnCInt},
    {"CLng", 1, 1, FnCLng},
    {"CSng", 1, 1, FnCSng},
    {"CDbl", 1, 1, FnCDbl},
    {"CBool", 1, 1, FnCBool},
    {"CByte", 1, 1, FnCByte},
    {"CDate", 1, 1, FnCDate},
    {"Int", 1, 1, FnRounding<0>},
    {"Fix", 1, 1, FnRounding<1>},
    {"Abs", 1, 1, FnRounding<2>},
    {"Sgn", 1, 1, FnSgn},
    {"Sqr", 1, 1, FnSqr},
    {"Round", 1, 2, FnRound},
    {"Rnd", 0, 1, FnRnd},
    {"Randomize", 0, 1, FnRandomize},
    {"Hex", 1, 1, FnRadix<16>},
    {"Oct", 1, 1, FnRadix<8>},
    {"IsNumeric", 1, 1, FnIsNumeric},
    {"IsEmpty", 1, 1, FnIsEmpty},
    {"IsNull", 1, 1, FnIsNull},
    {"IsArray", 1, 1, FnIsArray},
    {"IsObject", 1, 1, FnIsObject},
    {"IsDate", 1, 1, FnIsDate},
    {"UBound", 1, 2, FnBound<true>},
    {"LBound", 1, 2, FnBound<false>},
    {"Array", 0, 1 << 16, FnArray},
    {"TypeName", 1, 1, FnTypeName},
    {"VarType", 1, 1, FnVarType},
    {"Now", 0, 0, FnNow},
    {"Date", 0, 0, FnDate},
    {"Time", 0, 0, FnTime},
    {"Timer", 0, 0, FnTimer},
    {"Year", 1, 1, FnDatePart<0>},
    {"Month", 1, 1, FnDatePart<1>},
    {"Day", 1, 1, FnDatePart<2>},
    {"Hour", 1, 1, FnDatePart<3>},
    {"Minute", 1, 1, FnDatePart<4>},
    {"Second", 1, 1, FnDatePart<5>},
    {"MsgBox", 1, 5, FnMsgBox},
    {"InputBox", 1, 7, FnInputBox},
    {"CreateObject", 1, 2, FnCreateObject},
    {"GetObject", 0, 2, FnCreateObject},
};

} // namespace

const CVbBuiltin* VbFindBuiltin(const std::string& strLower) {
    // Built on the first call and kept. The caller must pass the name in lower case, since the
    // keys are lowered here. If a name is in two tables, emplace keeps the first, so the table
    // above wins over the date and text tables.
    static const auto s_map = [] {
        std::unordered_map<std::string, const CVbBuiltin*> m;
        for (std::span<const CVbBuiltin> table :
             {std::span<const CVbBuiltin>(s_builtins), VbDateBuiltins(), VbTextBuiltins()})
            for (const CVbBuiltin& b : table)
                m.emplace(VbLower(b.m_pszName), &b);
        return m;
    }();
    auto it = s_map.find(strLower);
    return it == s_map.end() ? nullptr : it->second;
}

const CVariant* VbFindConstant(const std::string& strLower) {
    static const std::unordered_map<std::string, CVariant> s_map = {
        {"vbcrlf", Str("\r\n")},
        {"vbcr", Str("\r")},
        {"vblf", Str("\n")},
        {"vbtab", Str("\t")},
        {"vbnewline", Str("\r\n")},
        {"vbnullstring", Str("")},
        {"vbnullchar", Str(std::string(1, '\0'))},
        {"vbformfeed", Str("\f")},
        {"vbverticaltab", Str("\v")},
        {"vbokonly", CVariant::Integer(0)},
        {"vbokcancel", CVariant::Integer(1)},
        {"vbabortretryignore", CVariant::Integer(2)},
        {"vbyesnocancel", CVariant::Integer(3)},
        {"vbyesno", CVariant::Integer(4)},
        {"vbretrycancel", CVariant::Integer(5)},
        {"vbcritical", CVariant::Integer(16)},
        {"vbquestion", CVariant::Integer(32)},
        {"vbexclamation", CVariant::Integer(48)},
        {"vbinformation", CVariant::Integer(64)},
        {"vbok", CVariant::Integer(1)},
        {"vbcancel", CVariant::Integer(2)},
        {"vbabort", CVariant::Integer(3)},
        {"vbretry", CVariant::Integer(4)},
        {"vbignore", CVariant::Integer(5)},
        {"vbyes", CVariant::Integer(6)},
        {"vbno", CVariant::Integer(7)},
        {"vbtrue", CVariant::Integer(-1)},
        {"vbfalse", CVariant::Integer(0)},
        {"vbusedefault", CVariant::Integer(-2)},
        {"vbbinarycompare", CVariant::Integer(0)},
        {"vbtextcompare", CVariant::Integer(1)},
        {"vbempty", CVariant::Integer(0)},
        {"vbnull", CVariant::Integer(1)},
        {"vbinteger", CVariant::Integer(2)},
        {"vblong", CVariant::Integer(3)},
        {"vbsingle", CVariant::Integer(4)},
        {"vbdouble", CVariant::Integer(5)},
        {"vbcurrency", CVariant::Integer(6)},
        {"vbdate", CVariant::Integer(7)},
        {"vbstring", CVariant::Integer(8)},
        {"vbobject", CVariant::Integer(9)},
        {"vberror", CVariant::Integer(10)},
        {"vbboolean", CVariant::Integer(11)},
        {"vbvariant", CVariant::Integer(12)},
        {"vbbyte", CVariant::Integer(17)},
        {"vbarray", CVariant::Integer(8192)},
        {"vbobjecterror", CVariant::Long(-2147221504)},
    };
    auto it = s_map.find(strLower);
    // Names not listed here are passed on to the date constants, whose answer, found or not, is
    // returned.
    return it == s_map.end() ? VbFindDateConstant(strLower) : &it->second;
}

// The count must lie within the limits of the table row, and no required argument may be left out,
// as in Left(, 2). Both cases raise the same error with the function's name, before the function
// runs.
CVariant VbCallBuiltin(const CVbBuiltin& fn, CVbRuntime& rt, const std::vector<CVariant>& vArgs) {
    int n = static_cast<int>(vArgs.size());
    if (n < fn.m_nMinArgs || n > fn.m_nMaxArgs)
        throw CScriptError::Named(vbeWrongArgs, fn.m_pszName);
    for (int i = 0; i < fn.m_nMinArgs; ++i)
        if (vArgs[static_cast<size_t>(i)].IsMissing())
            throw CScriptError::Named(vbeWrongArgs, fn.m_pszName);
    return fn.m_pfn(rt, vArgs);
}
