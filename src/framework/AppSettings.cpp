/*
 * Keeps one settings object for the process, created on first use and bound to the profile, and
 * passes its change notices on as a Qt signal.
 */
#include "framework/AppSettings.h"

#include "framework/Profile.h"

namespace {
CAppSettings* g_pSettings = nullptr;
}

CAppSettings::CAppSettings() {
    AddListener([this](ESetting id) { emit changed(id); });
}

CAppSettings& AppSettings() {
    if (!g_pSettings) {
        g_pSettings = new CAppSettings;
        g_pSettings->Bind(&AppProfile());
    }
    return *g_pSettings;
}

int FrameShowCmd() {
    return AppSettings().Get().m_nFrameShowCmd;
}

void SetFrameShowCmd(int nShowCmd) {
    AppSettings().Change([nShowCmd](CSettings& s) { s.m_nFrameShowCmd = nShowCmd; });
}

void RebindAppSettings() {
    // Before first use there is nothing to rebind, since creation binds to the current profile.
    if (g_pSettings)
        g_pSettings->Bind(&AppProfile());
}
