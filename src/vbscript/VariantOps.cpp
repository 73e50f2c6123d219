/*
 * Carries out the operators on script values together with the conversions, comparisons and date
 * arithmetic they rest on. VbBinaryAny tries IntegerFastPath first, then hands the operands to a
 * helper for the operator's family. The arithmetic helpers pass both operands through Arith, which
 * resolves objects and turns strings into Doubles, and test for Null before converting, because
 * VbToDouble throws on Null. The result's subtype follows from the operand subtypes and from the
 * size of the value, so integer results widen through FitInt instead of wrapping. Nothing is kept
 * between calls; errors leave as exceptions through Fail.
 */
#include "vbscript/VariantOps.h"

#include "vbscript/Dispatch.h"
#include "vbscript/ScriptError.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Being noreturn, this can end a switch case in VbToDouble or VbToStr with no return or break
// after it.
[[noreturn]] void Fail(int n) {
    throw CScriptError(n);
}

// v itself, or for an object its default value kept in tmp: saves a copy on the common path.
const CVariant& Deref(const CVariant& v, CVariant& tmp) {
    if (!v.IsObject())
        return v;
    // The result refers to tmp from here on, so the caller's tmp must live as long as the
    // reference is used. VbValueOf throws rather than return an object, so callers need not test
    // for one again.
    tmp = VbValueOf(v);
    return tmp;
}

// The cast matters: isxdigit is undefined for negative values, which a plain char above 127 can
// be.
bool IsDigitOf(char c, int nBase) {
    if (nBase == 16)
        return std::isxdigit(static_cast<unsigned char>(c));
    return c >= '0' && c < '0' + nBase;
}

// &H / &O literals: 16-bit when they fit, else 32-bit, both as two's complement.
bool ParseRadix(const char* p, const char* pEnd, double& d) {
    // Octal is the default, so the letter O is optional: "&17" gives 1 * 8 + 7 = 15.
    int nBase = 8;
    if (p < pEnd && (*p == 'h' || *p == 'H'))
        nBase = 16, ++p;
    else if (p < pEnd && (*p == 'o' || *p == 'O'))
        ++p;
    // A prefix without digits, such as "&H", is not a number.
    if (p == pEnd)
        return false;
    uint64_t n = 0;
    for (; p < pEnd; ++p) {
        if (!IsDigitOf(*p, nBase))
            return false;
        n = n * nBase + (std::isdigit(static_cast<unsigned char>(*p))
                             ? *p - '0'
                             : std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10);
        // Checking after each digit keeps n below 2^32 before the next multiplication, so the
        // 64-bit value cannot overflow however long the text is.
        if (n > 0xFFFFFFFFull)
            return false;
    }
    // The value decides the width, not the number of digits: &HFFFF is -1, &H10000 is 65536 and
    // &HFFFFFFFF is -1 again.
    if (n <= 0xFFFF)
        d = static_cast<int16_t>(n);
    else
        d = static_cast<int32_t>(static_cast<uint32_t>(n));
    return true;
}

// Empty takes part in integer arithmetic as 0; IntOf supplies that value.
bool IsIntLike(const CVariant& v) {
    return v.IsIntegral() || v.IsEmpty();
}

// Integer rank for the result type: Byte 1, Integer 2, Long 3.
int IntRank(const CVariant& v) {
    switch (v.Type()) {
    case CVariant::vtByte:
        return 1;
    case CVariant::vtLong:
        return 3;
    default:
        return 2;
    }
}

int64_t IntOf(const CVariant& v) {
    return v.IsEmpty() ? 0 : v.IntValue();
}

// nRank is the narrowest subtype allowed, and the value may only widen it. Byte 200 + Byte 100 is
// 300 and becomes an Integer, Integer 32767 + 1 becomes a Long, and Long 2147483647 + 1 becomes a
// Double. A small result of rank 3 stays a Long.
CVariant FitInt(int64_t n, int nRank) {
    if (nRank <= 1 && n >= 0 && n <= 255)
        return CVariant::Byte(static_cast<int32_t>(n));
    if (nRank <= 2 && n >= -32768 && n <= 32767)
        return CVariant::Integer(static_cast<int32_t>(n));
    if (n >= INT32_MIN && n <= INT32_MAX)
        return CVariant::Long(static_cast<int32_t>(n));
    return CVariant::Double(static_cast<double>(n));
}

