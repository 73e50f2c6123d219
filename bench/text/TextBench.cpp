// Open, edit, line lookup and colouring of a generated 100 MB C-like source with CR LF ends.
#include "../../tests/syntax/ShippedSyntaxes.h"
#include "syntax/SyntaxList.h"
#include "text/TextExport.h"
#include "text/TextFile.h"
#include "text/TextStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string DataDir() {
    const char* d = std::getenv("ZANDREL_BENCH_DATA");
    return d ? d : std::filesystem::temp_directory_path().string();
}

// About 100 MB, 2 million lines: code with comments and strings spread through it.
std::string SourceFile() {
    const std::string path = DataDir() + "/text-bench-100mb.c";
    if (std::filesystem::exists(path))
        return path;
    const char* lines[] = {
        "static int compute_value(int a, int b) /* adds two numbers */\r\n",
        "{\r\n",
        "    const char* name = \"value \\\"quoted\\\" here\"; // a string\r\n",
        "    for (int i = 0; i < 0x100; ++i) { a += b * i - 42; }\r\n",
        "    /* a block comment that runs\r\n",
        "       over two lines */ return a;\r\n",
        "}\r\n",
        "\r\n",
    };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    size_t written = 0;
    for (size_t i = 0; written < 100u * 1000 * 1000; ++i) {
        const char* l = lines[i % 8];
        written += std::fwrite(l, 1, std::strlen(l), f);
    }
    std::fclose(f);
    return path;
}

const CSyntaxList& Syntaxes() {
    return ShippedSyntaxes();
}

// A store holding the whole file, coloured as C++.
std::unique_ptr<CTextStore> OpenStore(const std::string& path) {
    auto store = std::make_unique<CTextStore>();
    store->SetSyntaxList(&Syntaxes());
    store->m_nSyntax = Syntaxes().SyntaxForExtension("c");
    CTextFileContent content;
    if (ReadTextFile(path, content) != ETextRead::Ok)
        std::abort();
    store->m_bUnix = content.bUnix;
    const int n = content.nLength;
    // As the document's open does.
    store->m_eEncoding = content.Encoding();
    store->m_buffer.Assign(content.Release(), n, std::move(content.lineLengths));
    store->Rebuild();
    return store;
}

CTextStore& Shared() {
    static auto store = OpenStore(SourceFile());
    return *store;
}

void BM_Open(benchmark::State& state) {
    const std::string path = SourceFile();
    if (Syntaxes().SyntaxForExtension("c") == 0)
        state.SkipWithError("the shipped syntaxes are missing");
    size_t bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        auto store = OpenStore(path);
        benchmark::DoNotOptimize(store->m_blocks.Count());
        // The line start table is made on the first lookup; the memory figure includes it.
        state.PauseTiming();
        benchmark::DoNotOptimize(store->m_buffer.LineOfPos(store->Length()));
        const double mem = double(store->m_buffer.MemoryUsed()) +
                           double(store->m_blocks.Segments().capacity()) * sizeof(CBlockSegment);
        state.counters["memory/file"] = mem / double(bytes);
        state.counters["lines"] = store->m_buffer.Lines();
        state.counters["segments"] = store->m_blocks.Count();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(5);

// One typed character (insert and the block update); the same character is removed again
// outside the timing so that every round types into the same text.
void BM_TypeChar(benchmark::State& state) {
    CTextStore& s = Shared();
    const int where = int(state.range(0));
    for (auto _ : state) {
        const int pos = where == 0 ? 0 : where == 1 ? s.Length() / 2 : s.Length();
        benchmark::DoNotOptimize(s.Insert(pos, "x", 1));
        state.PauseTiming();
        s.Delete(pos, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeChar)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"start0_mid1_end2"})
    ->Unit(benchmark::kMicrosecond);

void BM_LineStart(benchmark::State& state) {
    CTextStore& s = Shared();
    std::mt19937 gen(1);
    const int lines = s.m_buffer.Lines();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.m_buffer.LineStart(int(gen() % unsigned(lines))));
}
BENCHMARK(BM_LineStart);

void BM_LineOfPos(benchmark::State& state) {
    CTextStore& s = Shared();
    std::mt19937 gen(2);
    const int len = s.Length();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.m_buffer.LineOfPos(int(gen() % unsigned(len))));
}
BENCHMARK(BM_LineOfPos);

// LineOfPos right after an edit near the top: the lookup behind the edit is rebuilt.
void BM_LineOfPosAfterEdit(benchmark::State& state) {
    CTextStore& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.Insert(10, "y", 1);
        s.Delete(10, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.m_buffer.LineOfPos(s.Length()));
    }
}
BENCHMARK(BM_LineOfPosAfterEdit)->Unit(benchmark::kMicrosecond);

// The shared store, or none (the run skipped) when it would be measured plain because the
// shipped definitions were not found.
CTextStore* Coloured(benchmark::State& state) {
    CTextStore& s = Shared();
    if (s.m_nSyntax != 0)
        return &s;
    state.SkipWithError("the shipped syntaxes are missing (run from the build folder)");
    return nullptr;
}

void BM_Colour(benchmark::State& state) {
    CTextStore* pStore = Coloured(state);
    if (!pStore)
        return;
    CTextStore& s = *pStore;
    for (auto _ : state) {
        s.Seek(0);
        const int len = s.Length();
        size_t runs = 0;
        while (s.m_nPos < len) {
            benchmark::DoNotOptimize(s.NextRun());
            ++runs;
        }
        state.counters["runs"] = double(runs);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.Length());
}
BENCHMARK(BM_Colour)->Unit(benchmark::kMillisecond)->Iterations(3);

