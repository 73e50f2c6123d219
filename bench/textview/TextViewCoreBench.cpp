#include "CSample.h"
#include "TextFixtures.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/CompleteList.h"
#include "textview/MemberFile.h"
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
    void DrawChars(int, int, int, const CCharCell*, int len, int, uint32_t, uint32_t) override {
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

// A member file row whose pattern runs to the end of the line from every start, at the end of
// one line of 10 MB: the search sees the 4 KB before the caret only.
void BM_MemberRowOnALongLine(benchmark::State& state) {
    const std::string line(10u << 20, 'a');
    const std::string file = "/[a-z]*;/ InThatRow t\n!t\nmember\n";
    for (auto _ : state) {
        CCompleteList list;
        benchmark::DoNotOptimize(
            ReadMemberFile(file, LineBeforeCaret(line, int(line.size())), true, list));
    }
}
BENCHMARK(BM_MemberRowOnALongLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
