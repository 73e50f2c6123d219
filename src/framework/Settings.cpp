#include "framework/Settings.h"

#include <charconv>

namespace {

void Set(CProfileKey& key, const char* pszName, CProfileValue value) {
    key.m_values[pszName] = std::move(value);
}

bool ModifySettings(CProfileStore& store, const std::function<void(CProfileKey&)>& fn) {
    return store.Modify([&](CProfileKey& root) {
        fn(root.Create(kSettingsSection));
        return true;
    });
}

} // namespace

std::optional<std::array<double, 4>> ParseMargins(std::string_view strText) {
    std::array<double, 4> margins{};
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    for (size_t i = 0; i < margins.size(); ++i) {
        if (i > 0) {
            if (p == pEnd || *p != ',')
                return std::nullopt;
            ++p;
        }
        while (p != pEnd && *p == ' ')
            ++p;
        auto [next, ec] = std::from_chars(p, pEnd, margins[i]);
        if (ec != std::errc() || next == p)
            return std::nullopt;
        p = next;
    }
    if (p != pEnd)
        return std::nullopt;
    return margins;
}

std::string FormatMargins(const std::array<double, 4>& margins) {
    std::string out;
    for (double d : margins) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
        if (!out.empty())
            out += ',';
        out.append(buf, ec == std::errc() ? end : buf);
    }
    return out;
}

void LoadSettings(CProfileStore& store, CSettings& s) {
    const CSettings d;
    auto getInt = [&](const char* pszName, int nDefault) {
        return store.GetInt(kSettingsSection, pszName, nDefault);
    };
    auto getString = [&](const char* pszName, const std::string& strDefault) {
        return store.GetString(kSettingsSection, pszName, strDefault);
    };
    s.m_nLastType = getInt("LastType", d.m_nLastType);
    s.m_strAppDir = getString("AppDir", d.m_strAppDir);
    s.m_strFontName = getString("FontName", d.m_strFontName);
    s.m_nFontSize = getInt("FontSize", d.m_nFontSize);
    s.m_nTabSize = getInt("TabSize", d.m_nTabSize);
    s.m_bVirtualSP = getInt("VirtualSP", d.m_bVirtualSP) != 0;
    s.m_bViewWhite = getInt("ViewWhite", d.m_bViewWhite) != 0;
    s.m_nFrameShowCmd = getInt("FrameShowCmd", d.m_nFrameShowCmd);
    s.m_nRestoreLastWnds = getInt("RestoreLastWnds", d.m_nRestoreLastWnds);
    s.m_nAutoSaveMins = getInt("AutoSaveMins", d.m_nAutoSaveMins);
    s.m_clrBG = getInt("BGColor", d.m_clrBG);
    s.m_clrFG = getInt("FGColor", d.m_clrFG);
    s.m_clrSelBg = getInt("SelBgColor", d.m_clrSelBg);
    s.m_clrSelFg = getInt("SelFgColor", d.m_clrSelFg);
    s.m_clrGutter = getInt("GutterColor", d.m_clrGutter);
    s.m_clrWS = getInt("WSColor", d.m_clrWS);
    s.m_dMargins = ParseMargins(getString("PrintMargins", "")).value_or(d.m_dMargins);
    s.m_strPrintHeader = getString("PrintHeader", d.m_strPrintHeader);
    s.m_strPrintFooter = getString("PrintFooter", d.m_strPrintFooter);
    s.m_nHexBytesPerCol = getInt("nHexBytesPerCol", d.m_nHexBytesPerCol);
    s.m_bHexShowPos = getInt("bHexShowPos", d.m_bHexShowPos) != 0;
    s.m_nPreviewPages = getInt("PreviewPages", d.m_nPreviewPages);
}

bool WriteTextEditorSettings(CProfileStore& store, const CSettings& s) {
    return ModifySettings(store, [&](CProfileKey& key) {
        Set(key, "FontName", s.m_strFontName);
        Set(key, "FontSize", s.m_nFontSize);
        Set(key, "TabSize", s.m_nTabSize);
        Set(key, "VirtualSP", s.m_bVirtualSP ? 1 : 0);
        Set(key, "BGColor", s.m_clrBG);
        Set(key, "FGColor", s.m_clrFG);
        Set(key, "SelBgColor", s.m_clrSelBg);
        Set(key, "SelFgColor", s.m_clrSelFg);
        Set(key, "GutterColor", s.m_clrGutter);
        Set(key, "WSColor", s.m_clrWS);
    });
}

bool WriteGeneralSettings(CProfileStore& store, const CSettings& s) {
    return ModifySettings(store, [&](CProfileKey& key) {
        Set(key, "AutoSaveMins", s.m_nAutoSaveMins);
        Set(key, "RestoreLastWnds", s.RestoreLastWnds() ? 1 : 0);
    });
}

bool WritePrintSettings(CProfileStore& store, const CSettings& s) {
    return ModifySettings(store, [&](CProfileKey& key) {
        Set(key, "PrintMargins", FormatMargins(s.m_dMargins));
        Set(key, "PrintHeader", s.m_strPrintHeader);
        Set(key, "PrintFooter", s.m_strPrintFooter);
    });
}

bool WriteExitSettings(CProfileStore& store, const CSettings& s) {
    return ModifySettings(store, [&](CProfileKey& key) {
        Set(key, "LastType", s.m_nLastType);
        Set(key, "FrameShowCmd", s.m_nFrameShowCmd);
        Set(key, "ViewWhite", s.m_bViewWhite ? 1 : 0);
    });
}

bool WriteAppDirIfEmpty(CProfileStore& store, const CSettings& s) {
    return store.Modify([&](CProfileKey& root) {
        CProfileKey& key = root.Create(kSettingsSection);
        auto it = key.m_values.find("AppDir");
        if (it != key.m_values.end()) {
            const std::string* pStr = std::get_if<std::string>(&it->second);
            if (pStr && !pStr->empty())
                return false;
        }
        Set(key, "AppDir", s.m_strAppDir);
        return true;
    });
}
