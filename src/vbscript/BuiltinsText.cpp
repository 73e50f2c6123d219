// RGB, Filter, Escape, Unescape, FormatNumber, FormatPercent, FormatCurrency, the engine's
// name and version, and Eval, Execute and ExecuteGlobal (run by the interpreter). Numbers are
// formatted as in the C locale with the English separators.
#include "vbscript/BuiltinsDate.h"

#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using Args = std::vector<CVariant>;

[[noreturn]] void Fail(int n) {
    throw CScriptError(n);
}

// Each part must be non-negative and is capped at 255, so RGB(300, 128, 0) counts as 255 + 128 *
// 256 = 33023. The first argument ends up in the lowest byte.
CVariant FnRGB(CVbRuntime&, const Args& a) {
    int32_t n[3];
    for (int i = 0; i < 3; ++i) {
        n[i] = VbToLong(a[size_t(i)]);
        if (n[i] < 0)
            Fail(vbeInvalidCall);
        n[i] = std::min(n[i], 255);
    }
    return CVariant::Long(n[0] + n[1] * 256 + n[2] * 65536);
}

// Takes a one-dimensional array and returns a new one holding, as strings, the elements that
// contain the text, or those that don't when the third argument is false. An empty search text is
// found in every element.
CVariant FnFilter(CVbRuntime&, const Args& a) {
    const CVariant src = VbValueOf(a[0]);
    if (!src.IsArray() || src.Arr()->m_vUpper.size() != 1)
        Fail(vbeTypeMismatch);
    const std::string what = VbToStr(a[1]);
    const bool bInclude = a.size() < 3 || a[2].IsMissing() || VbToBool(a[2]);
    // A fourth argument of 1 compares without regard to case: the needle is lowered once, each
    // element as it is tested, and the element is returned with its own case.
    const bool bText = a.size() > 3 && !a[3].IsMissing() && VbToLong(a[3]) == 1;
    const std::string needle = bText ? VbLower(what) : what;
    auto pOut = std::make_shared<CVbArray>();
    for (const CVariant& v : src.Arr()->m_vData) {
        const std::string s = VbToStr(v);
        const bool bHas = (bText ? VbLower(s) : s).find(needle) != std::string::npos;
        if (bHas == bInclude)
            pOut->m_vData.push_back(CVariant::String(s));
    }
    // The upper bound is the count less one, so a result without matches has the bound -1 and no
    // data.
    pOut->m_vUpper = {int32_t(pOut->m_vData.size()) - 1};
    return CVariant::Array(pOut);
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("@*_+-./").find(char(c)) != std::string_view::npos;
}

// Works byte by byte: an unreserved byte stays as it is and another becomes % with two upper-case
// hex digits, so a space gives %20. Null is handed back as Null.
CVariant FnEscape(CVbRuntime&, const Args& a) {
    const CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    std::string out;
    for (unsigned char c : VbToStr(v)) {
        if (Unreserved(c)) {
            out += char(c);
            continue;
        }
        // Room for the percent sign, two digits and the terminating zero.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
    }
    return CVariant::String(out);
}

// Reads exactly n hex digits from position i: "4A" gives 4 * 16 + 10 = 74. The result is -1 when
// the text ends too early or a character is no hex digit, which lets FnUnescape try another
// reading.
int HexValue(const std::string& s, size_t i, size_t n) {
    if (i + n > s.size())
        return -1;
    int v = 0;
    for (size_t k = i; k < i + n; ++k) {
        const char c = s[k];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

CVariant FnUnescape(CVbRuntime&, const Args& a) {
    const CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    const std::string s = VbToStr(v);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int n;
        // The %uXXXX form is tried first. When its digits are bad, the two-digit form fails too,
        // since u is no hex digit, and the percent sign is copied as plain text.
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'u' &&
            (n = HexValue(s, i + 2, 4)) >= 0) {
            // The output holds single bytes, so a code of 256 or more becomes a question mark.
            out += n < 256 ? char(n) : '?';
            // Five here and one from the loop step pass the six characters of %uXXXX.
            i += 5;
        } else if (s[i] == '%' && (n = HexValue(s, i + 1, 2)) >= 0) {
            out += char(n);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return CVariant::String(out);
}

// A tristate argument: -1 true, 0 false, -2 (or missing) the default.
bool Tristate(const Args& a, size_t i, bool bDefault) {
    if (i >= a.size() || a[i].IsMissing())
        return bDefault;
    const int n = VbToLong(a[i]);
    return n == -2 ? bDefault : n != 0;
}

// A comma follows a digit when the number of digits still to come is a multiple of three and not
// zero: 1234567 becomes 1,234,567. The input must be digits alone, without sign or fraction.
std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - i - 1) % 3 == 0 && i + 1 < n)
            out += ',';
    }
    return out;
}

// FormatNumber's arguments from index 1: digits, leading digit, parentheses, grouping.
std::string Formatted(double d, const Args& a, const std::string& strPrefix,
                      const std::string& strSuffix) {
    // Two digits are the default, whether the argument is left out or given as -1.
    int nDigits = a.size() > 1 && !a[1].IsMissing() ? VbToLong(a[1]) : 2;
    if (nDigits == -1)
        nDigits = 2;
    if (nDigits < 0 || nDigits > 255)
        Fail(vbeInvalidCall);
    const bool bLeading = Tristate(a, 2, true), bParens = Tristate(a, 3, false);
    const bool bGroup = Tristate(a, 4, true);
    // Rounding is done on the absolute value and the sign is added at the end, so -2.5 with no
    // digits becomes 3 and then -3.
    const double dAbs = std::fabs(d);
    const double dScale = std::pow(10.0, nDigits);
    const double dRounded = std::floor(dAbs * dScale + 0.5) / dScale; // half away from zero
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", nDigits, dRounded);
    std::string s = buf;
    const size_t nDot = s.find('.');
    std::string whole = s.substr(0, nDot), frac = nDot == std::string::npos ? "" : s.substr(nDot);
    // The lone zero is dropped only when a fraction follows: 0.5 gives .50, while 0 with no digits
    // stays 0.
    if (whole == "0" && !bLeading && !frac.empty())
        whole.clear();
    if (bGroup)
        whole = Grouped(whole);
    s = strPrefix + whole + frac + strSuffix;
    // The sign depends on the rounded value as well, so -0.001 with two digits gives 0.00 without
    // a minus. Prefix and suffix are already in place and end up inside the parentheses.
    if (d < 0 && dRounded != 0)
        s = bParens ? "(" + s + ")" : "-" + s;
    return s;
}

CVariant FnFormatNumber(CVbRuntime&, const Args& a) {
    return CVariant::String(Formatted(VbToDouble(a[0]), a, "", ""));
}

// The value is scaled before rounding, so the digits count places of the percentage: 0.256 gives
// 25.60%.
CVariant FnFormatPercent(CVbRuntime&, const Args& a) {
    return CVariant::String(Formatted(VbToDouble(a[0]) * 100, a, "", "%"));
}

CVariant FnFormatCurrency(CVbRuntime&, const Args& a) {
    return CVariant::String(Formatted(VbToDouble(a[0]), a, "$", ""));
}

CVariant FnScriptEngine(CVbRuntime&, const Args&) {
    return CVariant::String("VBScript");
}

// kPart picks the major, minor or build number, one table entry for each.
template <int kPart> CVariant FnEngineVersion(CVbRuntime&, const Args&) {
    constexpr int kVersion[] = {5, 8, 16384};
    return CVariant::Long(kVersion[kPart]);
}

// kKind is the number that CVbInterpreter::RunText tests: 0 for Eval, 1 for Execute, 2 for
// ExecuteGlobal. The interpreter installs the hook in its constructor; without a hook the call is
// refused.
template <int kKind> CVariant FnRunText(CVbRuntime& rt, const Args& a) {
    if (!rt.m_fnRunText)
        Fail(vbeInvalidCall);
    return rt.m_fnRunText(kKind, VbToStr(a[0]));
}

// Each row gives the name, the least and the greatest number of arguments, and the function. The
// functions read their required arguments without checking the count, so the minimum here must
// cover them.
const CVbBuiltin s_textBuiltins[] = {
    {"Eval", 1, 1, FnRunText<0>},
    {"Execute", 1, 1, FnRunText<1>},
    {"ExecuteGlobal", 1, 1, FnRunText<2>},
    {"RGB", 3, 3, FnRGB},
    {"Filter", 2, 4, FnFilter},
    {"Escape", 1, 1, FnEscape},
    {"Unescape", 1, 1, FnUnescape},
    {"FormatNumber", 1, 5, FnFormatNumber},
    {"FormatPercent", 1, 5, FnFormatPercent},
    {"FormatCurrency", 1, 5, FnFormatCurrency},
    {"ScriptEngine", 0, 0, FnScriptEngine},
    {"ScriptEngineMajorVersion", 0, 0, FnEngineVersion<0>},
    {"ScriptEngineMinorVersion", 0, 0, FnEngineVersion<1>},
    {"ScriptEngineBuildVersion", 0, 0, FnEngineVersion<2>},
};

} // namespace

// The span refers to a static table and stays valid as long as the program runs.
std::span<const CVbBuiltin> VbTextBuiltins() {
    return s_textBuiltins;
}
