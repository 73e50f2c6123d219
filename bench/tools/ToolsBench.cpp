// The window side of the tools: a screen of the hit list holding a million hits painted, the
// directory list filled with 10,000 files, and how long the window thread waits while a find
// in files runs on its worker.
#include "tools/DirList.h"
#include "tools/FindInFilesJob.h"
#include "tools/OutputList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_PaintMillionHits(benchmark::State& state) {
    COutputList list;
    std::vector<COutputLine> batch;
    for (int i = 0; i < 1000000; ++i) {
        batch.push_back(
            {i + 1, "/tree/mod07/sub03/src/file" + std::to_string(i / 400) + ".c",
             "\tint value_" + std::to_string(i) + " = lookup_table(quokka_marker, 42);"});
        if (batch.size() == 100000) {
            list.AddLines(batch);
            batch.clear();
        }
    }
    list.resize(1000, 40 * COutputList::kRowHeight);
    list.show();
    list.scrollToBottom();
    QApplication::processEvents();
    list.selectionModel()->select(list.model()->index(999990, 0), QItemSelectionModel::Select);
    QImage img(list.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        list.viewport()->render(&p);
    }
    state.SetLabel("40 rows of 1000000");
}
BENCHMARK(BM_PaintMillionHits)->Unit(benchmark::kMillisecond);

void BM_FillDirList10000(benchmark::State& state) {
    QTemporaryDir dir;
    for (int i = 0; i < 10000; ++i) {
        QFile f(dir.filePath(
            QStringLiteral("file%1.%2").arg(i * 7919 % 10000).arg(i % 5 ? "c" : "txt")));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(i % 3000, 'x'));
    }
    CDirList list;
    list.m_bDetails = true;
    list.resize(700, 300);
    list.show();
    for (auto _ : state) {
        list.Fill(dir.path());
        QApplication::processEvents(); // the views lay the lines out
    }
    state.SetLabel(std::to_string(list.Count()) + " files");
}
BENCHMARK(BM_FillDirList10000)->Unit(benchmark::kMillisecond);

// The tree of the side-by-side run when it is there, else a smaller one made here.
QString SearchTree(QTemporaryDir& made) {
    const QString shared = qEnvironmentVariable("ZANDREL_BENCH_DATA") + "/tree";
    if (QDir(shared).exists())
        return shared;
    std::string body;
    while (body.size() < (200 << 10))
        body += (body.size() % 3000 < 40 ? "int quokka_marker = 1;\n"
                                         : "static void f(void) { return; }\n");
    for (int i = 0; i < 500; ++i) {
        QDir().mkpath(made.filePath(QStringLiteral("d%1").arg(i / 50)));
        QFile f(made.filePath(QStringLiteral("d%1/f%2.c").arg(i / 50).arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write(body.data(), qint64(body.size()));
    }
    return made.path();
}

// A 10 ms timer on the window thread while the whole tree is searched: its longest wait. The
// second case finds a line in ten, so the list takes hundreds of thousands of hits meanwhile.
void WindowThreadDuringSearch(benchmark::State& state, const char* pszWhat) {
    QTemporaryDir made;
    const std::string tree = QFile::encodeName(SearchTree(made)).toStdString();
    qint64 nWorst = 0;
    int nHits = 0;
    for (auto _ : state) {
        COutputList list;
        CFindInFilesJob job(pszWhat, 1 | 16, tree, "*.*,", &list);
        QElapsedTimer clock;
        qint64 nLast = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            nWorst = std::max(nWorst, now - nLast);
            nLast = now;
        });
        bool bDone = false;
        QObject::connect(&job, &CFindInFilesJob::finished, [&](int n, bool) {
            bDone = true;
            nHits = n;
        });
        clock.start();
        ticker.start();
        job.Start();
        while (!bDone)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetLabel(std::to_string(nHits) + " hits; worst wait " + std::to_string(nWorst) + " ms");
}
void BM_WindowThreadDuringSearch(benchmark::State& state) {
    WindowThreadDuringSearch(state, "quokka_marker");
}
BENCHMARK(BM_WindowThreadDuringSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowThreadDuringManyHits(benchmark::State& state) {
    WindowThreadDuringSearch(state, "return");
}
BENCHMARK(BM_WindowThreadDuringManyHits)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
