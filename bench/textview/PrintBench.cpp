// Printing a text: the preview's first page of a 100 MB document, from the command to the page
// drawn, and a 10,000-line source printed to a PDF file.
#include "framework/AppSettings.h"
#include "text/PlovDoc.h"
#include "textview/PrintPreviewDlg.h"
#include "textview/TextPrinter.h"

#include "CSample.h"
#include "DocFixtures.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fixed metrics, so that neither benchmark has to measure a font for them.
CScreenFont Screen() {
    CScreenFont f;
    f.m_strFace = QStringLiteral("Liberation Mono");
    f.m_nLineHeight = 16;
    f.m_nCellWidth = 8;
    return f;
}

// The document is loaded once, outside the timing; the printer and the dialog are built anew each
// round, so their construction counts. The argument is shifted to bytes: 100 << 20 asks for
// 104,857,600.
void BM_PreviewFirstPage(benchmark::State& state) {
    CPlovDoc doc;
    SetDocText(doc, QByteArray::fromStdString(SampleCText(size_t(state.range(0)) << 20)), 0);
    for (auto _ : state) {
        // Declared before the dialog built on it, and so destroyed after it.
        CTextPrinter printer(doc, AppSettings().Get(), Screen());
        CPrintPreviewDlg dlg(printer); // lays out and draws page 1
        benchmark::DoNotOptimize(dlg.PageImage().width());
    }
}
BENCHMARK(BM_PreviewFirstPage)
    ->Arg(100)
    ->ArgName("MB")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PrintPdf(benchmark::State& state) {
    QByteArray text;
    for (int i = 0; i < state.range(0); ++i)
        text += "    result = compute_value(result, " + QByteArray::number(i) + "); /* step */\n";
    CPlovDoc doc;
    SetDocText(doc, text, 0);
    // Deletes the directory and the PDF in it at the end of the benchmark; each round writes to
    // the same file name.
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("bench.pdf"));
        CTextPrinter p(doc, AppSettings().Get(), Screen());
        p.Print(printer);
        // Copied out because p ends with the round; the counter shows the last round's pages.
        pages = p.PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintPdf)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
