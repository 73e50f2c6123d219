#pragma once

#include <cstdint>

// A colour (0x00BBGGRR) and style bits; 8 bytes, also the file form.
struct CTextStyle {
    enum : uint32_t { Bold = 1, Italic = 2, Underline = 4 };

    uint32_t color = 0;
    uint32_t flags = 0;

    bool operator==(const CTextStyle&) const = default;
};

static_assert(sizeof(CTextStyle) == 8);
