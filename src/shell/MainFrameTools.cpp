// The output pane in the output bar, with find in files and the directory list.
#include "shell/MainFrame.h"

#include "framework/App.h"
#include "framework/Document.h"
#include "framework/Ids.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "tools/DirList.h"
#include "tools/FindInFiles.h"
#include "tools/OutBarCtrl.h"
#include "tools/ToolOutput.h"
#include "tools/UserTools.h"

#include <QDockWidget>
#include <QMenu>

#include <algorithm>

// The output bar control has to exist before the rest of this function runs: the find host, the
// directory list connection and CreateUserTools all take their panes from it.
void CMainFrame::CreateTools() {
    m_pOutBar = new COutBarCtrl(m_pOutputBar);
    m_pOutputBar->setWidget(m_pOutBar);
    CZandrelApp* pApp = CZandrelApp::Instance();
    // Without the application object (frame tests) the lists live with the frame.
    static CHistoryList s_noSearches, s_noDirs;
    // The host receives the addresses of the two history lists, so the fallback lists are static
    // and still exist after this call returns.
    CFindInFilesHost host;
    host.m_pSearchHistory = pApp ? &pApp->m_searchHistory : &s_noSearches;
    host.m_pRecentDirs = pApp ? &pApp->m_recentDirs : &s_noDirs;
    host.m_pOutBar = m_pOutBar;
    host.m_fnShowOutputBar = [this] { OutputWritten(); };
    host.m_fnStatus = [this](const QString& text) { ShowStatusMessage(text, false); };
    host.m_fnOpenDocument = [](const QString& path) -> CDocument* {
        CZandrelApp* pApp = CZandrelApp::Instance();
        return pApp ? pApp->OpenDocumentFile(path) : nullptr;
    };
    // The active document is looked up at each call, so a search sees the document that is active
    // then, not the one at start-up.
    host.m_fnActiveDocument = [this] { return GetActiveDocument(); };
    m_pFindInFiles = new CFindInFiles(std::move(host), this);
    connect(m_pOutBar->DirList(), &CDirList::openFile, this, [](const QString& path) {
        if (CZandrelApp* pApp = CZandrelApp::Instance())
            pApp->OpenDocumentFile(path);
    });

    // These handlers use m_pFindInFiles without a null check, so they are registered only after it
    // has been created.
    OnCommand(ID_EDIT_FINDINFILES, [this] { m_pFindInFiles->OnFindInFiles(); });
    OnCommand(ID_EDIT_STOPFIND, [this] { m_pFindInFiles->Stop(); });
    OnUpdate(ID_EDIT_STOPFIND, [this](CCmdUI& ui) { ui.Enable(m_pFindInFiles->IsRunning()); });
    CreateUserTools();
    OnCommand(ID_VIEW_DIRECTORY, [this] { ShowDirectory(); });
    OnUpdate(ID_VIEW_DIRECTORY, [this](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); });
}

// The folder of the active document (the program's folder for a document without a file).
void CMainFrame::ShowDirectory() {
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc)
        return;
    OutputWritten();
    const QString path = pDoc->GetPathName();
    // Either kind of slash may end the folder part, and the later one wins. "/home/a/b.txt" has
    // its last slash at 7, so the folder is "/home/a"; a path with no slash gives -1 and falls
    // back to ProgramDir().
    const qsizetype nSlash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString dir = nSlash >= 0 ? path.left(nSlash) : ProgramDir();
    // A file directly under the root, such as "/notes.txt", has its slash at 0, which leaves an
    // empty folder name.
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    m_pOutBar->DirList()->Fill(dir);
    m_pOutBar->SelectPane(COutBarCtrl::paneDirList);
}

void CMainFrame::CreateUserTools() {
    CUserToolsHost host;
    host.m_pParent = this;
    host.m_pOutput = m_pOutBar->ToolOutput();
    host.m_fnActiveDocument = [this] { return GetActiveDocument(); };
    host.m_fnShowOutput = [this] {
        m_pOutBar->SelectPane(COutBarCtrl::paneToolOutput);
        OutputWritten();
    };
    m_pUserTools = new CUserTools(std::move(host), this);
    m_pUserTools->Load();
    // Every possible tool id is bound once, up to kMaxUserTools. The enable check reads the
    // current list size, so a changed tool list needs no new binding.
    for (int i = 0; i < kMaxUserTools; ++i) {
        OnCommand(ID_TOOL_FIRST + i, [this, i] { m_pUserTools->StartTool(i); });
        OnUpdate(ID_TOOL_FIRST + i,
                 [this, i](CCmdUI& ui) { ui.Enable(i < int(m_pUserTools->m_tools.size())); });
    }
    OnCommand(ID_TOOLS_CUSTOMIZE, [this] { m_pUserTools->OnCustomize(); });
    OnCommand(ID_TOOLS_STOP, [this] { m_pUserTools->Stop(); });
    OnUpdate(ID_TOOLS_STOP, [this](CCmdUI& ui) { ui.Enable(m_pUserTools->IsRunning()); });
    // A menu counts as a tools menu when it holds the Stop action. The connection is made once per
    // menu, so m_menus must be filled before this runs.
    for (const QList<QMenu*>& menus : m_menus)
        for (QMenu* pMenu : menus)
            if (pMenu->actions().contains(CmdUI().Action(ID_TOOLS_STOP)))
                connect(pMenu, &QMenu::aboutToShow, this,
                        [this, pMenu] { RebuildToolItems(pMenu); });
}

void CMainFrame::RebuildToolItems(QMenu* pMenu) {
    // actions() returns a copy of the list, so removing items does not disturb the loop.
    for (QAction* pAction : pMenu->actions()) {
        const int nID = pAction->data().toInt();
        if (nID >= ID_TOOL_FIRST && nID <= ID_TOOL_LAST)
            pMenu->removeAction(pAction);
    }
    const int nTools = std::min<int>(int(m_pUserTools->m_tools.size()), kMaxUserTools);
    for (int i = 0; i < nTools; ++i) {
        QAction* pAction = CmdUI().Action(ID_TOOL_FIRST + i);
        pAction->setText(m_pUserTools->MenuText(i));
        const QList<QAction*> now = pMenu->actions();
        // Tools go in after the menu's first two items. The list is read again on each pass
        // because the previous insert moved the later items: with A, B, C, tool 0 lands before C
        // at index 2 and tool 1 before C at index 3. A null position appends.
        pMenu->insertAction(i + 2 < now.size() ? now[i + 2] : nullptr, pAction);
        CmdUI().UpdateAction(ID_TOOL_FIRST + i);
    }
}
