/*
 * Times the hex document and its row layout without a window: opening a 200 MB file up to its
 * first screen, inserting a byte in front of 200 MB, and laying out one screen again and again.
 * The buffers are handed to the document through AssignData and not freed here. The file is made
 * on first use and kept for later runs.
 */
#include "hex/HexDocCore.h"
#include "hex/HexFileIo.h"
#include "hex/HexLayout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 209,715,200 bytes, which still fits the int32_t used for sizes and positions.
constexpr int32_t kBigSize = 200 * 1024 * 1024;
constexpr int32_t kScreenRows = 60;

// The shared 200 MB input; bench/compare.d/hex.sh times `cat` on the same file.
std::string BigFile() {
    const char* dir = std::getenv("ZANDREL_BENCH_DATA");
    std::filesystem::path p = std::filesystem::path(dir ? dir : "/tmp") / "hex-200mb.bin";
    std::error_code ec;
    // On an error file_size returns the largest uintmax_t, so a missing file is written just like
    // one of the wrong size.
    if (std::filesystem::file_size(p, ec) != uintmax_t(kBigSize)) {
        std::vector<char> chunk(1 << 20);
        uint32_t x = 12345;
        std::ofstream f(p, std::ios::binary);
        // The size is exactly 200 chunks of 1 << 20 bytes. A chunk size that does not divide it
        // would overshoot, and the file would then be written again on every run.
        for (int32_t done = 0; done < kBigSize; done += int32_t(chunk.size())) {
            for (char& c : chunk)
                c = char((x = x * 1103515245u + 12345u) >> 24);
            f.write(chunk.data(), std::streamsize(chunk.size()));
        }
    }
    return p.string();
}

uint8_t* FilledBuffer(int32_t n) {
    auto* p = static_cast<uint8_t*>(std::malloc(size_t(n)));
    std::memset(p, 0x5A, size_t(n));
    return p;
}

// Read the file whole and lay out the rows of the first screen.
void BM_OpenFirstScreen(benchmark::State& state) {
    // Fetched before the loop, so creating the file is not timed.
    std::string path = BigFile();
    for (auto _ : state) {
        CHexDocCore doc;
        uint8_t* p = nullptr;
        int32_t n = 0;
        if (HexFileIo::ReadWholeFile(path, p, n) != HexFileIo::ReadResult::Ok)
            state.SkipWithError("cannot read the input");
        doc.AssignData(p, n);
        CHexLayout layout;
        layout.Set(8, true, doc.Size());
        for (int32_t r = 0; r < kScreenRows; ++r)
            benchmark::DoNotOptimize(layout.RowText(doc.Data(), doc.Size(), r));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBigSize);
}
// Wall time, because waiting for the disk would not show in CPU time.
BENCHMARK(BM_OpenFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertAtStartOfBigFile(benchmark::State& state) {
    CHexDocCore doc;
    doc.AssignData(FilledBuffer(kBigSize), kBigSize);
    uint8_t b = 0x11;
    for (auto _ : state)
        doc.InsertBytes(0, &b, 1);
    benchmark::DoNotOptimize(doc.Data());
}
// Every pass leaves the document one byte longer; the fixed count limits that to 20 bytes.
BENCHMARK(BM_InsertAtStartOfBigFile)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RowTextScreen(benchmark::State& state) {
    // 60 rows of 16 bytes, 960 in all. The range 100 to 600 used below lies inside them, so there
    // are rows before, in and after the selection.
    const int32_t n = kScreenRows * 16;
    CHexDocCore doc;
    doc.AssignData(FilledBuffer(n), n);
    CHexLayout layout;
    layout.Set(8, true, n);
    for (auto _ : state)
        for (int32_t r = 0; r < kScreenRows; ++r) {
            benchmark::DoNotOptimize(layout.RowText(doc.Data(), n, r));
            benchmark::DoNotOptimize(layout.RowSelection(r, n, 100, 600));
        }
}
BENCHMARK(BM_RowTextScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
