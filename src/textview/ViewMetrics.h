#pragma once

#include <array>

// Left edge of the text in document pixels; the gutter lies left of it.
constexpr int kTextLeft = 20;
// A stray carriage return is laid out as a block of this width.
constexpr int kLoneCrWidth = 30;

// The metrics of the eight screen fonts (index = style bits: 1 bold, 2 italic, 4 underline).
struct CViewMetrics {
    std::array<std::array<int, 256>, 8> m_charWidths{};
    std::array<int, 8> m_overhang{};
    int m_nLineHeight = 16;

    int CellWidth() const { return m_charWidths[0][32]; }
    int ColumnWidth() const { return m_charWidths[0]['x']; }
    // Widths of a monospaced face, for tests and before fonts exist.
    void SetUniform(int nWidth, int nLineHeight);
};
