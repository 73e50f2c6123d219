// The host operations: language, named objects, code added in pieces, errors, safety limits.

#include "ScriptCases.h"

#include "vbscript/DispatchTable.h"
#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(ScriptHostTest, OnlyVBScriptIsAccepted) {
    CScriptHost host;
    EXPECT_FALSE(host.AddCode("x = 1")) << "no language chosen yet";
    EXPECT_FALSE(host.SetLanguage("JScript"));
    EXPECT_EQ("", host.Language());
    EXPECT_FALSE(host.AddCode("x = 1"));
    EXPECT_TRUE(host.SetLanguage("vbscript"));
    EXPECT_EQ("VBScript", host.Language());
    EXPECT_TRUE(host.AddCode("x = 1"));
}

TEST(ScriptHostTest, ObjectNamesMustBeFree) {
    CTestHost t;
    auto other = std::make_shared<CDispatchTable>();
    EXPECT_FALSE(t.m_host.AddObject("doc", other, false)) << "names ignore case";
    EXPECT_FALSE(t.m_host.AddObject("", other, false));
    EXPECT_FALSE(t.m_host.AddObject("Other", nullptr, false));
    EXPECT_TRUE(t.m_host.AddObject("Other", other, false));
}

// The macro dialog adds the whole file once and then each procedure's name alone.
TEST(ScriptHostTest, CodeIsAddedInPiecesAndANameCallsItsProcedure) {
    CTestHost t;
    ASSERT_TRUE(
        t.m_host.AddCode("\nDim count\nSub Hello()\n    'Says hello\n    count = count + 1\n"
                         "    WScript.Echo \"hello\", count, GetSize\nEnd Sub\n"
                         "WScript.Echo \"loaded\"\n"));
    EXPECT_EQ(std::vector<std::string>{"loaded"}, t.m_vOutput);
    ASSERT_TRUE(t.m_host.AddCode("Hello"));
    ASSERT_TRUE(t.m_host.AddCode("Hello"));
    EXPECT_EQ((std::vector<std::string>{"loaded", "hello 1 42", "hello 2 42"}), t.m_vOutput);
}

TEST(ScriptHostTest, CodeThatDoesNotCompileAddsNothing) {
    CTestHost t;
    EXPECT_FALSE(t.m_host.AddCode("Sub P()\nEnd Sub\nWScript.Echo 1\nx = )"));
    EXPECT_TRUE(t.m_vOutput.empty());
    EXPECT_FALSE(t.m_host.AddCode("P"));
    EXPECT_EQ(vbeTypeMismatch, t.m_host.Error().m_nNumber);
}

TEST(ScriptHostTest, RuntimeErrorGivesTheLineOfTheProcedureItHappenedIn) {
    CTestHost t;
    ASSERT_TRUE(t.m_host.AddCode("\nSub Broken()\n    WScript.Echo 1\n    x = 1 / 0\nEnd Sub\n"));
    ASSERT_FALSE(t.m_host.AddCode("Broken"));
    const CScriptErrorInfo& e = t.m_host.Error();
    EXPECT_EQ(11, e.m_nNumber);
    EXPECT_EQ("Division by zero", e.m_strDescription);
    EXPECT_EQ("    x = 1 / 0", e.m_strText);
    EXPECT_EQ(4, e.m_nLine);
    EXPECT_EQ(4, e.m_nColumn);
    EXPECT_FALSE(e.m_bCompile);
    EXPECT_TRUE(t.m_host.AddCode("WScript.Echo 2")) << "the host stays usable";
    EXPECT_EQ(0, t.m_host.Error().m_nNumber) << "a success clears the last error";
}

TEST(ScriptHostTest, CompileErrorGivesLineTextAndColumn) {
    CScriptHost host;
    host.SetLanguage("VBScript");
    ASSERT_FALSE(host.AddCode("x = 1\r\nIf x Then\r\n  y = (2 +\r\nEnd If"));
    const CScriptErrorInfo& e = host.Error();
    EXPECT_EQ(1023, e.m_nNumber);
    EXPECT_EQ("Expected expression", e.m_strDescription);
    EXPECT_EQ("Zandrel VBScript compilation error", e.m_strSource);
    EXPECT_EQ("  y = (2 +", e.m_strText);
    EXPECT_EQ(3, e.m_nLine);
    EXPECT_EQ(10, e.m_nColumn);
    EXPECT_TRUE(e.m_bCompile);
}

