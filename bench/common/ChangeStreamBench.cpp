#include "common/ChangeStream.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A Replace All: every 100th byte of a text three bytes become four, in one group.
CChange ReplaceAll(int nEdits) {
    CChangeRecorder rec;
    rec.BeginBatch(EChangeSource::Group);
    for (int i = 0; i < nEdits; ++i) {
        CEdit e;
        e.nPos = i * 101; // in the text as it is after the edits before
        e.nRemoved = 3;
        e.nInserted = 4;
        rec.Record(e, EChangeSource::Automation);
    }
    rec.EndBatch();
    return rec.TakePending();
}

struct CMark {
    int nPos;
};

// Marks spread over the text following one such notice, as bookmarks and search marks do.
void BM_MarksFollowReplaceAll(benchmark::State& state) {
    const int edits = int(state.range(0)), marks = int(state.range(1));
    const CChange c = ReplaceAll(edits);
    std::vector<CMark> start;
    for (int i = 0; i < marks; ++i)
        start.push_back({int(int64_t(i) * edits * 100 / marks) + 50});
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CMark> m = start;
        state.ResumeTiming();
        FollowMarks(m, &CMark::nPos, c);
        benchmark::DoNotOptimize(m.data());
    }
    state.SetItemsProcessed(state.iterations() * marks);
}
BENCHMARK(BM_MarksFollowReplaceAll)
    ->Args({1000, 1000})
    ->Args({100000, 10})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond);

// A view's caret, anchor and top through the same notice.
void BM_CaretFollowsReplaceAll(benchmark::State& state) {
    const CChange c = ReplaceAll(int(state.range(0)));
    int p = 12345;
    for (auto _ : state) {
        p = c.MapPos(p) % 1000000;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_CaretFollowsReplaceAll)->Arg(1)->Arg(1000)->Arg(100000);

} // namespace
