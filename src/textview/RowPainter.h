#pragma once

#include "framework/SettingsValues.h"
#include "textview/ViewMetrics.h"

#include <cstdint>
#include <vector>

class CTextStore;
struct CTextBookmark;

// One character of a UTF-8 text for the canvas: its code point (U+FFFD for an invalid byte)
// and the width the layout gave it.
struct CCharCell {
    uint32_t cp;
    int width;
};

// What the painter draws on; x are document pixels (the canvas shifts them by the scroll
// offset), y are client pixels. Colours are 0x00BBGGRR.
class CRowCanvas {
public:
    virtual ~CRowCanvas() = default;
    virtual void FillRect(int x0, int y0, int x1, int y1, uint32_t color) = 0;
    // n bytes in font `font` at x, opaque; widths come from the metrics.
    virtual void DrawText(int x, int y, int font, const char* bytes, int n, int width, uint32_t fg,
                          uint32_t bg) = 0;
    // n characters in font `font` at x, opaque (the text of a UTF-8 document).
    virtual void DrawChars(int x, int y, int font, const CCharCell* cells, int n, int width,
                           uint32_t fg, uint32_t bg) = 0;
    // One byte in font 0 over what is there.
    virtual void DrawMark(int x, int y, unsigned char byte, uint32_t color) = 0;
    virtual void DrawBookmark(int x, int y) = 0;
};

struct CPaintColors {
    explicit CPaintColors(const CSettings& s = CSettings())
        : m_clrBG(Rgb(s.m_clrBG)), m_clrSelBg(Rgb(s.m_clrSelBg)), m_clrSelFg(Rgb(s.m_clrSelFg)),
          m_clrGutter(Rgb(s.m_clrGutter)), m_clrWS(Rgb(s.m_clrWS)),
          m_clrCurrentLine(CurrentLineOf(Rgb(s.m_clrBG))), m_bViewWhite(s.m_bViewWhite) {}
    static uint32_t Rgb(int c) { return uint32_t(c) & 0xFFFFFF; }
    // The background moved a little towards a pale blue (towards grey on a dark one).
    static uint32_t CurrentLineOf(uint32_t bg);

    uint32_t m_clrBG;
    uint32_t m_clrSelBg;
    uint32_t m_clrSelFg;
    uint32_t m_clrGutter;
    uint32_t m_clrWS;
    uint32_t m_clrCurrentLine;
    bool m_bViewWhite;
};

constexpr uint32_t kLoneCrColor = 0x00FFC8;

struct CPaintRequest {
    int nFirst = 0, nLast = -1; // window rows [first, last); -1 to the bottom
    int nTopLine = 0;
    int nVisibleRows = 0;
    int nRightEdge = 0; // client width plus the scroll offset
    int nSelLo = 0, nSelHi = 0;
    int nTabSize = CSettings().m_nTabSize;
    int nCurrentRow = -1; // the window row painted with the current-line background
};

// Paints window rows of the text by walking the scanner from the first painted line; returns
// the rows painted as [first, last) after clipping.
struct CPaintedRows {
    int nFirst = 0, nLast = 0;
};
CPaintedRows PaintTextRows(CTextStore& store, const std::vector<CTextBookmark>& bookmarks,
                           const CViewMetrics& m, const CPaintColors& colors,
                           const CPaintRequest& req, CRowCanvas& canvas);