// An object member that sets the flag stands for the user pressing stop.
TEST(ScriptHostTest, InterruptFlagEndsALoopThatTrapsErrors) {
    CTestHost t;
    std::atomic<bool> bStop{false};
    t.m_host.SetInterruptFlag(&bStop);
    auto stopper = std::make_shared<CDispatchTable>();
    int nCalls = 0;
    stopper->AddMethod("Tick", [&](const std::vector<CVariant>&) {
        if (++nCalls == 100)
            bStop = true;
        return CVariant();
    });
    t.m_host.AddObject("Stopper", stopper, false);
    ASSERT_FALSE(t.m_host.AddCode("On Error Resume Next\nDo\n    Stopper.Tick\nLoop\n"));
    EXPECT_EQ(vbeInterrupted, t.m_host.Error().m_nNumber);
    EXPECT_EQ(100, nCalls);
}

TEST(ScriptHostTest, InterruptFromAnotherThreadStopsAnEmptyLoop) {
    CTestHost t;
    std::atomic<bool> bStop{false};
    t.m_host.SetInterruptFlag(&bStop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bStop = true;
    });
    bool bOk = t.m_host.AddCode("For i = 1 To 2000000000 : Next\nDo : Loop");
    stopper.join();
    EXPECT_FALSE(bOk);
    EXPECT_EQ(vbeInterrupted, t.m_host.Error().m_nNumber);
}

TEST(ScriptHostTest, RecursionStopsAtTheStackBudget) {
    const char* pszCode =
        "Function Depth(n)\n    If n = 0 Then Depth = 0 Else Depth = 1 + Depth(n - 1)\n"
        "End Function\nWScript.Echo Depth(200)";
    CTestHost roomy;
    EXPECT_TRUE(roomy.m_host.AddCode(pszCode));
    EXPECT_EQ(std::vector<std::string>{"200"}, roomy.m_vOutput);
    CTestHost tight;
    tight.m_host.SetStackBudget(32 * 1024);
    EXPECT_FALSE(tight.m_host.AddCode(pszCode));
    EXPECT_EQ(vbeOutOfStack, tight.m_host.Error().m_nNumber);
    EXPECT_EQ("Out of stack space", tight.m_host.Error().m_strDescription);
}

TEST(ScriptHostTest, PathologicalNestingEndsWithOutOfStackSpace) {
    const int n = 100000;
    const std::string vCases[] = {
        "x = " + std::string(n, '(') + "1" + std::string(n, ')'),
        "x = " + std::string(n, '-') + "1",
        [&] {
            std::string s = "x = ";
            for (int i = 0; i < n; ++i)
                s += "Not ";
            return s + "1";
        }(),
        [&] {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += "If 1 Then\n";
            return s;
        }(),
        [&] {
            std::string s = "x = f";
            for (int i = 0; i < n; ++i)
                s += "(f";
            return s;
        }(),
    };
    for (const std::string& strCode : vCases) {
        CScriptHost host;
        host.SetLanguage("VBScript");
        EXPECT_FALSE(host.AddCode(strCode)) << strCode.substr(0, 20);
        EXPECT_EQ(vbeOutOfStack, host.Error().m_nNumber) << strCode.substr(0, 20);
        EXPECT_TRUE(host.Error().m_bCompile);
    }
}

// Long left-deep chains of binary operators are evaluated in a loop: they used to take one
// recursion each and overflow the stack from about 38,000 terms (12,000 under the sanitizers).
// The operands still go left to right.
TEST(ScriptHostTest, LongOperatorChainsEvaluateWithoutRecursion) {
    // The release build overflowed from about 38,000 terms, the sanitizer build from 12,000;
    // a long concatenation copies its text at every step, so it stays at the shorter length.
    const auto chain = [](int n, const std::string& first, const std::string& op,
                          const std::string& term) {
        std::string s = first;
        for (int i = 1; i < n; ++i)
            s += op + term;
        return s;
    };
    const struct {
        std::string expr, want;
    } kCases[] = {
        {chain(40000, "1", " + ", "1"), "40000"},
        {chain(15000, "100000", " - ", "1"), "85001"},
        {chain(15000, "1", " * 1 + ", "0"), "1"},
        {chain(15000, "\"\"", " & ", "\"a\""), std::string(14999, 'a')},
        {chain(15000, "0", " + ", "(2 * 3 - 5)"), "14999"},
    };
    for (const auto& c : kCases) {
        CTestHost t;
        ASSERT_TRUE(t.m_host.AddCode("x = " + c.expr + "\nWScript.Echo x"))
            << VbFormatError("", t.m_host.Error());
        ASSERT_EQ(t.m_vOutput.size(), 1u);
        EXPECT_EQ(t.m_vOutput[0], c.want) << c.expr.substr(0, 30);
    }
    // Operands run left to right, once each.
    CTestHost t;
    ASSERT_TRUE(t.m_host.AddCode("Dim s\nFunction F(k)\n  s = s & k\n  F = k\nEnd Function\n"
                                 "x = F(1) + F(2) * F(3) - F(4) + F(5)\nWScript.Echo s, x"));
    EXPECT_EQ(t.m_vOutput, std::vector<std::string>{"12345 8"});
}

