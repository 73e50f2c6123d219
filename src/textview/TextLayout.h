#pragma once

#include "textview/ViewMetrics.h"

#include <cstdint>

class CTextStore;

// The byte order mark at the start of a UTF-8 text: kept, and shown as a faint mark one cell
// wide so that the caret steps over something visible.
constexpr uint32_t kByteOrderMark = 0xFEFF;

// Horizontal layout of one line: the widths of bytes as the painter draws them, walking the
// scanner's runs so that every byte takes the width of its run's font. In a UTF-8 text a
// multi-byte sequence is one character with one width, and positions land on its start.
class CTextLayout {
public:
    CTextLayout(CTextStore& store, const CViewMetrics& metrics, int nTabSize)
        : m_store(store), m_m(metrics), m_nTabSize(nTabSize) {}

    int TabWidth() const;
    // Width of a tab that starts at x.
    int TabAdvance(int x) const;

    // Left edge of the character at pos (the line-end x when pos is its line end).
    int PosToX(int pos) const;
    // Offset of the character under x on the line; snapX gets its left edge, or the line-end
    // x beyond the text, or kTextLeft when x is at or left of the text edge.
    int PointToPos(int line, int x, int& snapX) const;

    bool IsUtf8() const;
    // Width of the character cp (at least 0x80) at pos of a UTF-8 text in font `font`.
    int Utf8Width(int font, int pos, uint32_t cp) const;

private:
    // Walks the line from lineStart until fn(pos, x, width) returns true; returns the end x.
    template <class Fn> int Walk(int lineStart, Fn fn) const;

    CTextStore& m_store;
    const CViewMetrics& m_m;
    int m_nTabSize;
};
