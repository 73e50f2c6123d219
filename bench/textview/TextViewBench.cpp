#include "CSample.h"
#include "DocFixtures.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void LoadC(CPlovDoc& doc, size_t size) {
    static const int idx = CSyntaxList::App().Add(SampleCSyntax());
    SetDocText(doc, QByteArray::fromStdString(SampleCText(size)), idx);
}

// A view of 60 rows by 120 columns.
void SizeView(CPlovView& view) {
    const int sb = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view.resize(20 + 120 * view.Metrics().CellWidth() + sb, 60 * view.LineHeight() + sb);
}

// A full window of coloured C with a selection across lines, painted into an image.
void BM_PaintFullWindow(benchmark::State& state) {
    CPlovDoc doc;
    LoadC(doc, 1 << 20);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.SetTopLine(1000);
    view.m_nAnchor = doc.Core().LineStart(1010);
    view.m_nCaret = doc.Core().LineStart(1030) + 9;
    QImage img(view.size(), QImage::Format_RGB32);
    const QRegion client(view.ClientRect());
    for (auto _ : state) {
        QPainter p(&img);
        // The text rows alone; the scroll bars are the style's work.
        view.render(&p, QPoint(), client, QWidget::RenderFlags());
    }
    // Labels rather than counters keep the CSV form readable for bench/compare.
    state.SetLabel(std::to_string(view.m_nPaintedRows / std::max<int64_t>(1, state.iterations())) +
                   " rows painted");
}
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond);

// One character typed at the start of 100 MB through the view, until its repaint is done.
void BM_TypeAtStartOf100MB(benchmark::State& state) {
    CPlovDoc doc;
    LoadC(doc, 100u << 20);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.show();
    view.setFocus();
    QApplication::processEvents();
    // Inside the first comment: the block keeps its extent, one row is repainted.
    for (auto _ : state) {
        view.m_nAnchor = view.m_nCaret = 3;
        view.m_nPaintedRows = 0;
        view.InsertAtCaret("x", 1);
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(view.m_nPaintedRows) + " rows painted");
}
BENCHMARK(BM_TypeAtStartOf100MB)->Unit(benchmark::kMillisecond)->Iterations(30);

// The physical limit of that insert: moving the 100 MB tail by one byte.
void BM_Memmove100MB(benchmark::State& state) {
    std::vector<char> buf((100u << 20) + 64);
    for (auto _ : state) {
        std::memmove(buf.data() + 1, buf.data(), 100u << 20);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memmove100MB)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
