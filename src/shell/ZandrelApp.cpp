#include "shell/ZandrelApp.h"

#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "shell/MainFrame.h"

#include <exception>

CZandrelApp::CZandrelApp(int& argc, char** argv) : CApplication(argc, argv) {
    setOrganizationName(QStringLiteral("Vantocell"));
    setApplicationName(QStringLiteral("Zandrel"));
}

CZandrelApp::~CZandrelApp() {
    delete m_pMainWnd;
}

CZandrelApp* CZandrelApp::Instance() {
    return qobject_cast<CZandrelApp*>(qApp);
}

CMainFrame* CZandrelApp::MainFrame() const {
    return static_cast<CMainFrame*>(m_pMainWnd);
}

bool CZandrelApp::InitInstance() {
    try {
        return StartUp();
    } catch (const std::exception&) {
    } catch (...) {
    }
    ZMessageBox(QStringLiteral("An unhandled exception was caught: quiting"), applicationName(),
                ZMB_OK | ZMB_ICONERROR);
    return false;
}

bool CZandrelApp::StartUp() {
    CProfileStore& store = AppProfile();
    LoadSettings(store, m_settings);
    m_nLastType = m_settings.m_nLastType;
    CSettings appDir;
    appDir.m_strAppDir = ToProfile(m_strAppDir);
    WriteAppDirIfEmpty(store, appDir);
    for (const std::string& file : LoadRecentFiles(store))
        m_recentFiles.append(FromProfile(file));

    auto* pFrame = new CMainFrame();
    SetMainWnd(pFrame);
    pFrame->AddRouteTarget(this);
    pFrame->CmdUI().StartTimer(1000);

    m_searchHistory.Load(QStringLiteral("Search"), QStringLiteral("Find"));
    m_hexSearchHistory.Load(QStringLiteral("HexSearch"), QStringLiteral("Find"));
    m_recentDirs.Load(QStringLiteral("RecentDirs"), QStringLiteral("Dir"));
    ShowMainWindow();
    return true;
}

void CZandrelApp::ShowMainWindow() {
    if (!RestorePlacement(m_pMainWnd, QStringLiteral("Settings"), QStringLiteral("MainFrmShowCmd")))
        m_pMainWnd->show();
}

int CZandrelApp::ExitInstance() {
    SaveOnExit();
    return 0;
}

void CZandrelApp::SaveOnExit() {
    CProfileStore& store = AppProfile();
    std::vector<std::string> files;
    for (const QString& file : m_recentFiles)
        files.push_back(ToProfile(file));
    SaveRecentFiles(store, files);
    m_settings.m_nLastType = m_nLastType;
    WriteExitSettings(store, m_settings);
    if (!m_settings.RestoreLastWnds())
        DeleteAutoSaveSection(store);
    if (!m_bUninstall) {
        m_searchHistory.Save();
        m_hexSearchHistory.Save();
        m_recentDirs.Save();
    }
}
