// The items a pattern compiles to, and the capture bounds a match records.
#pragma once

#include <cstdint>

enum ERegItemType : int32_t {
    REG_REPEAT = 1, // repeat the previous item nMin..nMax times
    REG_STRING = 2, // a run of word characters
    REG_SET = 3,    // one byte out of a set
    REG_OR = 4,     // the item before or the item after
    REG_OPEN = 5,   // open group
    REG_CLOSE = 6,  // close group
    REG_EOL = 8,    // end of line (consumes the LF)
    REG_BOL = 9,    // start of line
};

constexpr int32_t REG_NO_MAX = -1;      // nMax of a repeat without upper bound
constexpr int32_t REG_STAR_MAX = 32768; // nMax of * and +
constexpr int REG_STRING_MAX = 255;     // longest text of one string item

struct CRegItem {
    int32_t nType = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    int32_t nVisits = 0;
    // String: NUL-terminated text. Set: membership flag per unsigned byte value.
    unsigned char data[256] = {};

    bool IsTest() const { return nType == REG_STRING || nType == REG_SET; }
};

struct CRegCapture {
    int32_t nStart = 0;
    int32_t nEnd = 0;
};
