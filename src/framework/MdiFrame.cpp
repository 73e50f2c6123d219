/*
 * Ties document views to MDI windows and keeps the main window's menus, title and command route in
 * step with the active one. A child frame takes its view through SetView, joins the area through
 * AddChildFrame and starts the view in InitialUpdateFrame. From then on, activation, title signals
 * and command updates all end in the main frame's UpdateFrameTitle. Closing runs the other way:
 * the frame that holds the document's last open view asks to save and then closes the document.
 */
#include "framework/MdiFrame.h"

#include "framework/App.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Ids.h"
#include "framework/View.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

CMdiChildFrame::CMdiChildFrame(QWidget* pParent) : QMdiSubWindow(pParent) {
    // An accepted close only schedules the deletion, so a closed frame lives on for a while;
    // m_bClosed marks that state.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window menu's own Close keys would make the main window's Ctrl+W ambiguous.
    if (QMenu* pMenu = systemMenu())
        for (QAction* pAction : pMenu->actions())
            if (pAction->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
                pAction->setShortcuts({});
}

// The walk starts at pWidget itself and goes up, so a view nested in a splitter still finds its
// frame. Null when no child frame is above it.
CMdiChildFrame* CMdiChildFrame::FrameOf(QWidget* pWidget) {
    for (QWidget* p = pWidget; p; p = p->parentWidget())
        if (auto* pFrame = qobject_cast<CMdiChildFrame*>(p))
            return pFrame;
    return nullptr;
}

CDocument* CMdiChildFrame::GetDocument() const {
    return m_pView ? m_pView->GetDocument() : nullptr;
}

// Null until the frame has been put into the main frame's area, so callers have to check.
CMdiMainFrame* CMdiChildFrame::GetMainFrame() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* pMain = qobject_cast<CMdiMainFrame*>(p))
            return pMain;
    return nullptr;
}

// pView must not be null. It is stored before UpdateTitle, which reaches the document through
// m_pView.
void CMdiChildFrame::SetView(CView* pView) {
    m_pView = pView;
    setWidget(pView);
    if (CDocument* pDoc = pView->GetDocument())
        connect(pDoc, &CDocument::titleChanged, this, &CMdiChildFrame::UpdateTitle);
    UpdateTitle();
}

// The view is initialized before the frame is shown, so it does not appear without its first
// update; the focus comes last, once the view is visible.
void CMdiChildFrame::InitialUpdateFrame() {
    if (m_pView)
        m_pView->OnInitialUpdate();
    show();
    if (m_pView)
        m_pView->setFocus();
}

void CMdiChildFrame::UpdateTitle() {
    if (CDocument* pDoc = GetDocument()) {
        QString title = pDoc->GetTitle();
        if (pDoc->IsReadOnly())
            title += QStringLiteral(" [read-only]");
        // This also runs with every command update, so an unchanged title is not set again.
        if (windowTitle() != title)
            setWindowTitle(title);
    }
    if (CMdiMainFrame* pMain = GetMainFrame())
        pMain->UpdateFrameTitle();
}

void CMdiChildFrame::closeEvent(QCloseEvent* pEvent) {
    CDocument* pDoc = GetDocument();
    // Decided once, before the base class closes the view, so the question and the document's
    // closing rest on the same answer. When true, pDoc is not null, as HoldsAllViews is false
    // without a document.
    const bool bClosesDocument = HoldsAllViews();
    if (bClosesDocument && !pDoc->SaveModified()) {
        pEvent->ignore();
        return;
    }
    // The base class closes the view too, which may refuse; the document must then stay open.
    QMdiSubWindow::closeEvent(pEvent);
    if (!pEvent->isAccepted())
        return;
    m_bClosed = true;
    if (bClosesDocument)
        pDoc->OnCloseDocument();
}

// A closed frame keeps its views until it is deleted; they no longer show the document, so
// the last open frame still asks when two frames close in one pass of the event loop.
bool CMdiChildFrame::HoldsAllViews() const {
    CDocument* pDoc = GetDocument();
    if (!pDoc)
        return false;
    // With frames A and B on one document, closing A finds B open and gives false, so A goes
    // without a question. Closing B then finds A marked closed, gives true and asks.
    for (CView* pView : pDoc->GetViews()) {
        const CMdiChildFrame* pFrame = FrameOf(pView);
        if (pFrame != this && !(pFrame && pFrame->IsClosed()))
            return false;
    }
    return true;
}

// Keeps the last geometry the frame had while visible and neither maximized nor minimized, as a
// dynamic property. Moves and sizes in the other states leave it alone.
void CMdiChildFrame::RememberNormalGeometry() {
    if (!isMaximized() && !isMinimized() && isVisible())
        setProperty("normalGeometry", geometry());
}

void CMdiChildFrame::moveEvent(QMoveEvent* pEvent) {
    QMdiSubWindow::moveEvent(pEvent);
    RememberNormalGeometry();
}

void CMdiChildFrame::resizeEvent(QResizeEvent* pEvent) {
    QMdiSubWindow::resizeEvent(pEvent);
    RememberNormalGeometry();
}

CMdiMainFrame::CMdiMainFrame(QWidget* pParent)
    : QMainWindow(pParent), m_pMdiArea(new QMdiArea(this)),
      m_pCmdUI(new CCmdUIUpdater([this] { return CommandRoute(); }, this)) {
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMdiMainFrame::OnActiveFrameChanged);
    // Refreshing with each command update also shows a changed read-only state for which the
    // document sent no titleChanged.
    connect(m_pCmdUI, &CCmdUIUpdater::updated, this, [this] {
        for (CMdiChildFrame* pFrame : ChildFrames())
            pFrame->UpdateTitle();
        UpdateFrameTitle();
    });
}

