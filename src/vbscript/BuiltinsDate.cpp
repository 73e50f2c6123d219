// DateAdd, DateDiff, DatePart, DateSerial, TimeSerial, DateValue, TimeValue, Weekday,
// WeekdayName, MonthName and FormatDateTime. A date is a serial: days since 30 December 1899,
// with the time of day as the fraction (kept positive for days before that date).
#include "vbscript/BuiltinsDate.h"

#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

using Args = std::vector<CVariant>;

// Index 0 is Sunday, which matches WeekdayOf(d, 1) - 1. The names are fixed English text, so they
// don't follow the system's language.
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// Being noreturn, it can close an else chain or a switch without a dummy value after it.
[[noreturn]] void Fail(int n) {
    throw CScriptError(n);
}

// Calendar fields of one date; mo counts from 1, so the month tables are read at mo - 1.
struct CParts {
    int y, mo, d, h, mi, s;
};

CParts Parts(double dDate) {
    CParts p{};
    VbDateParts(dDate, p.y, p.mo, p.d, p.h, p.mi, p.s);
    return p;
}

// Whole serial of the date without its time. It uses the same Parts split as SecondOfDay, so the
// two agree about which day a time belongs to.
int64_t DayNumber(double dDate) {
    const CParts p = Parts(dDate);
    return int64_t(VbMakeDate(p.y, p.mo, p.d));
}

int64_t SecondOfDay(double dDate) {
    const CParts p = Parts(dDate);
    return p.h * 3600 + p.mi * 60 + p.s;
}

// Joins a day number and a count of seconds that may be negative or exceed a day. Before day 0 the
// fraction is subtracted, because a serial stores the time as a positive amount behind the sign:
// day -1 at 06:00 is -1.25, not -0.75.
double Compose(int64_t nDays, int64_t nSeconds) {
    // Floor division, so negative seconds borrow a day: Compose(0, -3600) goes to day -1 with
    // 82800 seconds left, 23:00 on 29 December 1899. nDays must be adjusted first, since the next
    // line overwrites nSeconds.
    nDays += nSeconds >= 0 ? nSeconds / 86400 : -((-nSeconds + 86399) / 86400);
    nSeconds -= (nSeconds >= 0 ? nSeconds / 86400 : -((-nSeconds + 86399) / 86400)) * 86400;
    const double dFrac = double(nSeconds) / 86400.0;
    return nDays >= 0 ? double(nDays) + dFrac : double(nDays) - dFrac;
}

// Year, month and day that may run over (month 13, day 0) made into a day number.
int64_t DaySerial(int64_t nYear, int64_t nMonth, int64_t nDay) {
    // Two-digit years: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999. This happens
    // before the month carry, so the carry works on the full year.
    if (nYear >= 0 && nYear < 30)
        nYear += 2000;
    else if (nYear >= 30 && nYear < 100)
        nYear += 1900;
    // Carries whole years out of the month, rounding down: month 13 adds one year, month 0 and
    // month -11 take one away, month -12 takes two. It needs the original nMonth, so it comes
    // before the wrap to 1..12.
    nYear += (nMonth - 1 >= 0 ? (nMonth - 1) / 12 : -((12 - nMonth) / 12));
    nMonth = ((nMonth - 1) % 12 + 12) % 12 + 1;
    if (nYear < 100 || nYear > 9999)
        Fail(vbeInvalidCall);
    // The day is added to the serial of the 1st, so it may run over either way: 2024, 3, 0 gives
    // 29 February 2024.
    return int64_t(VbMakeDate(int(nYear), int(nMonth), 1)) + nDay - 1;
}

// Distance between the firsts of two neighbouring months, which takes care of leap years: 29 for
// February 2024.
int DaysInMonth(int nYear, int nMonth) {
    return int(DaySerial(nYear, nMonth + 1, 1) - DaySerial(nYear, nMonth, 1));
}

// Range gate for computed dates. The upper bound is exclusive at the next midnight, so times
// during 31 December 9999 still pass.
CVariant DateOf(double d) {
    if (d < -657434.0 || d >= 2958466.0) // 1 January 100 to 31 December 9999
        Fail(vbeInvalidCall);
    return CVariant::Date(d);
}

