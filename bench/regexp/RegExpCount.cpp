// Counts the lines of a file that hold a hit, as grep -c does, for the side-by-side run:
//   regexp_count make FILE MB            write the benchmark text
//   regexp_count find|findi WORD FILE    plain search, exact or ignoring case
//   regexp_count search PATTERN FILE     pattern search, string items exact
// Prints the count, then the milliseconds of the search alone (the file already read).
#include "BenchText.h"

#include "regexp/FindText.h"
#include "regexp/RegExp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file mapped read-only, so its bytes are searched where the page cache holds them.
bool MapFile(const char* pszPath, std::string_view& text) {
    const int fd = open(pszPath, O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0)
        return false;
    void* p = st.st_size ? mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)
                         : nullptr;
    close(fd);
    if (p == MAP_FAILED)
        return false;
    text = std::string_view(static_cast<const char*>(p), st.st_size);
    return true;
}

template <class Find> int CountLines(std::string_view text, Find find) {
    int nCount = 0;
    for (int p = 0; p < static_cast<int>(text.size());) {
        const int nAt = find(p);
        if (nAt < 0)
            break;
        ++nCount;
        const void* pEnd = std::memchr(text.data() + nAt, '\n', text.size() - nAt);
        p = pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - text.data()) + 1
                 : static_cast<int>(text.size());
    }
    return nCount;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
        std::ofstream(argv[2], std::ios::binary) << MakeBenchText(std::atoi(argv[3]) * (1u << 20));
        return 0;
    }
    std::string_view text;
    if (argc != 4 || !MapFile(argv[3], text)) {
        std::cerr << "usage: regexp_count make FILE MB | find|findi|search WHAT FILE\n";
        return 2;
    }
    const std::string strMode = argv[1];
    const std::string strWhat = argv[2];
    int nCount = 0;
    const auto tStart = std::chrono::steady_clock::now();
    if (strMode == "search") {
        CRegExp re;
        re.m_bMatchCase = true;
        if (!re.Compile(strWhat)) {
            std::cerr << re.LastError().Text() << "\n";
            return 2;
        }
        nCount = CountLines(text, [&](int p) {
            int nLen = 0;
            return re.Search(text, p, nLen, REG_OPT_FORWARD);
        });
    } else {
        const int nOptions = REG_OPT_FORWARD | (strMode == "find" ? REG_OPT_MATCHCASE : 0);
        nCount = CountLines(text, [&](int p) { return FindText(text, strWhat, p, nOptions); });
    }
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - tStart;
    std::printf("%d %.1f\n", nCount, ms.count());
    return 0;
}