// Infinity and NaN never get into a variant by this route; both are reported as Overflow.
CVariant CheckedDouble(double d, bool bDate = false) {
    if (!std::isfinite(d))
        Fail(vbeOverflow);
    return bDate ? CVariant::Date(d) : CVariant::Double(d);
}

// A Single with a Single or a narrower subtype gives a Single (a Long, Double, Date or string
// makes it a Double).
bool SingleResult(const CVariant& a, const CVariant& b) {
    auto narrow = [](const CVariant& v) {
        const CVariant::EType t = v.Type();
        return t == CVariant::vtSingle || t == CVariant::vtInteger || t == CVariant::vtByte ||
               t == CVariant::vtBoolean || t == CVariant::vtEmpty;
    };
    return (a.Type() == CVariant::vtSingle || b.Type() == CVariant::vtSingle) && narrow(a) &&
           narrow(b);
}

// A Single result that does not fit a float becomes a Double.
CVariant SingleOrDouble(double d) {
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX)
        return CVariant::Single(static_cast<float>(d));
    return CheckedDouble(d);
}

// Operand of arithmetic: objects resolved, strings converted to Double.
CVariant Arith(const CVariant& v) {
    CVariant tmp;
    const CVariant& r = Deref(v, tmp);
    // Converting here means a numeric string counts as a Double when the result type is chosen, so
    // SingleResult refuses a Single paired with a string.
    if (r.IsString())
        return CVariant::Double(VbToDouble(r));
    if (r.IsArray() || r.IsMissing())
        Fail(vbeTypeMismatch);
    // Null is passed on, not refused: each caller tests for it and decides the result. The return
    // is a copy because r may refer to the local tmp.
    return r;
}

// Expects opAdd, opSub or opMul only; anything but the first two multiplies.
CVariant Arithmetic(EVbBinaryOp eOp, const CVariant& a0, const CVariant& b0) {
    CVariant a = Arith(a0), b = Arith(b0);
    if (a.IsNull() || b.IsNull())
        return CVariant::Null();
    if (IsIntLike(a) && IsIntLike(b)) {
        int64_t x = IntOf(a), y = IntOf(b);
        int nRank = std::max(IntRank(a), IntRank(b));
        if (a.IsEmpty() || b.IsEmpty())
            nRank = std::max(nRank, 2);
        // 64 bits hold the product of any two Long values, so FitInt sees the exact result and can
        // pick the subtype from it.
        int64_t r = eOp == opAdd ? x + y : eOp == opSub ? x - y : x * y;
        return FitInt(r, nRank);
    }
    double x = VbToDouble(a), y = VbToDouble(b);
    if (SingleResult(a, b))
        return SingleOrDouble(eOp == opAdd ? x + y : eOp == opSub ? x - y : x * y);
    // True when exactly one operand is a Date. Date + number and Date - number stay Dates, while
    // Date - Date, number - Date and every product are plain Doubles.
    bool bDate = (a.Type() == CVariant::vtDate) != (b.Type() == CVariant::vtDate);
    if (eOp == opAdd)
        return CheckedDouble(x + y, bDate);
    if (eOp == opSub)
        return CheckedDouble(x - y, bDate && a.Type() == CVariant::vtDate);
    return CheckedDouble(x * y);
}

CVariant IntegerDivision(EVbBinaryOp eOp, const CVariant& a0, const CVariant& b0) {
    CVariant a = Arith(a0), b = Arith(b0);
    if (a.IsNull() || b.IsNull())
        return CVariant::Null();
    int nRank = (IsIntLike(a) ? IntRank(a) : 3);
    nRank = std::max(nRank, IsIntLike(b) ? IntRank(b) : 3);
    int64_t x = VbToLong(a), y = VbToLong(b);
    if (y == 0)
        Fail(vbeDivByZero);
    return FitInt(eOp == opIntDiv ? x / y : x % y, nRank);
}

CVariant Division(const CVariant& a0, const CVariant& b0) {
    CVariant a = Arith(a0), b = Arith(b0);
    if (a.IsNull() || b.IsNull())
        return CVariant::Null();
    double x = VbToDouble(a), y = VbToDouble(b);
    // 0 / 0 is reported as Overflow, any other value over zero as division by zero.
    if (y == 0)
        Fail(x == 0 ? vbeOverflow : vbeDivByZero);
    if (SingleResult(a, b))
        return SingleOrDouble(x / y);
    return CheckedDouble(x / y);
}