double DateArg(const CVariant& v) {
    return VbToDate(v);
}

// 1 Sunday ... 7 Saturday, counted from nFirst (1..7; 0, the system's choice, is Sunday here).
int WeekdayOfDay(int64_t nDay, int nFirst) {
    if (nFirst == 0)
        nFirst = 1;
    // DatePart and DateDiff also call this function just for this check.
    if (nFirst < 1 || nFirst > 7)
        Fail(vbeInvalidCall);
    // The second modulo keeps the result in 0..6 for days before the epoch. Day 0 gives 6, a
    // Saturday; counted from Monday (nFirst 2) it becomes 6.
    const int nSunday = int(((nDay + 6) % 7 + 7) % 7); // 0 Sunday
    return (nSunday - (nFirst - 1) + 7) % 7 + 1;
}

int WeekdayOf(double dDate, int nFirst) {
    return WeekdayOfDay(DayNumber(dDate), nFirst);
}

// The default applies both when the list is shorter and when the argument was left out in the
// middle. The range is left to the caller.
int OptInt(const Args& a, size_t i, int nDefault) {
    return i < a.size() && !a[i].IsMissing() ? VbToLong(a[i]) : nDefault;
}

std::string Interval(const CVariant& v) {
    return VbLower(VbToStr(v));
}

CVariant FnDateSerial(CVbRuntime&, const Args& a) {
    return DateOf(double(DaySerial(VbToLong(a[0]), VbToLong(a[1]), VbToLong(a[2]))));
}

CVariant FnTimeSerial(CVbRuntime&, const Args& a) {
    // Widened to 64 bits before multiplying, so large hours or minutes can't overflow. 25 hours
    // gives day 1 at 01:00.
    const int64_t nSecs =
        int64_t(VbToLong(a[0])) * 3600 + int64_t(VbToLong(a[1])) * 60 + VbToLong(a[2]);
    return DateOf(Compose(0, nSecs));
}

CVariant FnDateValue(CVbRuntime&, const Args& a) {
    if (VbValueOf(a[0]).IsNull())
        return CVariant::Null();
    return DateOf(double(DayNumber(DateArg(a[0]))));
}

CVariant FnTimeValue(CVbRuntime&, const Args& a) {
    if (VbValueOf(a[0]).IsNull())
        return CVariant::Null();
    // Day 0 plus the time gives a serial from 0 up to, but not including, 1.
    return DateOf(Compose(0, SecondOfDay(DateArg(a[0]))));
}

// "d", "y" and "w" each add plain days. The intervals up to weeks and the time units return at
// once; years, quarters and months are turned into nMonths and share the code at the end.
CVariant FnDateAdd(CVbRuntime&, const Args& a) {
    const std::string s = Interval(a[0]);
    const int64_t n = VbToLong(a[1]);
    const double d = DateArg(a[2]);
    const CParts p = Parts(d);
    // Day and time are kept apart and rejoined by Compose; adding n straight to the serial would
    // shift the time of day when the result crosses day 0.
    const int64_t nDay = DayNumber(d), nSec = SecondOfDay(d);
    int64_t nMonths = 0;
    if (s == "yyyy")
        nMonths = n * 12;
    else if (s == "q")
        nMonths = n * 3;
    else if (s == "m")
        nMonths = n;
    else if (s == "d" || s == "y" || s == "w")
        return DateOf(Compose(nDay + n, nSec));
    else if (s == "ww")
        return DateOf(Compose(nDay + 7 * n, nSec));
    else if (s == "h")
        return DateOf(Compose(nDay, nSec + n * 3600));
    else if (s == "n")
        return DateOf(Compose(nDay, nSec + n * 60));
    else if (s == "s")
        return DateOf(Compose(nDay, nSec + n));
    else
        Fail(vbeInvalidCall);
    // Months: the day stays, or becomes the last day of a shorter month.
    const int64_t nAll = int64_t(p.y) * 12 + (p.mo - 1) + nMonths;
    // Months are counted from year 0: January 2024 plus one is 24289, which is year 2024,
    // remainder 1, so February. A negative total would give a wrong month, but the year check
    // below refuses it before nMonth is used.
    const int nYear = int(nAll / 12), nMonth = int(nAll % 12) + 1;
    if (nYear < 100 || nYear > 9999)
        Fail(vbeInvalidCall);
    // 31 January 2024 plus one month becomes 29 February; without the limit DaySerial would run
    // over into March.
    const int nDayOfMonth = std::min(p.d, DaysInMonth(nYear, nMonth));
    return DateOf(Compose(DaySerial(nYear, nMonth, nDayOfMonth), nSec));
}

