#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "structview/ViewAsBar.h"
#include "structview/ViewAsList.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The bar over a hex view with a structure of range(0) u4 members chosen: each iteration is
// one caret step in the view and the refresh it asks for.
void BM_RefreshAfterCaretStep(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("ZANDREL_PROGRAM_DIR", QFile::encodeName(dir.path()));
    qputenv("ZANDREL_DATA_HOME", QFile::encodeName(dir.path() + "/data"));
    QFile file(dir.path() + "/structs.cp");
    file.open(QIODevice::WriteOnly);
    file.write("struct Big { u4 a[" + QByteArray::number(state.range(0)) + "]; };");
    file.close();
    const int32_t nSize = int32_t(state.range(0)) * 4 + 4096;
    CHexDoc doc;
    auto* p = static_cast<uint8_t*>(std::malloc(size_t(nSize)));
    for (int32_t i = 0; i < nSize; ++i)
        p[i] = uint8_t(i * 31 + (i >> 8)); // every step shows other values
    doc.AssignData(p, nSize);
    CHexView view;
    view.SetDocument(&doc);
    CViewAsBar bar;
    bar.resize(220, 400);
    bar.SetHexView(&view);
    bar.PrepareShow();
    bar.show();
    bar.TypeList()->setCurrentIndex(1);
    bar.Refresh();
    bar.List()->clear(); // the next refresh builds the rows of "Big"
    bar.Refresh();
    int nPos = 0;
    for (auto _ : state) {
        view.m_nLastPos = nPos = (nPos + 1) % 4096;
        bar.Refresh();
    }
    state.counters["rows"] = bar.List()->topLevelItemCount();
}
BENCHMARK(BM_RefreshAfterCaretStep)->Arg(11)->Arg(512)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace
