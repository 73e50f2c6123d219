#include "CSample.h"
#include "DocFixtures.h"
#include "framework/Ids.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/CompletePopup.h"
#include "textview/PlovView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <QListWidget>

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

// Ctrl+Space at the end of 100 MB of C, to the popup on the screen: the document words within
// reach of the prefix, the shipped C++ member file (all its rows are tried, no section
// applies) and the keywords. A prefix found nowhere makes the first backward search scan the
// whole document.
void BM_CompleteWordIn100MB(benchmark::State& state) {
    // The member file is read from a data folder of the benchmark's own.
    static const bool dataHome = [] {
        const QString data = QStringLiteral("/tmp/zandrel-textview-bench-data");
        QDir().mkpath(data);
        QFile::remove(data + "/C++.mbr");
        qputenv("ZANDREL_DATA_HOME", data.toUtf8());
        return QFile::copy(QStringLiteral(ZANDREL_MEMBERS_DIR "/C++.mbr"), data + "/C++.mbr");
    }();
    if (!dataHome)
        state.SkipWithError("no member file");
    static const int idx = [] {
        CSyntax s = SampleCSyntax();
        s.m_szName = MakeSynString("C++");
        return CSyntaxList::App().Add(s);
    }();
    const char* tail = state.range(0) ? "\n    co" : "\n    qz";
    CPlovDoc doc;
    SetDocText(doc, QByteArray::fromStdString(SampleCText(100u << 20)) + tail, idx);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.show();
    view.setFocus();
    view.OnInitialUpdate();
    QApplication::processEvents();
    int shown = 0;
    for (auto _ : state) {
        view.SetSelection(doc.Core().Length(), doc.Core().Length());
        view.OnCmdMsg(ID_EDIT_COMPLETEWORD);
        QApplication::processEvents();
        if (CCompletePopup* pPopup = view.CompletePopup()) {
            shown = pPopup->List()->count();
            pPopup->Close();
        }
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(shown) + " candidates shown");
}
BENCHMARK(BM_CompleteWordIn100MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// The least a backward scan of 100 MB for one byte costs.
void BM_Memrchr100MB(benchmark::State& state) {
    std::vector<char> buf(100u << 20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(memrchr(buf.data(), 'q', buf.size()));
}
BENCHMARK(BM_Memrchr100MB)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
