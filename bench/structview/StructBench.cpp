/*
 * Times the parsing of definition text apart from layout and value formatting. Both benchmarks
 * prepare their input before the timed loop, so reading the file and filling the data are not
 * counted. The second parses once and reuses the definitions in every round.
 */
#include "structview/StructDefs.h"
#include "structview/StructValue.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The shipped definitions, from the text in memory.
void BM_ParseShipped(benchmark::State& state) {
    std::ifstream in(ZANDREL_STRUCTS_FILE, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        CStructDefs defs;
        int nPos = 0;
        benchmark::DoNotOptimize(defs.Parse(text, nPos));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseShipped)->Unit(benchmark::kMicrosecond);

// One structure of range(0) u4 members: laid out and every value formatted, as a refresh does.
void BM_LayoutAndFormat(benchmark::State& state) {
    CStructDefs defs;
    int nPos = 0;
    defs.Parse("struct Big { u4 a[" + std::to_string(state.range(0)) + "]; };", nPos);
    // Four bytes per member and 16 spare: 512 members give 2064 bytes.
    const std::vector<uint8_t> data(size_t(state.range(0)) * 4 + 16, 0x5A);
    for (auto _ : state) {
        // Summing the lengths gives the formatting a result the compiler must keep.
        size_t nChars = 0;
        for (const CStructSlot& slot : defs.Layout(12, 4))
            nChars +=
                FormatValue(4, data.data(), int64_t(data.size()), slot.m_nOffset, slot.m_nSize)
                    .size();
        benchmark::DoNotOptimize(nChars);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LayoutAndFormat)->Arg(512)->Arg(65536)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
