#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kBigSize = 200 * 1024 * 1024;

uint8_t* Filled(int32_t n) {
    auto* p = static_cast<uint8_t*>(std::malloc(size_t(n)));
    for (int32_t i = 0; i < n; i += 4096)
        std::memset(p + i, i >> 12, size_t(std::min(4096, n - i)));
    return p;
}

// A window of rows with a selection across it and a bookmark, painted into an
// image: the rows alone (cells or glyph by glyph), or the whole widget with its
// scroll bars.
void PaintWindow(benchmark::State& state, bool bCells, QWidget::RenderFlags flags) {
    CHexDoc doc;
    doc.AssignData(Filled(1 << 20), 1 << 20);
    doc.ToggleBookmark(300, 0);
    CHexView view;
    view.SetDocument(&doc);
    view.SetCellPainting(bCells);
    view.resize(900, int(state.range(0)));
    view.SelectRange(100, 700);
    QImage img(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        view.render(&p, QPoint(), QRegion(), flags);
    }
    state.counters["rows"] = view.VisibleRows();
    state.counters["cell_rows"] = view.CellRowsPainted();
}

void BM_PaintFullWindow(benchmark::State& state) {
    PaintWindow(state, true, QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
BENCHMARK(BM_PaintFullWindow)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PaintRows(benchmark::State& state) {
    PaintWindow(state, true, QWidget::DrawWindowBackground);
}
BENCHMARK(BM_PaintRows)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PaintRowsGlyphByGlyph(benchmark::State& state) {
    PaintWindow(state, false, QWidget::DrawWindowBackground);
}
BENCHMARK(BM_PaintRowsGlyphByGlyph)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// A new view's first paint, which also draws its character cells.
void BM_FirstPaint(benchmark::State& state) {
    CHexDoc doc;
    doc.AssignData(Filled(1 << 20), 1 << 20);
    QImage img(900, 500, QImage::Format_RGB32);
    for (auto _ : state) {
        CHexView view;
        view.SetDocument(&doc);
        view.resize(img.size());
        QPainter p(&img);
        view.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// One byte typed in insert mode at the start of 200 MB, with its repaint.
void BM_TypeAtStartOfBigFile(benchmark::State& state) {
    CHexDoc doc;
    doc.AssignData(Filled(kBigSize), kBigSize);
    doc.m_bOverwrite = false;
    CHexView view;
    view.SetDocument(&doc);
    view.resize(900, 1000);
    QImage img(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.m_nCaret = view.m_nAnchor = 0;
        uint8_t b = 0x41;
        view.InsertAtSelection(&b, 1);
        QPainter p(&img);
        view.render(&p);
    }
}
BENCHMARK(BM_TypeAtStartOfBigFile)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