CVariant Power(const CVariant& a0, const CVariant& b0) {
    CVariant a = Arith(a0), b = Arith(b0);
    if (a.IsNull() || b.IsNull())
        return CVariant::Null();
    double x = VbToDouble(a), y = VbToDouble(b);
    // pow gives NaN for a negative base with a fractional exponent, which CheckedDouble would
    // report as Overflow; testing first yields the proper error. The zero base below is caught
    // early for the same reason, since pow would return infinity.
    if (x < 0 && y != std::floor(y))
        Fail(vbeInvalidCall);
    if (x == 0 && y < 0)
        Fail(vbeDivByZero);
    return CheckedDouble(std::pow(x, y));
}

// The text `&` takes from v: a string's own bytes, a whole number written into buf, or another
// value's conversion kept in tmp.
std::string_view ConcatPiece(const CVariant& v, char (&buf)[16], std::string& tmp) {
    // The returned view points into v, buf or tmp, so all three must outlive it.
    switch (v.Type()) {
    case CVariant::vtNull:
        return {};
    case CVariant::vtString:
        return v.Str();
    case CVariant::vtInteger:
    case CVariant::vtLong:
    case CVariant::vtByte:
        // The longest 32-bit value, "-2147483648", takes 11 characters, so 16 are enough and
        // to_chars cannot fail. It writes no terminator; the length comes from the returned
        // pointer.
        return {buf, static_cast<size_t>(std::to_chars(buf, buf + 16, v.IntValue()).ptr - buf)};
    default:
        tmp = VbToStr(v);
        return tmp;
    }
}

} // namespace

void VbConcatInto(std::string& dst, const CVariant& a, const CVariant& b) {
    const auto simple = [](const CVariant& v) {
        return v.IsString() || v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong;
    };
    char bufA[16], bufB[16];
    // Strings and whole numbers need no temporary strings, so this pair skips constructing them.
    if (simple(a) && simple(b)) {
        const auto piece = [](const CVariant& v, char(&buf)[16]) {
            if (v.IsString())
                return std::string_view(v.Str());
            return std::string_view(
                buf, static_cast<size_t>(std::to_chars(buf, buf + 16, v.IntValue()).ptr - buf));
        };
        const std::string_view va = piece(a, bufA), vb = piece(b, bufB);
        // assign overwrites dst before vb is read, which is why neither operand may share dst's
        // bytes. Writing in place lets a dst with enough capacity be reused without allocating.
        dst.assign(va).append(vb);
        return;
    }
    std::string tmpA, tmpB;
    const std::string_view va = ConcatPiece(a, bufA, tmpA);
    const std::string_view vb = ConcatPiece(b, bufB, tmpB);
    dst.assign(va).append(vb);
}

