// The values of section "Settings", read once at start in one pass, and their writers by
// the group that changes them together.
#pragma once

#include "framework/ProfileSections.h"
#include "framework/ProfileStore.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

constexpr const char* kSettingsSection = "Settings";

struct CSettings {
    int m_nLastType = -1;
    std::string m_strAppDir;
    std::string m_strFontName = "Courier";
    int m_nFontSize = -13; // stored negated
    int m_nTabSize = 4;
    bool m_bVirtualSP = false;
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
};

void LoadSettings(CProfileStore& store, CSettings& s);

// Font, size, tab size, virtual spaces and the six colours.
bool WriteTextEditorSettings(CProfileStore& store, const CSettings& s);
// "AutoSaveMins" and "RestoreLastWnds" (as 0 or 1).
bool WriteGeneralSettings(CProfileStore& store, const CSettings& s);
// "PrintMargins", "PrintHeader", "PrintFooter".
bool WritePrintSettings(CProfileStore& store, const CSettings& s);
// "LastType", "FrameShowCmd", "ViewWhite" at exit.
bool WriteExitSettings(CProfileStore& store, const CSettings& s);
// Writes m_strAppDir to "AppDir" when the stored value is empty; true when it wrote.
bool WriteAppDirIfEmpty(CProfileStore& store, const CSettings& s);

// "%lf,%lf,%lf,%lf": exactly four numbers, else nullopt.
std::optional<std::array<double, 4>> ParseMargins(std::string_view strText);
std::string FormatMargins(const std::array<double, 4>& margins);
