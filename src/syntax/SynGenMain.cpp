// Build step: turns the readable syntax sources into .syn files of the program directory.
#include "syntax/SynSource.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <source>...\n", argv[0]);
        return 2;
    }
    // Collected over the whole run and written once at the end, so a source that fails leaves the
    // names list unwritten, although the .syn files of the sources before it are already in the
    // output folder.
    std::string names;
    for (int i = 2; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        CSyntax s;
        CSynFileNames fileNames;
        std::string error;
        // An empty source can be opened, so it passes the !f test and ends in the parser's "no
        // name" error instead of "cannot read".
        if (!f || !ParseSynSource(text.str(), s, error, &fileNames)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], f ? error.c_str() : "cannot read");
            return 1;
        }
        if (!s.Save(argv[1])) {
            std::fprintf(stderr, "%s: cannot write into %s\n", argv[i], argv[1]);
            return 1;
        }
        names += FormatSyntaxNames(std::string(SynView(s.m_szName)), fileNames);
    }
    std::ofstream list(std::string(argv[1]) + "/" + kSyntaxNamesFile, std::ios::binary);
    list << names;
    if (!list) {
        std::fprintf(stderr, "cannot write the names list into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