namespace {

CVariant Concat(const CVariant& a0, const CVariant& b0) {
    CVariant ta, tb;
    const CVariant& a = Deref(a0, ta);
    const CVariant& b = Deref(b0, tb);
    // Only Null & Null is Null; a single Null adds no text to the other operand.
    if (a.IsNull() && b.IsNull())
        return CVariant::Null();
    char bufA[16], bufB[16];
    std::string tmpA, tmpB;
    const std::string_view va = ConcatPiece(a, bufA, tmpA);
    const std::string_view vb = ConcatPiece(b, bufB, tmpB);
    std::string s;
    s.reserve(va.size() + vb.size());
    s.append(va).append(vb);
    return CVariant::String(std::move(s));
}

// Logical operators: Boolean for two Booleans, else bitwise on Integer/Long.
CVariant Logical(EVbBinaryOp eOp, const CVariant& a0, const CVariant& b0) {
    CVariant a = VbValueOf(a0), b = VbValueOf(b0);
    // Truth is judged after rounding to a Long, so 0.4 counts as false.
    auto isTrue = [](const CVariant& v) { return !v.IsNull() && VbToLong(v) != 0; };
    auto isFalse = [](const CVariant& v) { return !v.IsNull() && VbToLong(v) == 0; };
    if (a.IsNull() || b.IsNull()) {
        // When both are Null, other is Null as well, and both tests above fail on it, so the
        // result is Null.
        const CVariant& other = a.IsNull() ? b : a;
        switch (eOp) {
        case opAnd:
            // A zero operand settles And whatever the Null stands for, and it is returned with its
            // own subtype.
            return isFalse(other) ? other : CVariant::Null();
        case opOr:
            // Only the Boolean True settles Or: True Or Null is True, but 5 Or Null is Null.
            return other.Type() == CVariant::vtBoolean && isTrue(other) ? other : CVariant::Null();
        case opImp:
            if (a.IsNull())
                return b.Type() == CVariant::vtBoolean && isTrue(b) ? b : CVariant::Null();
            // A false premise makes the implication true whatever follows, so the answer is a
            // Boolean even when a is a number.
            return isFalse(a) ? CVariant::Bool(true) : CVariant::Null();
        default:
            return CVariant::Null();
        }
    }
    // A numeric string becomes a Long and the words true and false become Booleans; other text
    // raises Type mismatch from VbToBool.
    auto toBits = [](const CVariant& v) -> CVariant {
        if (v.IsString()) {
            double d;
            if (VbParseNumber(v.Str(), d))
                return CVariant::Long(VbToLong(CVariant::Double(d)));
            return CVariant::Bool(VbToBool(v));
        }
        return v;
    };
    a = toBits(a);
    b = toBits(b);
    int64_t x = VbToLong(a), y = VbToLong(b), r = 0;
    switch (eOp) {
    case opAnd:
        r = x & y;
        break;
    case opOr:
        r = x | y;
        break;
    case opXor:
        r = x ^ y;
        break;
    case opEqv:
        // The operands are sign-extended to 64 bits, so cutting r back to the result's width keeps
        // the right value: 6 Eqv 3 is ~5, which is -6.
        r = ~(x ^ y);
        break;
    // Imp is the one operator left of those VbBinaryAny sends here.
    default:
        r = ~x | y;
        break;
    }
    if (a.Type() == CVariant::vtBoolean && b.Type() == CVariant::vtBoolean)
        return CVariant::Bool(r != 0);
    bool bLong = !(IsIntLike(a) && IsIntLike(b)) || IntRank(a) == 3 || IntRank(b) == 3;
    // The mask drops the sign bits that ~ sets: for two equal Bytes, Eqv gives r = -1 and the
    // result is 255.
    if (a.Type() == CVariant::vtByte && b.Type() == CVariant::vtByte)
        return CVariant::Byte(static_cast<int32_t>(r & 0xFF));
    return bLong ? CVariant::Long(static_cast<int32_t>(r))
                 : CVariant::Integer(static_cast<int16_t>(r));
}

CVariant Comparison(EVbBinaryOp eOp, const CVariant& a0, const CVariant& b0) {
    CVariant ta, tb;
    const CVariant& a = Deref(a0, ta);
    const CVariant& b = Deref(b0, tb);
    // A comparison with Null is neither True nor False but Null.
    if (a.IsNull() || b.IsNull())
        return CVariant::Null();
    int c = VbCompare(a, b);
    switch (eOp) {
    case opEq:
        return CVariant::Bool(c == 0);
    case opNe:
        return CVariant::Bool(c != 0);
    case opLt:
        return CVariant::Bool(c < 0);
    case opGt:
        return CVariant::Bool(c > 0);
    case opLe:
        return CVariant::Bool(c <= 0);
    default:
        return CVariant::Bool(c >= 0);
    }
}

} // namespace

CVariant VbValueOf(const CVariant& v) {
    if (!v.IsObject())
        return v;
    // A variant can be of object type and still hold no object; that must be caught before the
    // pointer is used.
    if (!v.Obj())
        Fail(vbeObjectNotSet);
    IDispatchObject::EMemberKind k = v.Obj()->MemberKind("");
    if (k == IDispatchObject::mkNone)
        Fail(vbeNoSuchMember);
    CVariant r =
        k == IDispatchObject::mkMethod ? v.Obj()->CallMethod("", {}) : v.Obj()->GetProperty("", {});
    // Resolution goes one level deep: a default value that is itself an object is refused, not
    // followed.
    if (r.IsObject())
        Fail(vbeTypeMismatch);
    return r;
}

