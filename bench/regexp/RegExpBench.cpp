// Plain and pattern search over a program-like text held in memory.
#include "BenchText.h"

#include "regexp/FindText.h"
#include "regexp/RegExp.h"
#include "regexp/ReplaceAll.h"

#include <benchmark/benchmark.h>

namespace {

// Built by the first caller and shared after that. The helpers fetch it before their loops, so
// building it is not timed.
const std::string& Text() {
    static const std::string text = MakeBenchText(32u << 20);
    return text;
}

// Counts the hits by searching again from one past each hit until the result is negative. The word
// cannot overlap itself, so a step of one neither skips a hit nor counts one twice.
void CountFind(benchmark::State& state, int nOptions) {
    const std::string& text = Text();
    for (auto _ : state) {
        int nCount = 0;
        for (int p = FindText(text, "checkpoint", 0, nOptions); p >= 0;
             p = FindText(text, "checkpoint", p + 1, nOptions))
            ++nCount;
        benchmark::DoNotOptimize(nCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void CountSearch(benchmark::State& state, const char* pszPattern, bool bMatchCase) {
    const std::string& text = Text();
    CRegExp re;
    re.m_bMatchCase = bMatchCase;
    re.Compile(pszPattern);
    for (auto _ : state) {
        int nCount = 0, nLen = 0;
        // The arguments are worked out before Search runs, so NextSearchStart gets the length of
        // the hit just counted, and Search then puts the next length in nLen.
        for (int p = re.Search(text, 0, nLen, 1); p >= 0;
             p = re.Search(text, NextSearchStart(p, nLen, nLen), nLen, 1))
            ++nCount;
        benchmark::DoNotOptimize(nCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void BM_FindTextCase(benchmark::State& state) {
    CountFind(state, REG_OPT_FORWARD | REG_OPT_MATCHCASE);
}
void BM_FindTextNoCase(benchmark::State& state) {
    CountFind(state, REG_OPT_FORWARD);
}
// Case is ignored here too, so only the whole-word option sets this apart from BM_FindTextNoCase.
void BM_FindTextWholeWord(benchmark::State& state) {
    CountFind(state, REG_OPT_FORWARD | REG_OPT_WHOLEWORD);
}
void BM_SearchLiteral(benchmark::State& state) {
    CountSearch(state, "checkpoint", true);
}
// Meant for words such as user_id and item_id, where the repeat runs up to the underscore.
void BM_SearchClassRepeat(benchmark::State& state) {
    CountSearch(state, "[a-z]+_id", true);
}
// In m_nPos the m_ branch fails on the small n, so the hit is nPos; nCount matches from its start.
void BM_SearchGroup(benchmark::State& state) {
    CountSearch(state, "(m_|n)[A-Z]\\w*", true);
}
void BM_SearchBackward(benchmark::State& state) {
    const std::string& text = Text();
    CRegExp re;
    // The text has a space or newline after every word, so lock is never directly followed by a
    // semicolon and each pass goes through the whole text without a hit.
    re.Compile("lock;");
    for (auto _ : state) {
        int nCount = 0, nLen = 0;
        // Starts at the last character and steps back from each hit. Position 0 ends the loop, as
        // p - 1 would be negative.
        for (int p = re.Search(text, static_cast<int>(text.size()) - 1, nLen, 0); p > 0;
             p = re.Search(text, p - 1, nLen, 0))
            ++nCount;
        benchmark::DoNotOptimize(nCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// Compiles into the same object every time; no text is searched. The pattern describes a line such
// as "static foo(x) {".
void BM_Compile(benchmark::State& state) {
    CRegExp re;
    for (auto _ : state)
        benchmark::DoNotOptimize(re.Compile("^\\s*(static )?[a-z_]+\\(([^)]*)\\)\\s*\\{$"));
}

} // namespace

BENCHMARK(BM_FindTextCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTextNoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTextWholeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchClassRepeat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBackward)->Unit(benchmark::kMillisecond);
// Keeps the default unit, nanoseconds, as no 32 MB text is involved.
BENCHMARK(BM_Compile);
BENCHMARK_MAIN();
