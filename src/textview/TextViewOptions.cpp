/*
 * Fills the text views' settings from the profile, with a default for each key, and hands out the
 * shared instance. Shared reads the profile on its first call only; later changes there show up
 * after another Load.
 */
#include "textview/TextViewOptions.h"

#include "framework/Profile.h"

namespace {
const QString kSection = QStringLiteral("Settings");
uint32_t Color(const char* name, uint32_t def) {
    // Only the low 24 bits are kept, so a stored 0xFF123456 gives 0x123456.
    return uint32_t(GetProfileInt(kSection, QLatin1String(name), int(def))) & 0xFFFFFF;
}
} // namespace

void CTextViewOptions::Load() {
    m_strFontName =
        GetProfileString(kSection, QStringLiteral("FontName"), QStringLiteral("Courier"));
    m_nFontSize = GetProfileInt(kSection, QStringLiteral("FontSize"), -13);
    m_bVirtualSP = GetProfileInt(kSection, QStringLiteral("VirtualSP"), 0) != 0;
    // Only the lowest bit counts here: 2 reads as off, while for VirtualSP it reads as on.
    m_bRestoreLastWnds = (GetProfileInt(kSection, QStringLiteral("RestoreLastWnds"), 1) & 1) != 0;
    m_colors.m_clrBG = Color("BGColor", 0xFFFFFF);
    m_colors.m_clrSelBg = Color("SelBgColor", 0x000000);
    m_colors.m_clrSelFg = Color("SelFgColor", 0xFFFFFF);
    m_colors.m_clrGutter = Color("GutterColor", 0xE0E0E0);
    m_colors.m_clrWS = Color("WSColor", 0xAAAAAA);
    m_colors.m_bViewWhite = GetProfileInt(kSection, QStringLiteral("ViewWhite"), 0) != 0;
}

CTextViewOptions& CTextViewOptions::Shared() {
    static CTextViewOptions opts = [] {
        CTextViewOptions o;
        o.Load();
        return o;
    }();
    return opts;
}