// Checks the whole shape by hand before calling strtod, which alone would also accept "inf",
// "nan", hexadecimal floats and trailing text. When the result is false, d may be unset or
// infinite and must not be used.
bool VbParseNumber(const std::string& str, double& d) {
    const char* p = str.c_str();
    const char* pEnd = p + str.size();
    while (p < pEnd && (*p == ' ' || *p == '\t'))
        ++p;
    while (pEnd > p && (pEnd[-1] == ' ' || pEnd[-1] == '\t'))
        --pEnd;
    if (p == pEnd)
        return false;
    if (*p == '&')
        return ParseRadix(p + 1, pEnd, d);
    const char* q = p;
    if (*q == '+' || *q == '-')
        ++q;
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    bool bDigits = false;
    while (q < pEnd && std::isdigit(static_cast<unsigned char>(*q)))
        ++q, bDigits = true;
    if (q < pEnd && *q == '.')
        for (++q; q < pEnd && std::isdigit(static_cast<unsigned char>(*q)); ++q)
            bDigits = true;
    if (!bDigits)
        return false;
    if (q < pEnd && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < pEnd && (*q == '+' || *q == '-'))
            ++q;
        if (q == pEnd || !std::isdigit(static_cast<unsigned char>(*q)))
            return false;
        while (q < pEnd && std::isdigit(static_cast<unsigned char>(*q)))
            ++q;
    }
    if (q != pEnd)
        return false;
    // The copy ends at pEnd, leaving out the trailing blanks. Text such as "1E999" has a valid
    // shape but converts to infinity, which the next line rejects.
    d = std::strtod(std::string(p, pEnd).c_str(), nullptr);
    return std::isfinite(d);
}

namespace {
std::string FormatReal(double d, int nDigits) {
    // Also covers negative zero, which %G would print as "-0".
    if (d == 0)
        return "0";
    char buf[40];
    // %G drops trailing zeros and changes to an exponent once the number needs more than nDigits
    // digits: with 15, 0.1 + 0.2 prints as 0.3 and 1E15 as 1E+15.
    std::snprintf(buf, sizeof buf, "%.*G", nDigits, d);
    return buf;
}
} // namespace

std::string VbFormatDouble(double d) {
    return FormatReal(d, 15);
}

std::string VbFormatSingle(double d) {
    return FormatReal(d, 7);
}

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: 0, 31, 61 and so
    // on. The day is simply added, so a day past the month's end runs on into the next month.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 shifts the origin to 1970-01-01. For that date
    // the era is 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, using the same March-based year within a 400-year era.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Rounds down for negative z as well, so doe stays within 0 to 146096.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes out the leap days already passed, so that dividing by 365 gives the year within the
    // era.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const int64_t kEpochOffset = 25569; // days from 1899-12-30 to 1970-01-01
} // namespace

// Serial 0 is 1899-12-30, so 1900-01-01 gives 2. Earlier dates are negative.
double VbMakeDate(int nYear, int nMonth, int nDay) {
    return static_cast<double>(DaysFromCivil(nYear, nMonth, nDay) + kEpochOffset);
}

void VbDateParts(double dDate, int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute,
                 int& nSecond) {
    // Dates run from 1 January 100 to the last second of 9999; a serial outside that range
    // (2E22 days, say) has no year, and its day count would not fit the conversion.
    if (!(dDate > -657435.0 && dDate < 2958466.0))
        Fail(vbeOverflow);
    // The whole part is the day and the size of the fraction is the time, even below zero: -1.25
    // is 6:00 on 1899-12-29, not 18:00 on the day before.
    double dDays = std::trunc(dDate);
    int64_t nSecs = std::llround(std::fabs(dDate - dDays) * 86400.0);
    // Rounding to seconds can fill up the day: 1.999999 gives 86400 seconds, which must become
    // 0:00:00 of day 2 and not hour 24.
    if (nSecs >= 86400) {
        nSecs -= 86400;
        dDays += dDate < 0 ? -1 : 1;
    }
    CivilFromDays(static_cast<int64_t>(dDays) - kEpochOffset, nYear, nMonth, nDay);
    nHour = static_cast<int>(nSecs / 3600);
    nMinute = static_cast<int>(nSecs / 60 % 60);
    nSecond = static_cast<int>(nSecs % 60);
}

std::string VbFormatDate(double dDate) {
    int y, mo, d, h, mi, s;
    VbDateParts(dDate, y, mo, d, h, mi, s);
    char buf[64] = "";
    std::string out;
    // A serial with no whole part is written as a time alone, so day 0 itself never shows its
    // date.
    if (std::trunc(dDate) != 0) {
        std::snprintf(buf, sizeof buf, "%d/%d/%d", mo, d, y);
        out = buf;
    }
    // Midnight is left out after a date but written when there is nothing else: 2 gives "1/1/1900"
    // and 0 gives "12:00:00 AM".
    if (h || mi || s || out.empty()) {
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, mi, s,
                      h < 12 ? "AM" : "PM");
        out += out.empty() ? buf : std::string(" ") + buf;
    }
    return out;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
