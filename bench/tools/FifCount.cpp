// Find in files over a folder tree as the editor runs it (subfolders, "*.*", every hit kept
// in the output list's store), for the side-by-side run beside grep -rn:
//   fif_count exact|nocase|pattern WHAT DIR
// Prints the number of hits, then the milliseconds of the search.
#include "regexp/RegExp.h"
#include "tools/FileSearch.h"
#include "tools/FileTypes.h"
#include "tools/OutputStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

struct CStoreSink : CFileSearchSink {
    COutputStore m_store;
    void OnHit(const std::string& path, int nLine, std::string_view text) override {
        m_store.Add(path, nLine, text);
    }
    void OnMessage(const std::string& text) override { m_store.AddMessage(text); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fif_count exact|nocase|pattern WHAT DIR\n";
        return 2;
    }
    const std::string strMode = argv[1];
    int nOptions = REG_OPT_FORWARD | FIF_OPT_SUBFOLDERS;
    if (strMode == "exact")
        nOptions |= REG_OPT_MATCHCASE;
    CRegExp re;
    if (strMode == "pattern") {
        nOptions |= REG_OPT_REGEXP;
        if (!re.Compile(argv[2])) {
            std::cerr << re.LastError().Text() << "\n";
            return 2;
        }
    }
    const auto tStart = std::chrono::steady_clock::now();
    CStoreSink sink;
    CFileSearch search(argv[2], nOptions, &re, sink);
    const int nHits = search.SearchFiles(argv[3], NormalizeFileTypes("*.*"));
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - tStart;
    std::printf("%d %.1f\n", nHits, ms.count());
    return 0;
}
