/*
 * Wires up the editor's main window: its bars, its commands, the status display and the closing
 * sequence. Commands are registered as pairs of an action and an update handler, and CmdUI runs
 * the latter to set check marks and enabled states. The status bar and the find box follow
 * m_pStatusView, the view that last had the focus; AttachStatusView moves the signal connections
 * from one view to the next. Closing runs in a fixed order in closeEvent, and a refusal by the
 * user there keeps the window and its documents open.
 */
#include "shell/MainFrame.h"

#include "tools/UserTools.h"

#include "framework/App.h"
#include "framework/CapsLock.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDocument.h"
#include "framework/FileFrame.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "framework/View.h"
#include "hex/HexDoc.h"
#include "hex/HexFindDlg.h"
#include "hex/HexFrame.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/PSSettings.h"
#include "shell/StatusBarEx.h"
#include "shell/WindowListDlg.h"
#include "shell/ZandrelApp.h"
#include "structview/ViewAsBar.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/MacroCommand.h"
#include "tools/MacroRunner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>

CMainFrame::CMainFrame(QWidget* pParent) : CMdiMainFrame(pParent) {
    setObjectName(QStringLiteral("MainFrame"));
    SetBaseTitle(QStringLiteral("Zandrel V2.1"));
    m_pStatusBar = new CStatusBarEx(this);
    setStatusBar(m_pStatusBar);
    // The window also works without a CZandrelApp; it then gets no recent-file texts.
    if (auto* pApp = CZandrelApp::Instance()) {
        m_fnRecentTexts = [pApp] { return pApp->RecentFileMenuTexts(); };
        connect(pApp, &CZandrelApp::recentFilesChanged, this, &CMainFrame::UpdateRecentFileItems);
    }
    BuildMenus();
    BuildAccelerators();
    CreateToolBar();
    CreateDockBars();
    CreateTools();
    RegisterCommands();
    RegisterWindowCommands();
    setAcceptDrops(true);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* pNow) { OnFocusChanged(pNow); });
    // This hook is static and captures this window, so the destructor must clear it before the
    // window is gone.
    CPlovView::s_fnFocusedReport = [this](CPlovView* pView) { OnFocusChanged(pView); };
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* pNow) {
        // No window left (a closing one is hidden before it goes): no position to show.
        const QList<QMdiSubWindow*> frames = MdiArea()->subWindowList();
        // A null pointer alone is not enough: windows can still be visible while none of them is
        // active, and their position should then stay on display.
        if (!pNow && std::none_of(frames.begin(), frames.end(),
                                  [](QMdiSubWindow* p) { return p->isVisible(); })) {
            AttachStatusView(nullptr);
            SetPositionText(QString());
        }
        CmdUI().UpdateAll();
    });
    connect(&CmdUI(), &CCmdUIUpdater::updated, this, &CMainFrame::SyncOwnTexts);
    // Each idle update, and at once when the key is let go.
    connect(&CmdUI(), &CCmdUIUpdater::updated, this, &CMainFrame::UpdateCapsLock);
    qApp->installEventFilter(this);
    resize(800, 600);
    // Comes last because the update handlers registered above use the status bar, the tool bar and
    // the dock bars.
    CmdUI().UpdateAll();
}

CMainFrame::~CMainFrame() {
    // Before the children go: the filter looks at the find box.
    qApp->removeEventFilter(this);
    // Qt would drop this connection only in ~QObject, after ~QWidget has deleted the children. A
    // focus change in between would call OnFocusChanged on a window whose members are already
    // destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    CPlovView::s_fnFocusedReport = nullptr;
}