double VbRoundEven(double d) {
    return std::nearbyint(d);
}

double VbToDouble(const CVariant& v0) {
    CVariant tmp;
    const CVariant& v = Deref(v0, tmp);
    switch (v.Type()) {
    case CVariant::vtEmpty:
        return 0;
    case CVariant::vtNull:
        Fail(vbeInvalidNull);
    case CVariant::vtSingle:
    case CVariant::vtDouble:
    case CVariant::vtDate:
        return v.RealValue();
    case CVariant::vtString: {
        double d;
        if (VbParseNumber(v.Str(), d))
            return d;
        // The words are tried only after the numeric reading fails; true counts as -1.
        if (VbLower(v.Str()) == "true")
            return -1;
        if (VbLower(v.Str()) == "false")
            return 0;
        Fail(vbeTypeMismatch);
    }
    default:
        if (v.IsIntegral())
            return v.IntValue();
        Fail(vbeTypeMismatch);
    }
}

double VbToSingle(const CVariant& v) {
    const double d = VbToDouble(v);
    if (std::fabs(d) > FLT_MAX)
        Fail(vbeOverflow);
    // The value returns as a double but has already lost the digits a float cannot hold.
    return static_cast<float>(d);
}

int32_t VbToLong(const CVariant& v) {
    if (v.IsIntegral())
        return v.IntValue();
    // Rounding comes before the range check, so 2147483647.4 is accepted and 2147483647.5
    // overflows.
    double d = VbRoundEven(VbToDouble(v));
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        Fail(vbeOverflow);
    return static_cast<int32_t>(d);
}

int32_t VbToInteger(const CVariant& v) {
    int32_t n = VbToLong(v);
    if (n < -32768 || n > 32767)
        Fail(vbeOverflow);
    return n;
}

bool VbToBool(const CVariant& v0) {
    CVariant tmp;
    const CVariant& v = Deref(v0, tmp);
    // Other strings fall through to VbToDouble: "0" is false, "2" is true, and text that is no
    // number raises Type mismatch.
    if (v.IsString()) {
        std::string s = VbLower(v.Str());
        if (s == "true")
            return true;
        if (s == "false")
            return false;
    }
    if (v.IsIntegral())
        return v.IntValue() != 0;
    return VbToDouble(v) != 0;
}

std::string VbToStr(const CVariant& v0) {
    CVariant tmp;
    const CVariant& v = Deref(v0, tmp);
    switch (v.Type()) {
    case CVariant::vtEmpty:
        return {};
    case CVariant::vtNull:
        Fail(vbeInvalidNull);
    case CVariant::vtString:
        return v.Str();
    case CVariant::vtBoolean:
        return v.IntValue() ? "True" : "False";
    case CVariant::vtSingle:
        return VbFormatSingle(v.RealValue());
    case CVariant::vtDouble:
        return VbFormatDouble(v.RealValue());
    case CVariant::vtDate:
        return VbFormatDate(v.RealValue());
    default:
        if (v.IsIntegral())
            return std::to_string(v.IntValue());
        Fail(vbeTypeMismatch);
    }
}

const std::string& VbStrOf(const CVariant& v, std::string& tmp) {
    if (v.IsString())
        return v.Str();
    tmp = VbToStr(v);
    return tmp;
}

void VbAppendConcat(std::string& s, const CVariant& v) {
    if (v.IsNull())
        return;
    if (v.IsString()) {
        s += v.Str();
        return;
    }
    if (v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong ||
        v.Type() == CVariant::vtByte) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v.IntValue());
        s.append(buf, r.ptr);
        return;
    }
    std::string tmp;
    s += VbStrOf(v, tmp);
}

