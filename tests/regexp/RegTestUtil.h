// Helpers shared by the pattern engine tests.
#pragma once

#include "regexp/RegExp.h"

#include <string>
#include <vector>

// The members of a set item, in byte order.
inline std::string Members(const CRegItem& item) {
    std::string s;
    for (int c = 0; c < 256; ++c)
        if (item.data[c])
            s += static_cast<char>(c);
    return s;
}

// Compiles and records every report the engine hands out.
struct CCompiled {
    CRegExp re;
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    bool bOk = false;

    explicit CCompiled(const std::string& strPattern, bool bMatchCase = false) {
        re.m_bMatchCase = bMatchCase;
        bOk = re.Compile(strPattern, [this](const std::string& t, const std::string& c) {
            texts.push_back(t);
            captions.push_back(c);
        });
    }

    // Offset of the first forward match from 0 (or -1) and its length.
    std::pair<int, int> Find(const std::string& text, int nPos = 0, int nOptions = 1) {
        int nLen = -1;
        const int nAt = re.Search(text, nPos, nLen, nOptions);
        return {nAt, nAt < 0 ? -1 : nLen};
    }
};