// Found by fuzz/VbScriptFuzz.cpp: a date far outside the years 100 to 9999 was taken apart
// through an out-of-range conversion (undefined behaviour); it is an overflow, error 6.
TEST(ScriptHostTest, DatesOutsideTheirRangeOverflow) {
    const struct {
        const char* code;
        const char* out; // the output, or null for error 6
    } kCases[] = {
        {"WScript.Echo CStr(CDate(0) + 2E22)", nullptr},
        {"WScript.Echo Year(CDate(0) - 1E10)", nullptr},
        {"WScript.Echo CDate(2958465.5)", "12/31/9999 12:00:00 PM"},
        {"WScript.Echo Year(CDate(-657434))", "100"},
    };
    for (const auto& c : kCases) {
        CTestHost t;
        const bool bOk = t.m_host.AddCode(c.code);
        if (c.out) {
            ASSERT_TRUE(bOk) << c.code << ": " << VbFormatError("", t.m_host.Error());
            EXPECT_EQ(t.m_vOutput, std::vector<std::string>{c.out}) << c.code;
        } else {
            EXPECT_FALSE(bOk) << c.code;
            EXPECT_EQ(t.m_host.Error().m_nNumber, vbeOverflow) << c.code;
        }
    }
}

// Found by fuzz/VbScriptFuzz.cpp: a time field too long for an int came back negative from the
// scan and passed the range check, and its minutes overflowed; such a text is no date.
TEST(ScriptHostTest, TimeFieldsOutOfRangeAreNoDate) {
    for (const char* code :
         {"x = CDate(\"1/2/2003 1:2521177628\")", "x = CDate(\"1/2/2003 1:2:4294967295\")",
          "x = CDate(\"1/2/2003 4294967295:00 PM\")"}) {
        CTestHost t;
        EXPECT_FALSE(t.m_host.AddCode(code)) << code;
        EXPECT_EQ(t.m_host.Error().m_nNumber, vbeTypeMismatch) << code;
    }
    CTestHost t;
    ASSERT_TRUE(t.m_host.AddCode("WScript.Echo CDate(\"1/2/2003 1:02:03 PM\")"));
    EXPECT_EQ(t.m_vOutput, std::vector<std::string>{"1/2/2003 1:02:03 PM"});
}

// Timer keeps the clock's milliseconds; Now, Time and Second keep whole seconds.
TEST(ScriptHostTest, TimerShowsMillisecondsAndNowWholeSeconds) {
    CTestHost t;
    t.m_host.Runtime().m_fnClock = [] {
        return VbMakeDate(2024, 3, 5) + (23 * 3600 + 59 * 60 + 59.987) / 86400.0;
    };
    ASSERT_TRUE(t.m_host.AddCode("WScript.Echo Timer, Now, Time, Second(Now), Day(Now)"));
    EXPECT_EQ(std::vector<std::string>{"86399.987 3/5/2024 11:59:59 PM 11:59:59 PM 59 5"},
              t.m_vOutput);
}

TEST(ScriptHostTest, GlobalsAndProceduresLiveAcrossPieces) {
    CTestHost t;
    ASSERT_TRUE(
        t.m_host.AddCode("Dim n\nn = 1\nFunction Twice(v)\n    Twice = v * 2\nEnd Function"));
    ASSERT_TRUE(t.m_host.AddCode("n = Twice(n + 1)\nWScript.Echo n"));
    ASSERT_TRUE(t.m_host.AddCode(
        "Function Twice(v)\n    Twice = v * 3\nEnd Function\nWScript.Echo Twice(n)"));
    EXPECT_EQ((std::vector<std::string>{"4", "12"}), t.m_vOutput) << "a later piece redefines";
}

