#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Column arithmetic of a hex row: optional offset column, groups of hex
// digits, then one character per byte. Columns count characters from the
// start of the row text (which begins right of the gutter).
class CHexLayout {
public:
    static constexpr int32_t BytesPerRow = 16;
    static constexpr int32_t GutterWidth = 20;

    // A group width the row rule cannot lay out falls back to the default.
    static int32_t NormalizeBytesPerCol(int32_t g) { return g < 1 || g > 16 ? 8 : g; }

    void Set(int32_t nBytesPerCol, bool bShowPos, int32_t nDocSize);

    int32_t BytesPerCol() const { return m_nBytesPerCol; }
    bool ShowPos() const { return m_bShowPos; }
    int32_t Groups() const { return BytesPerRow / m_nBytesPerCol; }
    int32_t HexBytes() const { return Groups() * m_nBytesPerCol; }
    int32_t HexWidth() const { return Groups() * (3 * m_nBytesPerCol + 1); }
    int32_t PosWidth() const { return m_bShowPos ? m_nPosDigits + 2 : 0; }
    int32_t RowWidth() const { return PosWidth() + HexWidth() + BytesPerRow; }

    int32_t HexColumn(int32_t k) const { return PosWidth() + 3 * k + k / m_nBytesPerCol; }
    int32_t CharColumn(int32_t k) const { return PosWidth() + HexWidth() + k; }

    // Text of document row r, exactly RowWidth() characters.
    std::string RowText(const uint8_t* pData, int32_t nSize, int32_t r) const;
    // One flag per column of RowText: set where the character belongs to a
    // byte of [selStart, selEnd).
    std::vector<char> RowSelection(int32_t r, int32_t nSize, int32_t selStart,
                                   int32_t selEnd) const;

    // Offset under a column c of the row starting at rowStart; sets nPane to
    // 0 (characters) or 1 (hex).
    int32_t HitColumn(int32_t c, int32_t rowStart, int32_t nSize, int32_t& nPane) const;

private:
    int32_t m_nBytesPerCol = 8;
    bool m_bShowPos = true;
    int32_t m_nPosDigits = 6;
};
