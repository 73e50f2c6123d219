/*
 * Turns document bytes into text rows of fixed width and maps columns back to offsets. Set has to
 * run again when the document size changes, because the offset digits depend on it and shift all
 * columns after them. Drawing, selection and hit testing share the same column functions, which
 * keeps them aligned.
 */
#include "hex/HexLayout.h"

#include <algorithm>
#include <cstdio>

namespace {
const char kHexDigits[] = "0123456789ABCDEF";
}

void CHexLayout::Set(int32_t nBytesPerCol, bool bShowPos, int32_t nDocSize) {
    m_nBytesPerCol = NormalizeBytesPerCol(nBytesPerCol);
    m_bShowPos = bShowPos;
    // Every row gets as many offset digits as the last row needs, so the hex
    // and character columns stay aligned in files above 16 MB.
    uint32_t nLast = nDocSize > 0 ? uint32_t(nDocSize - 1) & ~uint32_t(BytesPerRow - 1) : 0;
    // The last row's offset 0x1000000 needs 7 digits; anything below it uses the minimum of 6.
    int32_t nDigits = 1;
    while (nLast >>= 4)
        ++nDigits;
    m_nPosDigits = std::max(6, nDigits);
}

std::string CHexLayout::RowText(const uint8_t* pData, int32_t nSize, int32_t r) const {
    int32_t nStart = r * BytesPerRow;
    std::string s(size_t(RowWidth()), ' ');
    if (nStart < 0 || nStart >= nSize)
        return s;
    if (m_bShowPos) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*X", int(m_nPosDigits), unsigned(nStart));
        std::copy_n(buf, m_nPosDigits, s.begin());
    }
    int32_t nCount = std::min(BytesPerRow, nSize - nStart);
    // Only whole groups appear in hex: a group width of 5 gives 3 groups, so byte 15 shows only as
    // a character.
    for (int32_t k = 0; k < std::min(nCount, HexBytes()); ++k) {
        uint8_t b = pData[nStart + k];
        size_t col = size_t(HexColumn(k));
        s[col] = kHexDigits[b >> 4];
        s[col + 1] = kHexDigits[b & 15];
    }
    for (int32_t k = 0; k < nCount; ++k) {
        uint8_t b = pData[nStart + k];
        s[size_t(CharColumn(k))] = b >= 32 && b <= 126 ? char(b) : '.';
    }
    return s;
}

std::vector<char> CHexLayout::RowSelection(int32_t r, int32_t nSize, int32_t selStart,
                                           int32_t selEnd) const {
    std::vector<char> sel(size_t(RowWidth()), 0);
    int32_t nStart = r * BytesPerRow;
    int32_t nFrom = std::max(selStart, nStart);
    int32_t nTo = std::min({selEnd, nStart + BytesPerRow, nSize});
    for (int32_t pos = nFrom; pos < nTo; ++pos) {
        int32_t k = pos - nStart;
        if (k < HexBytes()) {
            int32_t col = HexColumn(k);
            // Two digits and the blank after them, plus the gap that closes a group, so a
            // selection across groups has no holes.
            int32_t nLen = k % m_nBytesPerCol == m_nBytesPerCol - 1 ? 4 : 3;
            std::fill_n(sel.begin() + col, nLen, 1);
        }
        sel[size_t(CharColumn(k))] = 1;
    }
    return sel;
}

int32_t CHexLayout::HitColumn(int32_t c, int32_t rowStart, int32_t nSize, int32_t& nPane) const {
    c -= PosWidth();
    int32_t nResult;
    // The blank just left of the characters counts as theirs: with width 8, HexWidth() is 50 and
    // column 49 is clamped to the first character.
    if (c > HexWidth() - 2) {
        nPane = 0;
        // Clicks right of the characters stay on this row.
        nResult = rowStart + std::clamp(c - HexWidth(), 0, BytesPerRow - 1);
    } else {
        nPane = 1;
        int32_t i = 0;
        // Takes bytes off until c is used up, which rounds up: column 0 gives byte 0, columns 1 to
        // 4 byte 1. The result can reach 16, the start of the next row.
        while (c > 0 && i < BytesPerRow) {
            c -= 3;
            if (i % m_nBytesPerCol == 0)
                c -= 1;
            ++i;
        }
        nResult = rowStart + i;
    }
    // nSize itself is allowed, the position behind the last byte.
    return std::min(nResult, nSize);
}
