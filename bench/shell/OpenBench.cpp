// Opening a file the way the editor does: the document through its template and frame, with
// its autosave set up, until the first screen of the view has been painted.
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/View.h"
#include "shell/ZandrelApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The inputs are those text_bench and hex_bench write into the shared data folder.
QString DataFile(const char* name) {
    const char* dir = std::getenv("ZANDREL_BENCH_DATA");
    return QString::fromLocal8Bit(dir ? dir : "/tmp") + "/" + name;
}

void CloseAll() {
    CMessageBoxRecorder boxes(ZID_NO);
    for (CDocTemplate* pTemplate : CZandrelApp::Instance()->GetDocTemplates())
        pTemplate->CloseAllDocuments();
    QCoreApplication::processEvents();
}

void OpenToFirstPaint(benchmark::State& state, const char* name) {
    const QString path = DataFile(name);
    if (!QFile::exists(path)) {
        state.SkipWithError("the input is missing: run text_bench and hex_bench first");
        return;
    }
    for (auto _ : state) {
        CDocument* pDoc = CZandrelApp::Instance()->OpenDocumentFile(path);
        CView* pView = pDoc ? pDoc->GetFirstView() : nullptr;
        if (!pView) {
            state.SkipWithError("the file did not open");
            break;
        }
        QCoreApplication::processEvents();
        pView->repaint();
        state.PauseTiming();
        CloseAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}

void BM_OpenTextToFirstPaint(benchmark::State& state) {
    OpenToFirstPaint(state, "text-bench-100mb.c");
}
BENCHMARK(BM_OpenTextToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenBinaryToFirstPaint(benchmark::State& state) {
    OpenToFirstPaint(state, "hex-200mb.bin");
}
BENCHMARK(BM_OpenBinaryToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // A settings store of its own, with the defaults; the syntaxes of the built program folder.
    QTemporaryDir home;
    SetAppProfileDir(home.path());
    // The build lays the program folder out beside the benchmarks' folder.
    if (qEnvironmentVariableIsEmpty("ZANDREL_PROGRAM_DIR"))
        qputenv("ZANDREL_PROGRAM_DIR",
                QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toLocal8Bit() +
                    "/../bin");
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    if (!app.InitInstance())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CloseAll();
    benchmark::Shutdown();
    return 0;
}
