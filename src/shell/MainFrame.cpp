#include "shell/MainFrame.h"

#include "framework/App.h"
#include "framework/DocTemplate.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "shell/StatusBarEx.h"

#include <QCloseEvent>
#include <QMenu>

CMainFrame::CMainFrame(QWidget* pParent) : CMdiMainFrame(pParent) {
    setObjectName(QStringLiteral("MainFrame"));
    SetBaseTitle(QStringLiteral("Zandrel V2.1"));
    m_pStatusBar = new CStatusBarEx(this);
    setStatusBar(m_pStatusBar);
    BuildMainMenu();

    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_pStatusBar->setVisible(!m_pStatusBar->isVisible()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(m_pStatusBar->isVisible()); });
    resize(800, 600);
}

// Menu 128, shown while no document window is open. Commands that nobody handles yet are
// disabled by the command-state update.
void CMainFrame::BuildMainMenu() {
    CCmdUIUpdater& ui = CmdUI();
    const QList<CMenuEntry> newItems = {{ID_FILE_NEW, "&New Source File\tCtrl+N", {}},
                                        {ID_FILE_NEWSYNTAX, "New Syntax File", {}},
                                        {ID_FILE_NEWBINARY, "New Binary File", {}},
                                        {ID_FILE_NEWDIFF, "New Difference File", {}}};
    m_mainMenus = {ui.BuildMenu("&File",
                                {{0, "New", newItems},
                                 {ID_FILE_OPEN, "&Open...\tCtrl+O", {}},
                                 {},
                                 {ID_FILE_MRU_FIRST, "Recent File", {}},
                                 {},
                                 {ID_APP_EXIT, "E&xit", {}}},
                                this),
                   ui.BuildMenu("&Edit", {{ID_EDIT_FINDINFILES, "Find in Files", {}}}, this),
                   ui.BuildMenu("&View",
                                {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                                 {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                                 {ID_VIEW_OUTPUTBAR, "OutputBar", {}},
                                 {},
                                 {ID_VIEW_SETTINGS, "Settings...", {}}},
                                this),
                   ui.BuildMenu("Tools",
                                {{ID_TOOLS_CUSTOMIZE, "Customize...", {}},
                                 {ID_TOOLS_STOP, "Stop process", {}}},
                                this),
                   ui.BuildMenu("&Help",
                                {{ID_HELP_CONTENTS, "&Contents", {}},
                                 {ID_HELP_INDEX, "Index...", {}},
                                 {},
                                 {ID_HELP_HOMEPAGE, "Home Page...", {}},
                                 {ID_APP_UNINSTALL, "Uninstall...", {}}},
                                this)};
    SetMenus(IDR_MAINFRAME, m_mainMenus);
    ui.UpdateAll();
}

QMenu* CMainFrame::TopMenu(int nMenuId, int nIndex) const {
    return nMenuId == IDR_MAINFRAME ? m_mainMenus.value(nIndex) : nullptr;
}

void CMainFrame::ShowTextPosition(int nLine, int nColumn, int nSelLength) {
    m_pStatusBar->ShowTextPosition(nLine, nColumn, nSelLength);
}

void CMainFrame::ShowBinaryPosition(qint64 nOffset, qint64 nSelLength) {
    m_pStatusBar->ShowBinaryPosition(nOffset, nSelLength);
}

void CMainFrame::ShowStatusMessage(const QString& text, bool bAlert) {
    m_pStatusBar->ShowStatusMessage(text, bAlert);
}

bool CMainFrame::SaveAllModified() {
    if (CApplication* pApp = CApplication::Instance())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            if (!pTemplate->SaveAllModified())
                return false;
    return true;
}

// The order matters: "AutoSave" goes first so that the closing documents write it anew.
void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    DeleteAutoSaveSection(AppProfile());
    SavePlacement(this, QStringLiteral("Settings"), QStringLiteral("MainFrmShowCmd"));
    WriteProfileString(QStringLiteral("CBars"), QStringLiteral("State"),
                       QString::fromLatin1(saveState().toBase64()));
    if (!SaveAllModified()) {
        pEvent->ignore();
        return;
    }
    if (CApplication* pApp = CApplication::Instance())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            pTemplate->CloseAllDocuments();
    pEvent->accept();
}
