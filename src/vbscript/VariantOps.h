#pragma once
// Conversions, comparisons and operators of script values.
//
// All of them throw CScriptError on values the language refuses (Type mismatch, Overflow,
// Invalid use of Null ...). An object stands for its default member's value.

#include "common/Ansi.h"
#include "vbscript/Variant.h"

#include <cstdint>
#include <string>
#include <utility>

enum EVbBinaryOp {
    opPow,
    opMul,
    opDiv,
    opIntDiv,
    opMod,
    opAdd,
    opSub,
    opConcat,
    opEq,
    opNe,
    opLt,
    opGt,
    opLe,
    opGe,
    opIs,
    opAnd,
    opOr,
    opXor,
    opEqv,
    opImp,
};

// LCase and UCase: the editor's case mapping of its 8-bit character set.
inline char VbLowerChar(char c) {
    return static_cast<char>(AnsiLowerByte(static_cast<unsigned char>(c)));
}
inline char VbUpperChar(char c) {
    return static_cast<char>(AnsiUpperByte(static_cast<unsigned char>(c)));
}
inline std::string VbLower(std::string str) {
    return AnsiLower(std::move(str));
}
inline std::string VbUpper(std::string str) {
    return AnsiUpper(std::move(str));
}

// The value of v with an object replaced by its default member's value.
CVariant VbValueOf(const CVariant& v);

// A numeric string as the language reads it ("  12 ", "-1.5e3", "&HFF"); false otherwise.
bool VbParseNumber(const std::string& str, double& d);
std::string VbFormatDouble(double d);
std::string VbFormatSingle(double d); // seven significant digits
double VbToSingle(const CVariant& v); // Overflow outside the range of a float
std::string VbFormatDate(double dDate);
// Splits a date serial into its parts.
void VbDateParts(double dDate, int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute,
                 int& nSecond);
double VbMakeDate(int nYear, int nMonth, int nDay);

double VbRoundEven(double d);
double VbToDouble(const CVariant& v);
int32_t VbToLong(const CVariant& v);    // rounds half to even; Overflow outside 32 bits
int32_t VbToInteger(const CVariant& v); // the same within 16 bits
bool VbToBool(const CVariant& v);
std::string VbToStr(const CVariant& v);
// The text of v as VbToStr gives it: a string's own bytes without a copy, else the conversion
// kept in tmp.
const std::string& VbStrOf(const CVariant& v, std::string& tmp);
// Appends what `&` makes of v (Null adds nothing).
void VbAppendConcat(std::string& s, const CVariant& v);
// dst = a & b, for a and b that are neither objects nor both Null; dst may be neither's bytes.
void VbConcatInto(std::string& dst, const CVariant& a, const CVariant& b);
// Date serial of v (dates, numbers and date strings).
double VbToDate(const CVariant& v);

// -1, 0 or 1; the caller handles Null.
int VbCompare(const CVariant& a, const CVariant& b, bool bText = false);
int VbCompareStrings(const std::string& a, const std::string& b, bool bText);

// Every operator on every pair of subtypes.
CVariant VbBinaryAny(EVbBinaryOp eOp, const CVariant& a, const CVariant& b);

// Integer or Long operands under +, -, *, Mod, \ and the comparisons, the loop counters and sums
// of most scripts, are worked out where the operator is evaluated; the rest goes to VbBinaryAny.
[[gnu::always_inline]] inline CVariant VbBinary(EVbBinaryOp eOp, const CVariant& a,
                                                const CVariant& b) {
    const auto isInt = [](const CVariant& v) {
        return v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong;
    };
    if (isInt(a) && isInt(b)) {
        const int64_t x = a.IntValue(), y = b.IntValue();
        const bool bLong = a.Type() == CVariant::vtLong || b.Type() == CVariant::vtLong;
        const auto fit = [bLong](int64_t n) {
            if (!bLong && n >= -32768 && n <= 32767)
                return CVariant::Integer(int32_t(n));
            if (n >= INT32_MIN && n <= INT32_MAX)
                return CVariant::Long(int32_t(n));
            return CVariant::Double(double(n));
        };
        switch (eOp) {
        case opAdd:
            return fit(x + y);
        case opSub:
            return fit(x - y);
        case opMul:
            return fit(x * y);
        case opMod:
            if (y != 0)
                return fit(x % y);
            break; // Division by zero
        case opIntDiv:
            if (y != 0)
                return fit(x / y);
            break;
        case opEq:
            return CVariant::Bool(x == y);
        case opNe:
            return CVariant::Bool(x != y);
        case opLt:
            return CVariant::Bool(x < y);
        case opGt:
            return CVariant::Bool(x > y);
        case opLe:
            return CVariant::Bool(x <= y);
        case opGe:
            return CVariant::Bool(x >= y);
        default:
            break;
        }
    }
    return VbBinaryAny(eOp, a, b);
}
CVariant VbNegate(const CVariant& v);
CVariant VbNot(const CVariant& v);
