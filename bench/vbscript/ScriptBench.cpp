// Speed of the script engine on a macro-like loop.

#include "vbscript/DispatchTable.h"
#include "vbscript/ScriptHost.h"
#include "vbscript/VariantOps.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One million iterations of integer arithmetic, a string concatenation and a user function.
const char* const kLoop = R"(
Function AddOne(n)
    AddOne = n + 1
End Function
Dim i, t, s
t = 0
For i = 1 To 1000000
    t = (t + i * 3) Mod 1000003
    s = "n" & i
    t = AddOne(t)
Next
Result t, s
)";

// Runs code once per iteration with a Result sink; the last result becomes the label.
void RunScript(benchmark::State& state, const std::string& strCode) {
    std::string strResult;
    for (auto _ : state) {
        CScriptHost host;
        host.SetLanguage("VBScript");
        auto sink = std::make_shared<CDispatchTable>();
        sink->AddMethod("Result", [&](const std::vector<CVariant>& a) {
            strResult.clear();
            for (const CVariant& v : a)
                strResult += (strResult.empty() ? "" : " ") + VbToStr(v);
            return CVariant();
        });
        host.AddObject("Sink", sink, true);
        if (!host.AddCode(strCode))
            state.SkipWithError(host.Error().m_strDescription.c_str());
    }
    state.SetLabel(strResult);
}

void BM_MillionIterationLoop(benchmark::State& state) {
    RunScript(state, kLoop);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionIterationLoop)->Unit(benchmark::kMillisecond);

// A million calls of a method and a property of a class instance, and 100,000 instances made
// and ended, each with Class_Initialize and Class_Terminate.
void BM_ClassMembers(benchmark::State& state) {
    RunScript(state, R"(
Class Acc
    Private m_total
    Private Sub Class_Initialize()
        m_total = 0
    End Sub
    Private Sub Class_Terminate()
        made = made + 1
    End Sub
    Public Sub Add(n)
        m_total = m_total + n
    End Sub
    Public Property Get Total()
        Total = m_total
    End Property
End Class
Dim a, i, made, t
Set a = New Acc
For i = 1 To 1000000
    a.Add i Mod 7
    t = a.Total
Next
For i = 1 To 100000
    Set a = New Acc
Next
Result t, made
)");
    state.SetItemsProcessed(state.iterations() * 1100000);
}
BENCHMARK(BM_ClassMembers)->Unit(benchmark::kMillisecond);

// Len of a string of the argument's size, 10,000 times: the string must not be copied per
// call, so 1 MB costs what one character does.
void BM_Len(benchmark::State& state) {
    RunScript(state, "Dim s, i, n\ns = String(" + std::to_string(state.range(0)) +
                         ", \"x\")\nFor i = 1 To 10000\n    n = Len(s)\nNext\nResult n\n");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Len)->Arg(1)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// 80,000 appends of a short piece by s = s & piece.
void BM_Append80000(benchmark::State& state) {
    RunScript(state, R"(
Dim s, i
s = ""
For i = 1 To 80000
    s = s & "piece" & (i Mod 10)
Next
Result Len(s)
)");
}
BENCHMARK(BM_Append80000)->Unit(benchmark::kMillisecond);

// The same text built through an array and Join: the peer of the appends.
void BM_JoinAppend80000(benchmark::State& state) {
    RunScript(state, R"(
Dim a(), i
ReDim a(79999)
For i = 1 To 80000
    a(i - 1) = "piece" & (i Mod 10)
Next
Result Len(Join(a, ""))
)");
}
BENCHMARK(BM_JoinAppend80000)->Unit(benchmark::kMillisecond);

// 100,000 pseudo-random numbers from a linear congruence, the same in every run.
const char* const kFill = R"(
Dim a(), n, i, x
n = 100000
ReDim a(n - 1)
x = 12345
For i = 0 To n - 1
    x = (x * 1103 + 12345) Mod 1000003
    a(i) = x
Next
Function Sorted()
    Dim k
    Sorted = True
    For k = 1 To n - 1
        If a(k - 1) > a(k) Then Sorted = False
    Next
End Function
)";

void BM_ShellSort100000(benchmark::State& state) {
    RunScript(state, std::string(kFill) + R"(
Dim gap, j, t
gap = n \ 2
Do While gap > 0
    For i = gap To n - 1
        t = a(i)
        j = i
        Do While j >= gap
            If a(j - gap) <= t Then Exit Do
            a(j) = a(j - gap)
            j = j - gap
        Loop
        a(j) = t
    Next
    gap = gap \ 2
Loop
Result Sorted()
)");
}
BENCHMARK(BM_ShellSort100000)->Unit(benchmark::kMillisecond);

void BM_QuickSort100000(benchmark::State& state) {
    RunScript(state, std::string(kFill) + R"(
Sub QuickSort(lo, hi)
    Dim p, l, h, t
    Do While lo < hi
        p = a((lo + hi) \ 2)
        l = lo
        h = hi
        Do While l <= h
            Do While a(l) < p
                l = l + 1
            Loop
            Do While a(h) > p
                h = h - 1
            Loop
            If l <= h Then
                t = a(l)
                a(l) = a(h)
                a(h) = t
                l = l + 1
                h = h - 1
            End If
        Loop
        If h - lo < hi - l Then
            QuickSort lo, h
            lo = l
        Else
            QuickSort l, hi
            hi = h
        End If
    Loop
End Sub
QuickSort 0, n - 1
Result Sorted()
)");
}
BENCHMARK(BM_QuickSort100000)->Unit(benchmark::kMillisecond);

// Parsing a macro file of many procedures.
void BM_ParseMacroFile(benchmark::State& state) {
    std::string strCode;
    for (int i = 0; i < 2000; ++i)
        strCode += "Sub Macro" + std::to_string(i) +
                   "()\n    'Does a thing\n    x = Len(\"abc\") * " + std::to_string(i) +
                   "\n    If x > 3 Then y = x Mod 7 Else y = 0\nEnd Sub\n";
    for (auto _ : state) {
        CScriptHost host;
        host.SetLanguage("VBScript");
        benchmark::DoNotOptimize(host.AddCode(strCode));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(strCode.size()));
}
BENCHMARK(BM_ParseMacroFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
