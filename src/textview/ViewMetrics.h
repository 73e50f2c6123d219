#pragma once

#include <array>
#include <cstdint>

// Left edge of the text in document pixels; the gutter lies left of it.
constexpr int kTextLeft = 20;
// A stray carriage return is laid out as a block of this width.
constexpr int kLoneCrWidth = 30;

// Advances of characters beyond the byte tables (the characters of UTF-8 documents), as the
// screen fonts draw them.
class CCharWidths {
public:
    virtual ~CCharWidths() = default;
    // Advance of code point cp in font `font` (index = style bits).
    virtual int Advance(int font, uint32_t cp) const = 0;
};

// The metrics of the eight screen fonts (index = style bits: 1 bold, 2 italic, 4 underline).
struct CViewMetrics {
    std::array<std::array<int, 256>, 8> m_charWidths{};
    std::array<int, 8> m_overhang{};
    int m_nLineHeight = 16;
    // Set by the fonts; without it a character takes one cell, or two when it is wide.
    const CCharWidths* m_pCharWidths = nullptr;

    int CellWidth() const { return m_charWidths[0][32]; }
    int ColumnWidth() const { return m_charWidths[0]['x']; }
    // Widths of a monospaced face, for tests and before fonts exist.
    void SetUniform(int nWidth, int nLineHeight);
    // Width of code point cp (at least 0x80) in font `font`.
    int CharWidth(int font, uint32_t cp) const;
};