void CMainFrame::RegisterCommands() {
    // Goes through close() so that closeEvent can save the documents and still refuse.
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_pStatusBar->setVisible(!m_pStatusBar->isVisible()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(m_pStatusBar->isVisible()); });
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_pToolBar->setVisible(!m_pToolBar->isVisible()); });
    OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_pToolBar->isVisible()); });
    OnCommand(ID_VIEW_OUTPUTBAR, [this] { m_pOutputBar->setVisible(!m_pOutputBar->isVisible()); });
    OnUpdate(ID_VIEW_OUTPUTBAR, [this](CCmdUI& ui) { ui.SetCheck(m_pOutputBar->isVisible()); });
    // Only shows the bar, unlike ID_VIEW_OUTPUTBAR: asking for the hits again must not hide them.
    OnCommand(ID_VIEW_FINDHITS, [this] { m_pOutputBar->show(); });
    OnCommand(ID_VIEW_VIEWASBAR, [this] { ToggleViewAsBar(); });
    OnUpdate(ID_VIEW_VIEWASBAR, [this](CCmdUI& ui) { ui.SetCheck(m_pViewAsBar->isVisible()); });
    OnCommand(ID_VIEW_FULLSCREEN, [this] { m_bFullScreen ? FullScreenOff() : FullScreenOn(); });
    OnUpdate(ID_VIEW_FULLSCREEN, [this](CCmdUI& ui) {
        // Entering full screen needs an active frame, but leaving it must stay possible when the
        // last frame has gone.
        ui.Enable(m_bFullScreen || GetActiveFrame());
        ui.SetCheck(m_bFullScreen);
    });
    OnCommand(ID_FULLSCREEN_OFF, [this] { FullScreenOff(); });
    OnCommand(ID_FINDBOX, [this] {
        m_pFindBox->setFocus();
        m_pFindBox->lineEdit()->selectAll();
    });
    OnCommand(ID_HELP_CONTENTS, [] { ShowHelp(); });
    OnCommand(ID_HELP_INDEX, [] { ShowHelpIndex(); });
    OnCommand(ID_HELP, [] { ShowHelp(); });
    // No web address is configured: the home page is the program's own manual.
    OnCommand(ID_HELP_HOMEPAGE, [] { ShowHelp(); });
    OnCommand(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
    OnCommand(ID_VIEW_SETTINGS, [this] { CPSSettings(this).exec(); });
    RegisterMacroCommands();
}

void CMainFrame::RegisterMacroCommands() {
    CMacroRunner::Instance().m_fnStatus = [this](const QString& text) {
        ShowStatusMessage(text, false);
    };
    OnCommand(ID_TOOLS_MACRO, [this] {
        if (auto* pView = qobject_cast<CPlovView*>(GetActiveView()))
            Macros::RunMacroCommand(pView);
    });
    // Disabled during a run, when ID_TOOLS_STOPMACRO is enabled instead, so the menu does not
    // offer to start a second macro inside the first.
    OnUpdate(ID_TOOLS_MACRO, [this](CCmdUI& ui) {
        ui.Enable(qobject_cast<CPlovView*>(GetActiveView()) &&
                  !CMacroRunner::Instance().IsRunning());
    });
    OnCommand(ID_TOOLS_STOPMACRO, [] { CMacroRunner::Instance().Stop(); });
    OnUpdate(ID_TOOLS_STOPMACRO,
             [](CCmdUI& ui) { ui.Enable(CMacroRunner::Instance().IsRunning()); });
}

