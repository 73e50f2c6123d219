// The values of section "Settings" with their defaults: the one place a default is written.
// Toolkit-free, so that the cores which need a value before their owner gives it can start
// from the same default.
#pragma once

#include <array>
#include <string>

enum class ESetting : int {
    LastType,
    AppDir,
    FontName,
    FontSize,
    TabSize,
    VirtualSP,
    ViewWhite,
    FrameShowCmd,
    RestoreLastWnds,
    AutoSaveMins,
    BGColor,
    FGColor,
    SelBgColor,
    SelFgColor,
    GutterColor,
    WSColor,
    PrintMargins,
    PrintHeader,
    PrintFooter,
    HexBytesPerCol,
    HexShowPos,
    PreviewPages,
    CurrentLine,
    LineNumbers,
};

struct CSettings {
    int m_nLastType = -1;
    std::string m_strAppDir;
    // Empty: the desktop's fixed-pitch face (a "Courier" there is often a thin one).
    std::string m_strFontName;
    int m_nFontSize = -13; // stored negated
    int m_nTabSize = 4;
    bool m_bVirtualSP = false;
    bool m_bCurrentLine = true;  // the caret's line has a background of its own
    bool m_bLineNumbers = false; // a margin of line numbers left of the gutter
    bool m_bViewWhite = false;
    int m_nFrameShowCmd = 1;
    int m_nRestoreLastWnds = 1; // only bit 0 counts
    int m_nAutoSaveMins = 1;
    // Colours as 0x00BBGGRR.
    int m_clrBG = 0xFFFFFF;
    int m_clrFG = 0x000000;
    int m_clrSelBg = 0x000000;
    int m_clrSelFg = 0xFFFFFF;
    int m_clrGutter = 0xE0E0E0;
    int m_clrWS = 0xAAAAAA;
    std::array<double, 4> m_dMargins{0.5, 0.5, 0.5, 0.5}; // left, top, right, bottom
    std::string m_strPrintHeader = "$F";
    std::string m_strPrintFooter = "$N$R";
    int m_nHexBytesPerCol = 8;
    bool m_bHexShowPos = true;
    int m_nPreviewPages = 0;

    bool RestoreLastWnds() const { return (m_nRestoreLastWnds & 1) != 0; }
    bool AutoSaveOn() const { return m_nAutoSaveMins > 0; }
};
