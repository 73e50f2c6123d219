/*
 * Measures CCrcEngine over random bytes, both as one Compute call on a whole buffer and as one
 * Update call per byte. Input and engine are built before the timed loop, and bytes processed are
 * reported so that runs over different sizes compare as throughput.
 */
#include "common/CrcEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<uint8_t> RandomBytes(size_t n) {
    // The fixed seed makes repeated runs work on the same bytes, so a change in the figures does
    // not come from the data.
    std::mt19937_64 rng(1);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

void BM_Crc32(benchmark::State& state) {
    const auto data = RandomBytes(static_cast<size_t>(state.range(0)));
    const CCrcEngine crc = CCrcEngine::Crc32();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(4096)->Arg(64 << 20);

void BM_Crc16(benchmark::State& state) {
    const auto data = RandomBytes(static_cast<size_t>(state.range(0)));
    const CCrcEngine crc = CCrcEngine::Crc16();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(64 << 20);

// One byte per call, as the hex view's checksum dialog may feed it.
void BM_Crc32PerByte(benchmark::State& state) {
    const auto data = RandomBytes(1 << 20);
    CCrcEngine crc = CCrcEngine::Crc32();
    for (auto _ : state) {
        // Starts each pass afresh, since the engine is shared by all passes.
        crc.Reset();
        for (uint8_t b : data)
            crc.Update(b);
        benchmark::DoNotOptimize(crc.Value());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Crc32PerByte);

} // namespace

BENCHMARK_MAIN();