void CMainFrame::RegisterWindowCommands() {
    OnCommand(ID_WINDOW_CASCADE, [this] { MdiArea()->cascadeSubWindows(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { MdiArea()->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    OnCommand(ID_WINDOW_LIST, [this] { ShowWindowList(); });
    // Opens a further frame on the same document, not a copy of it. A document without a template
    // is skipped, since the template is what creates frames.
    OnCommand(ID_WINDOW_NEW, [this] {
        CDocument* pDoc = GetActiveDocument();
        if (pDoc && pDoc->GetDocTemplate())
            pDoc->GetDocTemplate()->CreateNewFrame(pDoc, this)->InitialUpdateFrame();
    });
    OnCommand(ID_FILE_CLOSE, [this] {
        if (CMdiChildFrame* pFrame = GetActiveFrame())
            pFrame->close();
    });
    OnCommand(ID_NEXT_PANE, [this] { NextPane(true); });
    OnCommand(ID_PREV_PANE, [this] { NextPane(false); });
    // All these commands share one rule: without an active frame they are disabled.
    for (int nID : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE, ID_WINDOW_LIST,
                    ID_WINDOW_NEW, ID_FILE_CLOSE, ID_NEXT_PANE, ID_PREV_PANE})
        OnUpdate(nID, [this](CCmdUI& ui) { ui.Enable(GetActiveFrame() != nullptr); });
}

void CMainFrame::ActivateFrame(CMdiChildFrame* pFrame) {
    // Activating a minimized window does not restore it, so that is done first. The focus goes to
    // the view at the end, which also brings the status bar over through OnFocusChanged.
    if (pFrame->isMinimized())
        pFrame->showNormal();
    MdiArea()->setActiveSubWindow(pFrame);
    if (CView* pView = pFrame->GetActiveView())
        pView->setFocus();
}

// Gives a window that is not shown the size and layout it would have on screen. The stored
// placement holds edges, so the width is right minus left: 100 and 900 give 800. Without a stored
// placement the current size stays.
void CMainFrame::PrepareHiddenLayout() {
    const std::optional<CWindowPlacement> wp = ParsePlacement(
        ToProfile(GetProfileString(QStringLiteral("Settings"), QStringLiteral("MainFrmShowCmd"))));
    if (wp)
        setGeometry(wp->m_nLeft, wp->m_nTop, wp->m_nRight - wp->m_nLeft,
                    wp->m_nBottom - wp->m_nTop);
    // Qt puts off styling and layout until a window is shown; these two calls force them now, so
    // that child sizes are valid.
    ensurePolished();
    layout()->activate();
}

// Minimized windows in a row along the bottom of the document area.
void CMainFrame::ArrangeIcons() {
    int x = 0;
    const int nBottom = MdiArea()->viewport()->height();
    for (QMdiSubWindow* pSub : MdiArea()->subWindowList()) {
        if (!pSub->isMinimized())
            continue;
        // The windows line up from the left, each starting where the last one ended: with widths
        // of 160 they sit at 0, 160 and 320. Aligning by height puts their lower edges on the
        // bottom.
        pSub->move(x, nBottom - pSub->height());
        x += pSub->width();
    }
}

void CMainFrame::NextPane(bool bForward) {
    CMdiChildFrame* pFrame = GetActiveFrame();
    if (!pFrame)
        return;
    const QList<CView*> views = pFrame->findChildren<CView*>();
    if (views.size() < 2)
        return;
    qsizetype i = views.indexOf(qobject_cast<CView*>(QApplication::focusWidget()));
    // Adding size - 1 steps back without a negative operand for %: with three panes, back from 0
    // gives (0 + 2) % 3 = 2. If no pane has the focus, indexOf gives -1 and a forward step lands
    // on the first pane.
    i = (i + (bForward ? 1 : views.size() - 1)) % views.size();
    views[i]->setFocus();
    pFrame->SetActiveView(views[i]);
}

void CMainFrame::ShowWindowList() {
    CWindowListDlg dlg(MdiArea(), this);
    dlg.exec();
}

// ---- status bar

void CMainFrame::ShowTextPosition(int nLine, int nColumn, int nSelLength, int nChar) {
    m_pStatusBar->ShowTextPosition(nLine, nColumn, nSelLength, nChar);
}

void CMainFrame::ShowBinaryPosition(qint64 nOffset, qint64 nSelLength) {
    m_pStatusBar->ShowBinaryPosition(nOffset, nSelLength);
    // The view-as dialog shows data from the hex view, so it is refreshed with each reported
    // position.
    m_pViewAsDlg->Refresh();
}

void CMainFrame::ShowStatusMessage(const QString& text, bool bAlert) {
    m_pStatusBar->ShowStatusMessage(text, bAlert);
}

void CMainFrame::SetPositionText(const QString& text) {
    m_pStatusBar->SetPositionText(text);
}

// Where the system does not tell (Wayland, headless) the pane stays off.
void CMainFrame::UpdateCapsLock() {
    m_pStatusBar->EnablePane(CStatusBarEx::paneCaps, CapsLockOn().value_or(false));
}

void CMainFrame::SetOverwrite(bool bOn) {
    m_bOverwrite = bOn;
    m_pStatusBar->EnablePane(CStatusBarEx::paneOvr, bOn);
}

// The status bar follows the view that has the keyboard focus.
void CMainFrame::OnFocusChanged(QWidget* pNow) {
    auto* pView = qobject_cast<CView*>(pNow);
    // Focus on a tool bar or the find box leaves the status bar with the last view. A view outside
    // this window is ignored.
    if (!pView || !isAncestorOf(pView))
        return;
    // Done even when the same text view gets the focus back, whereas AttachStatusView runs only
    // for a change of view.
    if (qobject_cast<CPlovView*>(pView))
        FillFindBox();
    if (pView != m_pStatusView)
        AttachStatusView(pView);
}

void CMainFrame::AttachStatusView(CView* pView) {
    // Drops every connection from the old view to this window first, so that one view at a time
    // feeds the status bar. With a null pView that is all that happens, and no view is attached.
    if (m_pStatusView)
        disconnect(m_pStatusView, nullptr, this, nullptr);
    m_pStatusView = pView;
    if (auto* pText = qobject_cast<CPlovView*>(pView)) {
        connect(pText, &CPlovView::textPosition, this, &CMainFrame::ShowTextPosition);
        connect(pText, &CPlovView::overwriteChanged, this, &CMainFrame::SetOverwrite);
        FillFindBox();
        // The view's signals report only later changes, so its current text is fetched here to
        // replace that of the previous view.
        if (!pText->StatusText().isEmpty())
            SetPositionText(pText->StatusText());
        // Text views share one static overwrite state, while a hex view takes it from its
        // document; the pane must be set anew on each switch.
        SetOverwrite(CPlovView::s_bOverwrite);
    } else if (auto* pHex = qobject_cast<CHexView*>(pView)) {
        m_pViewAsDlg->SetHexView(pHex);
        connect(pHex, &CHexView::binaryPosition, this,
                [this](int nOffset, int nSelLen) { ShowBinaryPosition(nOffset, nSelLen); });
        connect(pHex, &CHexView::overwriteChanged, this, &CMainFrame::SetOverwrite);
        connect(pHex, &CHexView::statusMessage, this, &CMainFrame::ShowStatusMessage);
        // The find box serves both kinds of view, so its entries are exchanged for the binary
        // search history here and for the text history by FillFindBox.
        BinaryFindHistory().FillCombo(m_pFindBox);
        if (!pHex->StatusText().isEmpty())
            SetPositionText(pHex->StatusText());
        if (CHexDoc* pDoc = pHex->GetDocument())
            SetOverwrite(pDoc->m_bOverwrite);
    }
}

// True means that the key was used up to leave full screen; on false the caller may give Escape
// another meaning.
bool CMainFrame::OnEscape() {
    if (!m_bFullScreen)
        return false;
    FullScreenOff();
    return true;
}

void CMainFrame::FillFindBox() {
    if (auto* pApp = CZandrelApp::Instance())
        pApp->m_searchHistory.FillCombo(m_pFindBox);
}

// ---- dropped files

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    // Qt delivers no drop for a drag that was not accepted on entry, so this test decides which
    // drags reach dropEvent.
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    auto* pApp = CZandrelApp::Instance();
    if (!pApp || !pEvent->mimeData()->hasUrls())
        return;
    pEvent->acceptProposedAction();
    // Several files can arrive in one drop and each is opened. URLs that do not name a local file
    // are passed over.
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (url.isLocalFile())
            pApp->OpenDocumentFile(url.toLocalFile());
}

// ---- closing

// A cancelled close keeps the documents open: their autosave copies must stay findable
// after a crash, so the entries deleted at the start of the close are written again.
void CMainFrame::RewriteAutoSaveEntries() {
    for (CMdiChildFrame* pFrame : ChildFrames())
        if (auto* pDoc = qobject_cast<CFileDocument*>(pFrame->GetDocument()))
            pDoc->RewriteAutoSaveEntry();
}

// Stops at the first template that reports false, so after one refusal the user is not asked about
// the rest. Files saved before that stay saved.
bool CMainFrame::SaveAllModified() {
    if (CApplication* pApp = CApplication::Instance())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            if (!pTemplate->SaveAllModified())
                return false;
    return true;
}

// The order matters: "AutoSave" goes first so that the closing documents write it anew.
void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    // A running tool is stopped, with the user's consent, before anything else is undone.
    if (m_pUserTools && !m_pUserTools->CanClose()) {
        // Nothing has been deleted or written yet, so this way out has nothing to restore.
        pEvent->ignore();
        return;
    }
    DeleteAutoSaveSection(AppProfile());
    // Full screen ends before placement and bar state are stored; otherwise the next start would
    // get the full-screen arrangement as its normal one.
    if (m_bFullScreen)
        FullScreenOff();
    SavePlacement(this, QStringLiteral("Settings"), QStringLiteral("MainFrmShowCmd"));
    SaveBarSizes();
    // saveState() returns binary data, and Base64 makes it fit a text profile. This and the
    // placement are stored even if the user cancels below.
    WriteProfileString(QStringLiteral("CBars"), QStringLiteral("State"),
                       QString::fromLatin1(saveState().toBase64()));
    // The last point where the user can refuse. The autosave section is already deleted here,
    // which is why the entries must be rewritten before the event is ignored.
    if (!SaveAllModified()) {
        RewriteAutoSaveEntries();
        pEvent->ignore();
        return;
    }
    // Closing the documents hides their windows and then empties them: the window entries
    // are written first, while caret and placement are still there.
    for (CMdiChildFrame* pFrame : ChildFrames())
        if (auto* pFile = qobject_cast<CFileFrame*>(pFrame))
            pFile->RememberWindow();
    // Runs only after SaveAllModified has succeeded for every template, and after the window
    // entries are written, because closing destroys the frames they are read from.
    if (CApplication* pApp = CApplication::Instance())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            pTemplate->CloseAllDocuments();
    pEvent->accept();
}