// The child windows die in the base destructor, after this part is gone: cut their
// signals to this frame first, also those of closed windows still waiting for deletion.
CMdiMainFrame::~CMdiMainFrame() {
    for (QMdiSubWindow* pSub : m_pMdiArea->findChildren<QMdiSubWindow*>())
        disconnect(pSub, nullptr, this, nullptr);
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    disconnect(m_pCmdUI, nullptr, this, nullptr);
}

CMdiChildFrame* CMdiMainFrame::GetActiveFrame() const {
    return qobject_cast<CMdiChildFrame*>(m_pMdiArea->activeSubWindow());
}

CView* CMdiMainFrame::GetActiveView() const {
    CMdiChildFrame* pFrame = GetActiveFrame();
    return pFrame ? pFrame->GetActiveView() : nullptr;
}

CDocument* CMdiMainFrame::GetActiveDocument() const {
    CMdiChildFrame* pFrame = GetActiveFrame();
    return pFrame ? pFrame->GetDocument() : nullptr;
}

QList<CMdiChildFrame*> CMdiMainFrame::ChildFrames() const {
    QList<CMdiChildFrame*> frames;
    for (QMdiSubWindow* pSub : m_pMdiArea->subWindowList())
        if (auto* pFrame = qobject_cast<CMdiChildFrame*>(pSub))
            frames.append(pFrame);
    return frames;
}

// When a frame is destroyed, the menus and title are worked out again, so they do not stay those
// of a document that is gone.
void CMdiMainFrame::AddChildFrame(CMdiChildFrame* pFrame) {
    m_pMdiArea->addSubWindow(pFrame);
    connect(pFrame, &QObject::destroyed, this, [this] { OnActiveFrameChanged(); });
}

CCmdRoute CMdiMainFrame::CommandRoute() const {
    CCmdRoute route;
    if (CMdiChildFrame* pFrame = GetActiveFrame()) {
        if (CView* pView = pFrame->GetActiveView()) {
            route.append(pView);
            if (CDocument* pDoc = pView->GetDocument())
                route.append(pDoc);
        }
        route.append(pFrame);
    }
    // The route holds non-const pointers, hence the cast; building it changes nothing here.
    route.append(const_cast<CMdiMainFrame*>(this));
    route.append(m_extraTargets);
    return route;
}

// Set the menus of IDR_MAINFRAME first: while nothing is shown, a call shows a bar at once, and
// without a document that is the main frame's own.
void CMdiMainFrame::SetMenus(int nMenuId, const QList<QMenu*>& menus) {
    m_menus[nMenuId] = menus;
    if (nMenuId == m_nShownMenu || m_nShownMenu < 0)
        ShowMenus(MenuIdFor(GetActiveFrame()));
}

void CMdiMainFrame::ShowMenus(int nMenuId) {
    // An id without registered menus falls back to the main menu, before the comparison, so that
    // moving between two such document types does not rebuild the bar.
    if (!m_menus.contains(nMenuId))
        nMenuId = IDR_MAINFRAME;
    if (nMenuId == m_nShownMenu)
        return;
    // The menu bar does not own menus added this way, so clearing it leaves them alive to be shown
    // again.
    menuBar()->clear();
    for (QMenu* pMenu : m_menus.value(nMenuId))
        menuBar()->addMenu(pMenu);
    m_nShownMenu = nMenuId;
}

int CMdiMainFrame::MenuIdFor(CMdiChildFrame* pFrame) const {
    CDocument* pDoc = pFrame ? pFrame->GetDocument() : nullptr;
    if (pDoc && pDoc->GetDocTemplate())
        return pDoc->GetDocTemplate()->GetMenuId();
    return IDR_MAINFRAME;
}

void CMdiMainFrame::OnActiveFrameChanged() {
    ShowMenus(MenuIdFor(GetActiveFrame()));
    UpdateFrameTitle();
}

void CMdiMainFrame::changeEvent(QEvent* pEvent) {
    QMainWindow::changeEvent(pEvent);
    // After the event: a box shown inside it would take the activation it reports.
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &CMdiMainFrame::CheckDiskChanges);
}

void CMdiMainFrame::CheckDiskChanges() {
    CApplication* pApp = CApplication::Instance();
    // The box asked gives the focus back when it closes.
    if (!pApp || m_bCheckingDisk)
        return;
    // Each document list is copied for its loop, so a list that changes during a check does not
    // upset the iteration.
    m_bCheckingDisk = true;
    for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
        for (CDocument* pDoc : QList<CDocument*>(pTemplate->GetDocuments()))
            pDoc->CheckDiskChange(false);
    m_bCheckingDisk = false;
}

void CMdiMainFrame::SetBaseTitle(const QString& title) {
    m_strBaseTitle = title;
    UpdateFrameTitle();
}

// "base - [window title] - folder". A maximized document window adds " - [its title]" to the
// main title unless the title holds it already: in this form the name stands once.
void CMdiMainFrame::UpdateFrameTitle() {
    // With the base "Zandrel", a window titled "a.txt" and the path /src/a.txt this gives "Zandrel
    // - [a.txt] - /src". A document without a path gets no folder part.
    QString title = m_strBaseTitle;
    CMdiChildFrame* pFrame = GetActiveFrame();
    CDocument* pDoc = GetActiveDocument();
    if (pFrame && pDoc) {
        title += QStringLiteral(" - [%1]").arg(pFrame->windowTitle());
        if (!pDoc->GetPathName().isEmpty())
            title += QStringLiteral(" - ") + QFileInfo(pDoc->GetPathName()).absolutePath();
    }
    if (windowTitle() != title)
        setWindowTitle(title);
}
