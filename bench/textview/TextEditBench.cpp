// The edit commands on large texts: Tabify and Untabify of 100 MB with their undo record and
// one Undo of each, Sort of a million short lines, and Compare of two 100,000-line documents
// with 1,000 scattered differences. The sort and compare inputs are written to
// $ZANDREL_BENCH_DATA so that bench/compare runs the peer tools on the same bytes.
#include "CSample.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/TextCompare.h"
#include "textview/TextEditModel.h"
#include "textview/TextFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string DataDir() {
    const char* d = std::getenv("ZANDREL_BENCH_DATA");
    return d ? d : std::filesystem::temp_directory_path().string();
}

// The bytes of a data file, written by make() when it is missing.
template <class Make> std::string DataFile(const std::string& name, Make make) {
    const std::string path = DataDir() + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::ofstream(path, std::ios::binary) << make();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CDocFixture {
    CSyntaxList list;
    CPlovDocCore doc;
    CTextEditModel model;
    CDocFixture() {
        list.Add(CSyntax());
        doc.m_store.SetSyntaxList(&list);
        model.m_pDoc = &doc;
        model.m_metrics.SetUniform(8, 16);
        doc.m_nTabSize = 4;
    }
    void Load(const std::string& text) {
        doc.Clear();
        char* p = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(p, text.c_str(), text.size() + 1);
        doc.SetText(p, int(text.size()));
        doc.m_store.Rebuild();
        model.m_nAnchor = model.m_nCaret = 0;
    }
};

const std::string& Text100MB() {
    static const std::string t = SampleCText(100u * 1000 * 1000);
    return t;
}

const std::string& Tabified100MB() {
    static const std::string t = [] {
        CDocFixture f;
        f.Load(Text100MB());
        f.model.SelectAll();
        f.model.Tabify();
        return std::string(f.doc.Text(), size_t(f.doc.Length()));
    }();
    return t;
}

void RunCommand(benchmark::State& state, const std::string& (*text)(), bool bTabify, bool bUndo) {
    CDocFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Load(text());
        f.model.SelectAll();
        if (bUndo)
            bTabify ? f.model.Tabify() : f.model.Untabify();
        state.ResumeTiming();
        if (bUndo)
            f.model.UndoRedo(true);
        else
            bTabify ? f.model.Tabify() : f.model.Untabify();
    }
    state.SetLabel(std::to_string(f.doc.Length()) + " bytes after");
}

void BM_Tabify100MB(benchmark::State& state) {
    RunCommand(state, Text100MB, true, false);
}
BENCHMARK(BM_Tabify100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoTabify100MB(benchmark::State& state) {
    RunCommand(state, Text100MB, true, true);
}
BENCHMARK(BM_UndoTabify100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Untabify100MB(benchmark::State& state) {
    RunCommand(state, Tabified100MB, false, false);
}
BENCHMARK(BM_Untabify100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoUntabify100MB(benchmark::State& state) {
    RunCommand(state, Tabified100MB, false, true);
}
BENCHMARK(BM_UndoUntabify100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million lines of 4 to 12 random lower-case letters, some repeated.
std::string SortInput() {
    std::mt19937 rng(19);
    std::string t;
    for (int i = 0; i < 1000000; ++i) {
        const int n = 4 + int(rng() % 9);
        for (int k = 0; k < n; ++k)
            t += char('a' + rng() % 26);
        t += '\n';
    }
    return t;
}

// The Sort command as the dialog runs it: the items sorted and put in place of the selection.
void BM_Sort1MLines(benchmark::State& state) {
    const std::string input = DataFile("sort-1m-lines.txt", SortInput);
    CDocFixture f;
    TextFormat::CSortOptions o;
    o.strSeparator = "\\n";
    for (auto _ : state) {
        state.PauseTiming();
        f.Load(input);
        state.ResumeTiming();
        const std::string sorted =
            TextFormat::SortItems(std::string_view(f.doc.Text(), size_t(f.doc.Length())), o);
        f.model.ReplaceRange(0, f.doc.Length(), sorted);
    }
}
BENCHMARK(BM_Sort1MLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100,000 numbered lines; the second has 1,000 differences spread through it, a third each
// changed, inserted and deleted.
std::string CompareA() {
    std::string t;
    for (int i = 0; i < 100000; ++i)
        t += "    value[" + std::to_string(i) + "] = compute(" + std::to_string(i * 7) + ");\n";
    return t;
}

std::string CompareB() {
    std::string t;
    for (int i = 0; i < 100000; ++i) {
        const std::string line =
            "    value[" + std::to_string(i) + "] = compute(" + std::to_string(i * 7) + ");\n";
        if (i % 100 != 50) {
            t += line;
            continue;
        }
        switch ((i / 100) % 3) {
        case 0:
            t += "    changed(" + std::to_string(i) + ");\n";
            break;
        case 1:
            t += line + "    inserted(" + std::to_string(i) + ");\n";
            break;
        default:
            break; // deleted
        }
    }
    return t;
}

void BM_Compare100kLines(benchmark::State& state) {
    const std::string a = DataFile("compare-a.txt", CompareA);
    const std::string b = DataFile("compare-b.txt", CompareB);
    size_t marks = 0;
    for (auto _ : state) {
        const CCompareLines la(a), lb(b);
        const CCompareResult r = CompareTextLines(la, 0, lb, 0);
        marks = r.m_marksA.size() + r.m_marksB.size();
        benchmark::DoNotOptimize(marks);
    }
    state.SetLabel(std::to_string(marks) + " marks");
}
BENCHMARK(BM_Compare100kLines)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