// The first day of week 1 of a year: the week holding 1 January (vbFirstJan1; 0, the system's
// choice, is that here too), the first with four days in the year (vbFirstFourDays), or the
// first whole one (vbFirstFullWeek).
int64_t FirstWeekStart(int nYear, int nFirstDay, int nRule) {
    const int64_t nJan1 = int64_t(VbMakeDate(nYear, 1, 1));
    // Steps back from 1 January to the start of its week. For 2021, a Friday, with weeks from
    // Monday, that is 28 December 2020.
    const int64_t nStart = nJan1 - (WeekdayOfDay(nJan1, nFirstDay) - 1);
    // Three days or fewer before 1 January leave at least four days of that week in the new year.
    // In 2021 from Monday it is four, so vbFirstFourDays moves on to 4 January.
    if (nRule <= 1 || nStart == nJan1 || (nRule == 2 && nJan1 - nStart <= 3))
        return nStart;
    return nStart + 7;
}

// Days before week 1 belong to the last week of the year before. Under vbFirstFourDays the last
// days of December can open week 1 of the next year; under vbFirstJan1 they stay week 53 or 54.
int WeekOfYear(double d, int nFirstDay, int nRule) {
    if (nRule < 0 || nRule > 3)
        Fail(vbeInvalidCall);
    // With Monday and vbFirstFourDays, 1 January 2021 lies before 4 January, so it is counted from
    // 30 December 2019: 368 days, week 53. 31 December 2019 is past that same start and returns 1.
    // The test against 9999 avoids asking for the start of year 10000.
    const int64_t nDay = DayNumber(d);
    const int nYear = Parts(d).y;
    int64_t nStart = FirstWeekStart(nYear, nFirstDay, nRule);
    if (nDay < nStart)
        nStart = FirstWeekStart(nYear - 1, nFirstDay, nRule);
    else if (nRule == 2 && nYear < 9999 && nDay >= FirstWeekStart(nYear + 1, nFirstDay, nRule))
        return 1;
    return int((nDay - nStart) / 7) + 1;
}

// "m" is the month and "n" the minute; "y" is the day of the year, "w" the weekday. The two
// optional arguments affect just "w" and "ww".
CVariant FnDatePart(CVbRuntime&, const Args& a) {
    const std::string s = Interval(a[0]);
    const double d = DateArg(a[1]);
    const int nFirst = OptInt(a, 2, 1);
    const int nRule = OptInt(a, 3, 1);
    WeekdayOfDay(0, nFirst); // refuses a first day outside 0..7 whatever the interval
    // Repeated from WeekOfYear so that a bad rule is refused for the other intervals too.
    if (nRule < 0 || nRule > 3)
        Fail(vbeInvalidCall);
    const CParts p = Parts(d);
    int n = 0;
    if (s == "yyyy")
        n = p.y;
    else if (s == "q")
        n = (p.mo - 1) / 3 + 1;
    else if (s == "m")
        n = p.mo;
    else if (s == "y")
        n = int(DayNumber(d) - DaySerial(p.y, 1, 1)) + 1;
    else if (s == "d")
        n = p.d;
    else if (s == "w")
        n = WeekdayOf(d, nFirst);
    else if (s == "ww")
        n = WeekOfYear(d, nFirst, nRule);
    else if (s == "h")
        n = p.h;
    else if (s == "n")
        n = p.mi;
    else if (s == "s")
        n = p.s;
    else
        Fail(vbeInvalidCall);
    return CVariant::Integer(n);
}