namespace {
// "M/D/YYYY [h:mm[:ss] [AM|PM]]", "YYYY-MM-DD ..." or a time alone.
bool ParseDateString(const std::string& str, double& dOut) {
    int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0, n = 0;
    const char* p = str.c_str();
    while (*p == ' ')
        ++p;
    double dDay = 0;
    // %n stores the characters consumed and is not counted in sscanf's result. Dashed dates are
    // accepted only with the year first, recognised by a first number above 31.
    if (std::sscanf(p, "%d-%d-%d%n", &a, &b, &c, &n) == 3 && a > 31) {
        dDay = VbMakeDate(a, b, c);
        p += n;
    } else if (std::sscanf(p, "%d/%d/%d%n", &a, &b, &c, &n) == 3) {
        // Years 0 to 29 fall in the 2000s and 30 to 99 in the 1900s: 29 is 2029, 30 is 1930.
        dDay = VbMakeDate(c < 100 ? c + (c < 30 ? 2000 : 1900) : c, a, b);
        p += n;
    } else if (std::sscanf(p, "%d:%d%n", &h, &mi, &n) != 2) {
        return false;
    } else {
        h = -1; // parsed below again
    }
    while (*p == ' ')
        ++p;
    double dTime = 0;
    if (*p) {
        n = 0;
        int nGot = std::sscanf(p, "%d:%d:%d%n", &h, &mi, &s, &n);
        if (nGot < 2)
            return false;
        // Without seconds the first scan stops before %n and leaves n at 0, so the shorter pattern
        // is scanned again to learn how far to advance.
        if (nGot == 2 && std::sscanf(p, "%d:%d%n", &h, &mi, &n) != 2)
            return false;
        // %d wraps a number too long for an int, which can come out negative.
        if (h < 0 || mi < 0 || s < 0)
            return false;
        p += n;
        while (*p == ' ')
            ++p;
        std::string ampm = VbLower(p);
        // 12 PM stays 12 and 12 AM becomes 0; a 24-hour value such as 13:00 PM is left as it is.
        if (ampm == "pm" && h < 12)
            h += 12;
        else if (ampm == "am" && h == 12)
            h = 0;
        else if (!ampm.empty() && ampm != "am" && ampm != "pm")
            return false;
        if (h > 23 || mi > 59 || s > 59)
            return false;
        dTime = (h * 3600 + mi * 60 + s) / 86400.0;
    }
    // Before day 0 the time is subtracted, matching VbDateParts: 12/29/1899 6:00 is -1 - 0.25 =
    // -1.25.
    dOut = dDay >= 0 ? dDay + dTime : dDay - dTime;
    return true;
}
} // namespace

double VbToDate(const CVariant& v0) {
    const CVariant v = VbValueOf(v0);
    if (v.IsString()) {
        double d;
        // Numeric text is taken as a serial before any date pattern is tried, so "2.5" is noon on
        // 1900-01-01.
        if (VbParseNumber(v.Str(), d))
            return d;
        if (ParseDateString(v.Str(), d))
            return d;
        Fail(vbeTypeMismatch);
    }
    return VbToDouble(v);
}

