// Speed of the script engine on a macro-like loop.

#include "vbscript/DispatchTable.h"
#include "vbscript/ScriptHost.h"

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

void BM_MillionIterationLoop(benchmark::State& state) {
    std::string strResult;
    for (auto _ : state) {
        CScriptHost host;
        host.SetLanguage("VBScript");
        auto sink = std::make_shared<CDispatchTable>();
        sink->AddMethod("Result", [&](const std::vector<CVariant>& a) {
            strResult = std::to_string(a[0].IntValue()) + " " + a[1].Str();
            return CVariant();
        });
        host.AddObject("Sink", sink, true);
        if (!host.AddCode(kLoop))
            state.SkipWithError(host.Error().m_strDescription.c_str());
    }
    state.SetLabel(strResult);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionIterationLoop)->Unit(benchmark::kMillisecond);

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
