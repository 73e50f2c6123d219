// Count All, Compare Next, the four checksums and the Insert of a long run (with its Undo) on
// the 200 MB input of hex_bench; bench/compare.d/hextools.sh sets them beside grep and cmp.
#include "hex/HexDocCore.h"
#include "hex/HexFileIo.h"
#include "hex/HexFill.h"
#include "hex/HexSearch.h"
#include "hex/HexSums.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The same folder rule as in hex_bench, so both programs find the same file.
std::string DataFile(const char* pszName) {
    const char* dir = std::getenv("ZANDREL_BENCH_DATA");
    return (std::filesystem::path(dir ? dir : "/tmp") / pszName).string();
}

// The file whole in memory, read once per run.
const std::vector<uint8_t>& Loaded(const char* pszName) {
    // Keyed by file name. A failed read is stored too, as an empty vector, so it is not tried
    // again; the benchmarks take empty to mean missing.
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> cache;
    for (const auto& [name, bytes] : cache)
        if (name == pszName)
            return bytes;
    // Null to begin with, so the std::free below has nothing to do if the read leaves it unset.
    uint8_t* p = nullptr;
    int32_t n = 0;
    std::vector<uint8_t> bytes;
    // Copies the bytes out, after which the block from the read can be freed; until then the file
    // is in memory twice.
    if (HexFileIo::ReadWholeFile(DataFile(pszName), p, n) == HexFileIo::ReadResult::Ok)
        bytes.assign(p, p + n);
    std::free(p);
    cache.emplace_back(pszName, std::move(bytes));
    return cache.back().second;
}

// The pattern in hexadecimal from ZANDREL_FIND_PATTERN (the compare script picks it).
std::vector<uint8_t> Pattern() {
    const char* hex = std::getenv("ZANDREL_FIND_PATTERN");
    std::string s = hex ? hex : "41424344";
    std::vector<uint8_t> pat;
    // Two digits make one byte: the default 41424344 gives 0x41, 0x42, 0x43, 0x44. An odd digit at
    // the end is dropped, so 41424 gives just 0x41, 0x42.
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        pat.push_back(uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)));
    return pat;
}

// The file is loaded and the pattern parsed before the loop, which leaves only the search in the
// time.
void BM_CountAll4(benchmark::State& state) {
    const auto& data = Loaded("hex-200mb.bin");
    if (data.empty()) {
        state.SkipWithError("hex-200mb.bin missing (run hex_bench first)");
        return;
    }
    const std::vector<uint8_t> pat = Pattern();
    // Declared outside the loop so that the last count survives for the label, where it can be
    // checked against another tool's.
    int64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = CountPattern(data.data(), int64_t(data.size()), pat));
    state.SetLabel("count=" + std::to_string(n));
}
BENCHMARK(BM_CountAll4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompareNextNearEnd(benchmark::State& state) {
    const auto& a = Loaded("hex-200mb.bin");
    const auto& b = Loaded("hex-200mb-b.bin");
    if (a.empty() || b.empty()) {
        state.SkipWithError("hex-200mb-b.bin missing (made by hextools.sh)");
        return;
    }
    CHexDiff d{};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            d = NextDifference(a.data(), int64_t(a.size()), 0, b.data(), int64_t(b.size()), 0));
    // Shows where the last pass found its difference, so that the result can be checked as well as
    // the time.
    state.SetLabel("offset=" + std::to_string(d.p));
}
BENCHMARK(BM_CompareNextNearEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourSums(benchmark::State& state) {
    const auto& data = Loaded("hex-200mb.bin");
    if (data.empty()) {
        state.SkipWithError("hex-200mb.bin missing (run hex_bench first)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSums(data.data(), data.size()));
    // Each input byte counts once per pass, although several checksums are made from it.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_FourSums)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh block for each document, handed over through AssignData and not freed by the benchmarks.
uint8_t* Small() {
    auto* p = static_cast<uint8_t*>(std::malloc(4096));
    std::memset(p, 1, 4096);
    return p;
}

// The dialog's run built and inserted at once, as the view does.
void BM_InsertRun10M(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass needs a new document, or it would keep growing by the runs inserted before.
        // Making it is kept out of the time.
        state.PauseTiming();
        CHexDocCore doc;
        doc.AssignData(Small(), 4096);
        state.ResumeTiming();
        const auto run = BuildInsertRun(4, "123456", 10000000);
        // Offset 100 is inside the 4096 bytes, so 3,996 of them end up behind the run.
        doc.InsertBytes(100, run->data(), int32_t(run->size()));
        benchmark::DoNotOptimize(doc.Data());
    }
}
BENCHMARK(BM_InsertRun10M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoInsertRun10M(benchmark::State& state) {
    for (auto _ : state) {
        // The pause covers the insertion too, since an Undo needs a new one in every pass; the
        // timer restarts just before the Undo.
        state.PauseTiming();
        CHexDocCore doc;
        doc.AssignData(Small(), 4096);
        const auto run = BuildInsertRun(4, "123456", 10000000);
        doc.InsertBytes(100, run->data(), int32_t(run->size()));
        state.ResumeTiming();
        doc.Undo();
        benchmark::DoNotOptimize(doc.Size());
    }
}
BENCHMARK(BM_UndoInsertRun10M)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
