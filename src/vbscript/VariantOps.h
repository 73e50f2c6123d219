#pragma once
// Conversions, comparisons and operators of script values.
//
// All of them throw CScriptError on values the language refuses (Type mismatch, Overflow,
// Invalid use of Null ...). An object stands for its default member's value.

#include "common/Ansi.h"
#include "vbscript/Variant.h"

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
// Date serial of v (dates, numbers and date strings).
double VbToDate(const CVariant& v);

// -1, 0 or 1; the caller handles Null.
int VbCompare(const CVariant& a, const CVariant& b, bool bText = false);
int VbCompareStrings(const std::string& a, const std::string& b, bool bText);

CVariant VbBinary(EVbBinaryOp eOp, const CVariant& a, const CVariant& b);
CVariant VbNegate(const CVariant& v);
CVariant VbNot(const CVariant& v);
