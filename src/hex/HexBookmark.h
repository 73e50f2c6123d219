#pragma once

#include <cstdint>

// A bookmarked byte; nRow is the window row it stood on when it was set, so
// that showing it later puts it back at the same height in the window.
struct CHexBookmark {
    int32_t nRow = 0;
    int32_t nOffset = 0;
};