// Floor division for week boundaries before the epoch.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Mostly counts calendar boundaries crossed rather than time elapsed: "yyyy" from 31 December 2023
// to 1 January 2024 is 1. "w" is the exception, counting whole spans of seven days. The result is
// negative when the second date is earlier.
CVariant FnDateDiff(CVbRuntime&, const Args& a) {
    const std::string s = Interval(a[0]);
    const double d1 = DateArg(a[1]), d2 = DateArg(a[2]);
    const int nFirst = OptInt(a, 3, 1);
    const int nRule = OptInt(a, 4, 1);
    WeekdayOfDay(0, nFirst);
    if (nRule < 0 || nRule > 3)
        Fail(vbeInvalidCall);
    const CParts p1 = Parts(d1), p2 = Parts(d2);
    const int64_t nDay1 = DayNumber(d1), nDay2 = DayNumber(d2);
    // Seconds on one continuous line, rising through day 0 as well, which the serials don't do
    // within days before the epoch.
    const int64_t nSec1 = nDay1 * 86400 + SecondOfDay(d1), nSec2 = nDay2 * 86400 + SecondOfDay(d2);
    int64_t n = 0;
    if (s == "yyyy")
        n = p2.y - p1.y;
    else if (s == "q")
        n = (p2.y * 4 + (p2.mo - 1) / 3) - (p1.y * 4 + (p1.mo - 1) / 3);
    else if (s == "m")
        n = (p2.y * 12 + p2.mo) - (p1.y * 12 + p1.mo);
    else if (s == "d" || s == "y")
        n = nDay2 - nDay1;
    else if (s == "w")
        n = (nDay2 - nDay1) / 7;
    else if (s == "ww") { // first days of the week passed; day 1 was a Sunday
        // Day nFirst itself falls on the chosen weekday, so subtracting it puts week starts on
        // multiples of 7. From Sunday, day 7 (Saturday) gives 0 and day 8 gives 1, so one week
        // start was passed.
        const int64_t nResidue = nFirst < 1 ? 1 : nFirst;
        n = FloorDiv(nDay2 - nResidue, 7) - FloorDiv(nDay1 - nResidue, 7);
    } else if (s == "h")
        n = FloorDiv(nSec2, 3600) - FloorDiv(nSec1, 3600);
    else if (s == "n")
        n = FloorDiv(nSec2, 60) - FloorDiv(nSec1, 60);
    else if (s == "s")
        n = nSec2 - nSec1;
    else
        Fail(vbeInvalidCall);
    // Seconds over more than about 68 years don't fit in 32 bits, so the count stays 64-bit up to
    // here.
    return CVariant::FromInt64(n);
}

CVariant FnWeekday(CVbRuntime&, const Args& a) {
    // Null is answered before the conversion, and so before the first day is checked.
    if (VbValueOf(a[0]).IsNull())
        return CVariant::Null();
    return CVariant::Integer(WeekdayOf(DateArg(a[0]), OptInt(a, 1, 1)));
}

std::string Shortened(const char* psz, bool bShort) {
    std::string s(psz);
    return bShort ? s.substr(0, 3) : s;
}

CVariant FnWeekdayName(CVbRuntime&, const Args& a) {
    const int n = VbToLong(a[0]);
    int nFirst = OptInt(a, 2, 1);
    if (nFirst == 0)
        nFirst = 1;
    if (n < 1 || n > 7 || nFirst < 1 || nFirst > 7)
        Fail(vbeInvalidCall);
    const bool bShort = a.size() > 1 && !a[1].IsMissing() && VbToBool(a[1]);
    // n counts from nFirst: with Monday first (2), 1 gives index 1, Monday, and 7 wraps to index
    // 0, Sunday.
    return CVariant::String(Shortened(kDays[(n - 1 + nFirst - 1) % 7], bShort));
}

CVariant FnMonthName(CVbRuntime&, const Args& a) {
    const int n = VbToLong(a[0]);
    if (n < 1 || n > 12)
        Fail(vbeInvalidCall);
    const bool bShort = a.size() > 1 && !a[1].IsMissing() && VbToBool(a[1]);
    return CVariant::String(Shortened(kMonths[n - 1], bShort));
}

// Formats 1 to 4 are built here with fixed English layouts; 0, the default, is left to
// VbFormatDate. Any other number is refused, so buf is filled whenever the end is reached.
CVariant FnFormatDateTime(CVbRuntime&, const Args& a) {
    const CVariant v = VbValueOf(a[0]);
    if (v.IsNull())
        return v;
    const double d = DateArg(v);
    const CParts p = Parts(d);
    char buf[96];
    switch (OptInt(a, 1, 0)) {
    case 0:
        return CVariant::String(VbFormatDate(d));
    case 1:
        std::snprintf(buf, sizeof buf, "%s, %s %d, %d", kDays[WeekdayOf(d, 1) - 1],
                      kMonths[p.mo - 1], p.d, p.y);
        break;
    case 2:
        std::snprintf(buf, sizeof buf, "%d/%d/%d", p.mo, p.d, p.y);
        break;
    case 3:
        // Twelve-hour clock: hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as
        // 1.
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", p.h % 12 == 0 ? 12 : p.h % 12, p.mi, p.s,
                      p.h < 12 ? "AM" : "PM");
        break;
    case 4:
        std::snprintf(buf, sizeof buf, "%02d:%02d", p.h, p.mi);
        break;
    default:
        Fail(vbeInvalidCall);
    }
    return CVariant::String(buf);
}

// The functions read their required arguments without checking the size, so the minimum here must
// cover each index read that way. Arguments beyond it are tested before use.
const CVbBuiltin s_dateBuiltins[] = {
    {"DateSerial", 3, 3, FnDateSerial},
    {"TimeSerial", 3, 3, FnTimeSerial},
    {"DateValue", 1, 1, FnDateValue},
    {"TimeValue", 1, 1, FnTimeValue},
    {"DateAdd", 3, 3, FnDateAdd},
    {"DateDiff", 3, 5, FnDateDiff},
    {"DatePart", 2, 4, FnDatePart},
    {"Weekday", 1, 2, FnWeekday},
    {"WeekdayName", 1, 3, FnWeekdayName},
    {"MonthName", 1, 2, FnMonthName},
    {"FormatDateTime", 1, 2, FnFormatDateTime},
};

} // namespace

// The span refers to the static table, so it stays valid while the program runs and nothing is
// copied.
std::span<const CVbBuiltin> VbDateBuiltins() {
    return s_dateBuiltins;
}

// The name must already be in lower case. The map is built on the first call and not changed
// afterwards, so the returned pointer stays good and belongs to the map. Several names share a
// number because they serve different arguments.
const CVariant* VbFindDateConstant(const std::string& strLower) {
    static const std::unordered_map<std::string, CVariant> s_map = {
        {"vbusesystemdayofweek", CVariant::Integer(0)},
        {"vbsunday", CVariant::Integer(1)},
        {"vbmonday", CVariant::Integer(2)},
        {"vbtuesday", CVariant::Integer(3)},
        {"vbwednesday", CVariant::Integer(4)},
        {"vbthursday", CVariant::Integer(5)},
        {"vbfriday", CVariant::Integer(6)},
        {"vbsaturday", CVariant::Integer(7)},
        {"vbusesystem", CVariant::Integer(0)},
        {"vbfirstjan1", CVariant::Integer(1)},
        {"vbfirstfourdays", CVariant::Integer(2)},
        {"vbfirstfullweek", CVariant::Integer(3)},
        {"vbgeneraldate", CVariant::Integer(0)},
        {"vblongdate", CVariant::Integer(1)},
        {"vbshortdate", CVariant::Integer(2)},
        {"vblongtime", CVariant::Integer(3)},
        {"vbshorttime", CVariant::Integer(4)},
    };
    auto it = s_map.find(strLower);
    return it == s_map.end() ? nullptr : &it->second;
}
