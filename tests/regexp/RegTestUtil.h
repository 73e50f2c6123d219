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

// A compact picture of compiled items: S:text, C:members (or C#count for big sets),
// R:min,max, and OPEN CLOSE OR EOL BOL.
inline std::string Describe(const std::vector<CRegItem>& items) {
    std::string s;
    for (const CRegItem& item : items) {
        if (!s.empty())
            s += ' ';
        switch (item.nType) {
        case REG_STRING:
            s += "S:" + std::string(reinterpret_cast<const char*>(item.data));
            break;
        case REG_SET: {
            const std::string m = Members(item);
            s += m.size() <= 16 ? "C:" + m : "C#" + std::to_string(m.size());
            break;
        }
        case REG_REPEAT:
            s += "R:" + std::to_string(item.nMin) + "," + std::to_string(item.nMax);
            break;
        case REG_OPEN:
            s += "OPEN";
            break;
        case REG_CLOSE:
            s += "CLOSE";
            break;
        case REG_OR:
            s += "OR";
            break;
        case REG_EOL:
            s += "EOL";
            break;
        case REG_BOL:
            s += "BOL";
            break;
        default:
            s += "?";
            break;
        }
    }
    return s;
}