int VbCompareStrings(const std::string& a, const std::string& b, bool bText) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Comparing as unsigned puts bytes above 127 after ASCII, whether or not char is signed.
        unsigned char x = static_cast<unsigned char>(bText ? VbLowerChar(a[i]) : a[i]);
        unsigned char y = static_cast<unsigned char>(bText ? VbLowerChar(b[i]) : b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter string comes first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int VbCompare(const CVariant& a0, const CVariant& b0, bool bText) {
    CVariant ta, tb;
    const CVariant& a = Deref(a0, ta);
    const CVariant& b = Deref(b0, tb);
    if (a.IsArray() || b.IsArray() || a.IsMissing() || b.IsMissing())
        Fail(vbeTypeMismatch);
    bool bStrA = a.IsString(), bStrB = b.IsString();
    if (bStrA && bStrB)
        return VbCompareStrings(a.Str(), b.Str(), bText);
    // A string is not parsed when it meets a number; the subtype alone decides, so 10 is less than
    // "9". Empty is the exception and is compared as a string.
    if (bStrA || bStrB) {
        const CVariant& other = bStrA ? b : a;
        if (other.IsEmpty())
            return VbCompareStrings(bStrA ? a.Str() : "", bStrB ? b.Str() : "", bText);
        return bStrA ? 1 : -1; // a number is less than a string
    }
    if (IsIntLike(a) && IsIntLike(b)) {
        int64_t x = IntOf(a), y = IntOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Null would throw here, which is why Comparison tests for it beforehand.
    double x = VbToDouble(a), y = VbToDouble(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Both operands Integer or Long: the loop counters and sums of most scripts.
static bool IntegerFastPath(EVbBinaryOp eOp, const CVariant& a, const CVariant& b, CVariant& r) {
    auto isInt = [](const CVariant& v) {
        return v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong;
    };
    if (!isInt(a) || !isInt(b))
        return false;
    int64_t x = a.IntValue(), y = b.IntValue();
    int nRank = std::max(IntRank(a), IntRank(b));
    switch (eOp) {
    case opAdd:
        r = FitInt(x + y, nRank);
        return true;
    case opSub:
        r = FitInt(x - y, nRank);
        return true;
    case opMul:
        r = FitInt(x * y, nRank);
        return true;
    case opEq:
        r = CVariant::Bool(x == y);
        return true;
    case opNe:
        r = CVariant::Bool(x != y);
        return true;
    case opLt:
        r = CVariant::Bool(x < y);
        return true;
    case opGt:
        r = CVariant::Bool(x > y);
        return true;
    case opLe:
        r = CVariant::Bool(x <= y);
        return true;
    case opGe:
        r = CVariant::Bool(x >= y);
        return true;
    case opMod:
    case opIntDiv:
        // VbBinary leaves a zero divisor to this path, so the error for two whole numbers is
        // raised here.
        if (y == 0)
            Fail(vbeDivByZero);
        r = FitInt(eOp == opMod ? x % y : x / y, nRank);
        return true;
    // The remaining operators go to the general path, with r left untouched.
    default:
        return false;
    }
}

CVariant VbBinaryAny(EVbBinaryOp eOp, const CVariant& a, const CVariant& b) {
    CVariant r;
    if (IntegerFastPath(eOp, a, b, r))
        return r;
    switch (eOp) {
    case opAdd:
        // Two strings are joined, while a string and a number are added: "1" + "2" is "12" but "1"
        // + 2 is 3.
        if (a.IsString() && b.IsString())
            return CVariant::String(a.Str() + b.Str());
        return Arithmetic(eOp, a, b);
    case opSub:
    case opMul:
        return Arithmetic(eOp, a, b);
    case opDiv:
        return Division(a, b);
    case opIntDiv:
    case opMod:
        return IntegerDivision(eOp, a, b);
    case opPow:
        return Power(a, b);
    case opConcat:
        return Concat(a, b);
    case opIs:
        // Is compares object identity, so the operands are not replaced by their default values as
        // they are elsewhere.
        if (!a.IsObject() || !b.IsObject())
            Fail(vbeObjectRequired);
        return CVariant::Bool(a.Obj() == b.Obj());
    case opAnd:
    case opOr:
    case opXor:
    case opEqv:
    case opImp:
        return Logical(eOp, a, b);
    default:
        return Comparison(eOp, a, b);
    }
}

CVariant VbNegate(const CVariant& v0) {
    CVariant v = Arith(v0);
    switch (v.Type()) {
    case CVariant::vtNull:
        return v;
    case CVariant::vtEmpty:
        return CVariant::Integer(0);
    case CVariant::vtSingle:
        return CVariant::Single(-static_cast<float>(v.RealValue()));
    case CVariant::vtDouble:
        return CVariant::Double(-v.RealValue());
    case CVariant::vtDate:
        return CVariant::Date(-v.RealValue());
    case CVariant::vtLong:
        // Widened before negating, because 32 bits cannot hold the negative of -2147483648; it
        // comes back as a Double.
        return FitInt(-static_cast<int64_t>(v.IntValue()), 3);
    default:
        // Rank 2 turns a negated Byte into an Integer, and Integer -32768 widens to the Long
        // 32768.
        return FitInt(-static_cast<int64_t>(v.IntValue()), 2);
    }
}

CVariant VbNot(const CVariant& v0) {
    CVariant v = VbValueOf(v0);
    switch (v.Type()) {
    case CVariant::vtNull:
        return v;
    case CVariant::vtBoolean:
        return CVariant::Bool(v.IntValue() == 0);
    case CVariant::vtByte:
        // The mask keeps the result in a Byte's range: Not 5 is ~5 = -6, masked to 250.
        return CVariant::Byte(~v.IntValue() & 0xFF);
    case CVariant::vtEmpty:
        return CVariant::Integer(-1);
    case CVariant::vtInteger:
        return CVariant::Integer(~v.IntValue());
    case CVariant::vtString: {
        double d;
        // Text that is no number must be a true or false word and gives a Boolean; a numeric
        // string gives a Long, so Not "5" is -6.
        if (!VbParseNumber(v.Str(), d))
            return CVariant::Bool(!VbToBool(v));
        return CVariant::Long(~VbToLong(CVariant::Double(d)));
    }
    default:
        // Reals are rounded first: Not 2.5 takes 2 and gives -3.
        return CVariant::Long(~VbToLong(v));
    }
}
