// The application object: settings, histories, document types and the main window.
#pragma once

#include "framework/App.h"
#include "framework/HistoryList.h"
#include "framework/Settings.h"

#include <QStringList>

class CMainFrame;

class CZandrelApp : public CApplication {
    Q_OBJECT
public:
    CZandrelApp(int& argc, char** argv);
    ~CZandrelApp() override;

    static CZandrelApp* Instance();
    bool InitInstance() override;
    int ExitInstance() override;
    CMainFrame* MainFrame() const;

    CSettings m_settings;
    CHistoryList m_searchHistory;
    CHistoryList m_hexSearchHistory;
    CHistoryList m_recentDirs;
    QStringList m_recentFiles;
    int m_nLastType = -1;
    int m_nOpenFilter = 0;
    bool m_bUninstall = false;

private:
    bool StartUp();
    void ShowMainWindow();
    void SaveOnExit();
};
