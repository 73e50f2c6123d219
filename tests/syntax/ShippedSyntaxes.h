#pragma once

#include "syntax/SyntaxList.h"

#include <cstdlib>

// The definitions the build wrote into the program directory, loaded once.
inline const CSyntaxList& ShippedSyntaxes() {
    static const CSyntaxList list = [] {
        CSyntaxList l;
        const char* dir = std::getenv("ZANDREL_PROGRAM_DIR");
        l.LoadAll(dir ? dir : "bin");
        return l;
    }();
    return list;
}