// One line coloured after a seek to its start, as the caret's column needs it, walking
// down the text three lines at a time.
void BM_ColourLineAfterSeek(benchmark::State& state) {
    CTextStore* pStore = Coloured(state);
    if (!pStore)
        return;
    CTextStore& s = *pStore;
    const int lines = s.m_buffer.Lines();
    uint32_t line = 0;
    for (auto _ : state) {
        line = (line + 3) % uint32_t(lines);
        const int start = s.m_buffer.LineStart(int(line));
        s.Seek(start);
        const char* text = s.Text();
        while (s.m_nPos < s.Length() && text[s.m_nPos] != '\n')
            benchmark::DoNotOptimize(s.NextRun());
    }
}
BENCHMARK(BM_ColourLineAfterSeek);

// A jump between the first and the last lines of the text, one line coloured at each end.
void BM_ColourLineAfterFarJump(benchmark::State& state) {
    CTextStore* pStore = Coloured(state);
    if (!pStore)
        return;
    CTextStore& s = *pStore;
    const int ends[2] = {0, s.m_buffer.LineStart(s.m_buffer.Lines() - 2)};
    int at = 0;
    for (auto _ : state) {
        at ^= 1;
        s.Seek(ends[at]);
        const char* text = s.Text();
        while (s.m_nPos < s.Length() && text[s.m_nPos] != '\n')
            benchmark::DoNotOptimize(s.NextRun());
    }
}
BENCHMARK(BM_ColourLineAfterFarJump)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

void BM_OpenReadFold(benchmark::State& state) {
    const std::string path = SourceFile();
    for (auto _ : state) {
        CTextFileContent content;
        ReadTextFile(path, content);
        benchmark::DoNotOptimize(content.nLength);
    }
}
BENCHMARK(BM_OpenReadFold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenRebuild(benchmark::State& state) {
    CTextStore& s = Shared();
    for (auto _ : state) {
        s.Rebuild();
        benchmark::DoNotOptimize(s.m_blocks.Count());
    }
}
BENCHMARK(BM_OpenRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The encoding check of the open over the 100 MB text (all ASCII: the whole pass runs), and
// over the same bytes with a multi-byte character every 64 bytes.
void BM_OpenDetectEncoding(benchmark::State& state) {
    CTextStore& s = Shared();
    std::string text(s.Text(), size_t(s.Length()));
    if (state.range(0))
        for (size_t i = 0; i + 2 < text.size(); i += 64)
            text.replace(i, 2, "\xc3\xa9");
    ETextEncoding e = ETextEncoding::Windows1252;
    for (auto _ : state)
        benchmark::DoNotOptimize(e = DetectTextEncoding(text.data(), text.size()));
    state.SetLabel(e == ETextEncoding::Utf8 ? "UTF-8" : "Windows-1252");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_OpenDetectEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Saving the 100 MB text with CR LF ends through the editor's save (temporary file, flushed to
// disk, renamed over the target) ...
void BM_Save(benchmark::State& state) {
    CTextStore& s = Shared();
    const std::string path = DataDir() + "/text-bench-save.c";
    for (auto _ : state)
        if (!SaveTextFile(path, s.Text(), s.Length(), false))
            state.SkipWithError("save failed");
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * s.Length());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(1);

// ... and its peer: the same bytes, already converted, by one write and an fsync to a new file.
void BM_WriteFsync(benchmark::State& state) {
    CTextStore& s = Shared();
    std::string image;
    image.reserve(size_t(s.Length()) * 11 / 10);
    for (const char *p = s.Text(), *end = p + s.Length(); p < end; ++p) {
        if (*p == '\n')
            image += '\r';
        image += *p;
    }
    const std::string path = DataDir() + "/text-bench-write.c";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0;
        for (size_t done = 0; ok && done < image.size();) {
            const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
            ok = n > 0;
            done += ok ? size_t(n) : 0;
        }
        ok = fd >= 0 && ::fsync(fd) == 0 && ok;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(BM_WriteFsync)->Unit(benchmark::kMillisecond)->Iterations(1);

// Export of the whole document to a file, 0 RTF and 1 HTML, in the file's own line-end form;
// 2 and 3 the same with the text taken as UTF-8 (the ASCII text costs the per-byte check).
void BM_Export(benchmark::State& state) {
    CTextStore* pStore = Coloured(state);
    if (!pStore)
        return;
    CTextStore& s = *pStore;
    const std::string out = DataDir() + "/text-bench-export.out";
    s.m_eEncoding = state.range(0) >= 2 ? ETextEncoding::Utf8 : ETextEncoding::Windows1252;
    for (auto _ : state) {
        CFileTarget f;
        if (!f.Open(out, !s.m_bUnix))
            state.SkipWithError("cannot write the export");
        if (state.range(0) % 2 == 0)
            WriteRtf(f, s, 0, s.Length(), "Liberation Mono");
        else
            WriteHtmlPage(f, s);
        f.Close();
    }
    s.m_eEncoding = ETextEncoding::Windows1252;
    state.counters["output/input"] = double(std::filesystem::file_size(out)) / s.Length();
    std::filesystem::remove(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * s.Length());
}
BENCHMARK(BM_Export)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgNames({"rtf0_html1_utf8rtf2_utf8html3"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Copy as RTF of a 1 MB selection in the middle: the clipboard's text.
void BM_CopyRtf1MB(benchmark::State& state) {
    CTextStore& s = Shared();
    const int a = s.Length() / 2;
    for (auto _ : state) {
        CStringTarget t;
        WriteRtf(t, s, a, a + (1 << 20), "Liberation Mono");
        benchmark::DoNotOptimize(t.Str().size());
    }
}
BENCHMARK(BM_CopyRtf1MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