// An instance of a script's class handed to the host works through the dispatch interface
// while the script lives: public members only, errors as automation errors, Class_Terminate when
// the host lets go; once the script has ended a call is refused.
TEST(ScriptHostTest, ClassInstanceHandedToTheHost) {
    std::vector<std::string> vOut;
    std::shared_ptr<IDispatchObject> pKept;
    {
        CTestHost t;
        auto keeper = std::make_shared<CDispatchTable>("Keeper");
        keeper->AddMethod("Keep", [&](const std::vector<CVariant>& a) {
            pKept = ArgOrMissing(a, 0).Obj();
            return CVariant();
        });
        ASSERT_TRUE(t.m_host.AddObject("Keeper", keeper, false));
        ASSERT_TRUE(t.m_host.AddCode(
            "Class Greeter\n  Public Count\n  Private m_secret\n"
            "  Function Greet(s)\n    Count = Count + 1\n    Greet = \"hi \" & s & Count\n"
            "  End Function\n  Function Fail()\n    Fail = 1 / 0\n  End Function\n"
            "  Private Sub Class_Terminate()\n    WScript.Echo \"gone\", Count\n  End Sub\n"
            "End Class\nKeeper.Keep New Greeter\n"));
        ASSERT_TRUE(pKept);
        EXPECT_EQ("Greeter", pKept->TypeName());
        EXPECT_EQ(IDispatchObject::mkMethod, pKept->MemberKind("GREET"));
        EXPECT_EQ(IDispatchObject::mkProperty, pKept->MemberKind("count"));
        EXPECT_EQ(IDispatchObject::mkNone, pKept->MemberKind("m_secret"));
        EXPECT_EQ("hi you1", VbToStr(pKept->CallMethod("Greet", {CVariant::String("you")})));
        pKept->SetProperty("Count", {}, CVariant::Integer(40));
        EXPECT_EQ("hi me41", VbToStr(pKept->CallMethod("Greet", {CVariant::String("me")})));
        try {
            pKept->CallMethod("Fail", {});
            ADD_FAILURE() << "no error";
        } catch (const CAutomationError& e) {
            EXPECT_EQ(11, e.m_nCode);
            EXPECT_EQ("Division by zero", e.m_strDescription);
        }
        EXPECT_THROW(pKept->GetProperty("m_secret", {}), CScriptError);
        EXPECT_TRUE(t.m_vOutput.empty());
        pKept.reset();
        EXPECT_EQ(std::vector<std::string>{"gone 41"}, t.m_vOutput);

        ASSERT_TRUE(t.m_host.AddCode("Keeper.Keep New Greeter"));
        vOut = t.m_vOutput;
    }
    EXPECT_EQ(std::vector<std::string>{"gone 41"}, vOut);
    ASSERT_TRUE(pKept);
    EXPECT_THROW(pKept->CallMethod("Greet", {CVariant::String("late")}), CAutomationError);
    pKept.reset(); // no Terminate now: its script has ended
}

// Monday as the first day and vbFirstFourDays make the week of the year the ISO week: checked
// against the ISO rule (the week's Thursday decides its year) for every day of 1999 to 2031.
TEST(ScriptHostTest, FirstFourDaysFromMondayGivesTheIsoWeek) {
    using namespace std::chrono;
    CTestHost t;
    ASSERT_TRUE(
        t.m_host.AddCode("For d = DateSerial(1999, 1, 1) To DateSerial(2031, 12, 31)\n"
                         "  WScript.Echo DatePart(\"ww\", d, vbMonday, vbFirstFourDays)\nNext\n"));
    std::vector<std::string> vIso;
    for (sys_days d = sys_days(1999y / 1 / 1); d <= sys_days(2031y / 12 / 31); d += days(1)) {
        const sys_days thursday = d - days((weekday(d).iso_encoding() - 1)) + days(3);
        const year y = year_month_day(thursday).year();
        vIso.push_back(std::to_string((thursday - sys_days(y / 1 / 1)).count() / 7 + 1));
    }
    EXPECT_EQ(vIso, t.m_vOutput);
}

} // namespace
