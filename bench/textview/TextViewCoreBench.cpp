#include "CSample.h"
#include "TextFixtures.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/RowPainter.h"
#include "textview/TextLayout.h"

#include <benchmark/benchmark.h>

namespace {

// Counts what would be drawn, so the figure is the walk alone.
struct NullCanvas : CRowCanvas {
    long n = 0;
    void FillRect(int, int, int, int, uint32_t) override { ++n; }
    void DrawText(int, int, int, const char*, int len, int, uint32_t, uint32_t) override {
        n += len;
    }
    void DrawMark(int, int, unsigned char, uint32_t) override { ++n; }
    void DrawBookmark(int, int) override { ++n; }
};

struct Fixture {
    CSyntaxList list;
    CTextStore store;
    CViewMetrics m;
    Fixture() {
        int idx = list.Add(SampleCSyntax());
        SetStoreText(store, SampleCText(1 << 20), idx, &list);
        m.SetUniform(8, 16);
    }
};

// The painter's walk over 60 rows in the middle of 1 MB of C.
void BM_PaintWalk60Rows(benchmark::State& state) {
    Fixture f;
    CPaintRequest req;
    req.nTopLine = 5000;
    req.nVisibleRows = 60;
    req.nRightEdge = 20 + 120 * 8;
    req.nSelLo = f.store.m_buffer.LineStart(5010);
    req.nSelHi = f.store.m_buffer.LineStart(5030) + 7;
    NullCanvas canvas;
    std::vector<CTextBookmark> marks;
    for (auto _ : state)
        PaintTextRows(f.store, marks, f.m, CPaintColors{}, req, canvas);
    benchmark::DoNotOptimize(canvas.n);
}
BENCHMARK(BM_PaintWalk60Rows)->Unit(benchmark::kMicrosecond);

void BM_PosToXLineEnd(benchmark::State& state) {
    Fixture f;
    CTextLayout l(f.store, f.m, 4);
    const int pos = f.store.m_buffer.LineStart(5005) - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.PosToX(pos));
}
BENCHMARK(BM_PosToXLineEnd);

} // namespace

BENCHMARK_MAIN();
