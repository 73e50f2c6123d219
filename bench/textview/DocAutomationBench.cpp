// Macros against a document: reading it a byte at a time through the dispatch interface, and
// Doc.Replace of thousands of matches in a large text beside the plain search-and-build it
// rests on.
#include "regexp/FindText.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/DocAutomation.h"
#include "textview/TextEditModel.h"
#include "textview/TextFind.h"
#include "vbscript/ScriptHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct CBenchHost : IDocAutomationHost {
    CTextEditModel* m_pView = nullptr;
    CTextEditModel* MacroView() override { return m_pView; }
    bool IsVisible() override { return true; }
    void SetVisible(bool) override {}
    std::string FilePath() override { return {}; }
    void SetFilePath(const std::string&) override {}
    bool RunViewCommand(int) override { return false; }
    void ShowRegExpError(const std::string&, const std::string&) override {}
};

struct CBenchDoc {
    explicit CBenchDoc(const std::string& text) {
        m_doc.m_store.SetSyntaxList(&m_list);
        char* p = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(p, text.c_str(), text.size() + 1);
        m_doc.SetText(p, int(text.size()));
        m_model.m_pDoc = &m_doc;
        m_host.m_pView = &m_model;
        m_script.SetLanguage("VBScript");
        m_script.AddObject("Doc", std::make_shared<CPlovDocAutomation>(m_host), true);
    }
    CSyntaxList m_list;
    CPlovDocCore m_doc;
    CTextEditModel m_model;
    CBenchHost m_host;
    CScriptHost m_script;
};

std::string Lines(size_t nBytes, const char* pszMark, size_t nEvery) {
    std::string text;
    text.reserve(nBytes + 64);
    for (size_t i = 0; text.size() < nBytes; ++i) {
        text += "line " + std::to_string(i) + " of the text, with some words in it\n";
        if (pszMark && i % nEvery == 0)
            text.insert(text.size() - 1, pszMark);
    }
    return text;
}

// A macro that reads a 1 MB document with GetChar: a million calls of a Doc member.
void BM_GetCharOverOneMegabyte(benchmark::State& state) {
    CBenchDoc d(Lines(1 << 20, nullptr, 0));
    const std::string code = "Dim i, n, s : n = GetSize - 1 : s = 0\n"
                             "For i = 0 To n : If GetChar(i) = 10 Then s = s + 1\nNext\n";
    for (auto _ : state)
        if (!d.m_script.AddCode(code))
            state.SkipWithError(d.m_script.Error().m_strDescription.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(d.m_doc.Length()));
}
BENCHMARK(BM_GetCharOverOneMegabyte)->Unit(benchmark::kMillisecond);

constexpr size_t kLarge = size_t(100) << 20;
constexpr size_t kEvery = 500; // lines between matches: about 3300 matches in 100 MB

// Doc.Replace of every "needle" in a 100 MB document; each iteration starts from the text.
void BM_DocReplaceIn100MB(benchmark::State& state) {
    const std::string text = Lines(kLarge, "needle", kEvery);
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<CBenchDoc>(text);
        state.ResumeTiming();
        if (!d->m_script.AddCode("Doc.Replace \"needle\", \"pin\", 2"))
            state.SkipWithError(d->m_script.Error().m_strDescription.c_str());
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_DocReplaceIn100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Replace All of the find-and-replace dialog on the same document, without a script: one
// BuildReplaceAll pass and one ReplaceSpan.
void BM_ReplaceAllIn100MB(benchmark::State& state) {
    const std::string text = Lines(kLarge, "needle", kEvery);
    CTextSearch search;
    search.m_strWhat = "needle";
    search.m_nFlags = 3;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<CBenchDoc>(text);
        state.ResumeTiming();
        const std::string_view view(d->m_doc.Text(), size_t(d->m_doc.Length()));
        const CReplaceAllResult r =
            BuildReplaceAll(view, 0, int(view.size()) + 1, search, "pin", false);
        d->m_doc.ReplaceSpan(r.m_nSpanStart, r.m_nSpanOldEnd - r.m_nSpanStart, r.m_strSpan.data(),
                             int(r.m_strSpan.size()), [&r](int n) { return r.MapPos(n); });
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceAllIn100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same matches found and the new text built, without a document: the floor of a Replace
// All done in one pass.
void BM_FindAndBuildIn100MB(benchmark::State& state) {
    const std::string text = Lines(kLarge, "needle", kEvery);
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        int nDone = 0;
        for (int nPos = 0;; nPos += 6) {
            nPos = FindText(text, "needle", nPos, 3);
            if (nPos < 0)
                break;
            out.append(text, size_t(nDone), size_t(nPos - nDone)).append("pin");
            nDone = nPos + 6;
        }
        out.append(text, size_t(nDone), std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_FindAndBuildIn100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
