#include "hex/HexFrame.h"

#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QTimerEvent>

std::function<int()> CHexFrame::s_fnGetFrameShowCmd = [] {
    return GetProfileInt("Settings", "FrameShowCmd", 1);
};
std::function<void(int)> CHexFrame::s_fnSetFrameShowCmd = [](int n) {
    WriteProfileInt("Settings", "FrameShowCmd", n);
};

CHexFrame::CHexFrame(QWidget* pParent)
    : CMdiChildFrame(pParent), m_pSplitter(new QSplitter(Qt::Vertical)),
      m_bMaximize(s_fnGetFrameShowCmd() == 1) {
    m_pSplitter->setChildrenCollapsible(false);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CHexFrame::StartAutoSaveTimer);
}

CHexFrame::~CHexFrame() = default;

void CHexFrame::SetView(CView* pView) {
    CMdiChildFrame::SetView(pView);
    // The base made the view the frame's widget; the splitter takes its place.
    m_pSplitter->insertWidget(0, pView);
    setWidget(m_pSplitter);
}

CHexView* CHexFrame::HexView(int nPane) const {
    return nPane < m_pSplitter->count() ? qobject_cast<CHexView*>(m_pSplitter->widget(nPane))
                                        : nullptr;
}

CHexView* CHexFrame::SplitView() {
    CHexView* pFirst = HexView(0);
    if (!pFirst || m_pSplitter->count() >= 2)
        return HexView(1);
    auto* pView = new CHexView;
    pView->SetOptions(pFirst->Options());
    pView->SetDocument(pFirst->GetDocument());
    m_pSplitter->addWidget(pView);
    pView->OnInitialUpdate();
    return pView;
}

void CHexFrame::InitialUpdateFrame() {
    bool bRestored = false;
    CHexDoc* pDoc = qobject_cast<CHexDoc*>(GetDocument());
    if (pDoc && CHexDoc::RestoreLastWnds())
        bRestored = RestorePlacement(this, "AutoSave\\" + pDoc->AutoSaveKeyName(), "WndPos");
    if (CView* pView = GetActiveView())
        pView->OnInitialUpdate();
    if (bRestored || !m_bMaximize)
        show();
    else
        showMaximized();
    StartAutoSaveTimer();
    if (CView* pView = GetActiveView())
        pView->setFocus();
}

void CHexFrame::StartAutoSaveTimer() {
    int nMins = CHexDoc::AutoSaveMins();
    if (nMins > 0)
        m_timer.start(nMins * 60000, this);
    else
        m_timer.stop();
}

void CHexFrame::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_timer.timerId()) {
        CMdiChildFrame::timerEvent(pEvent);
        return;
    }
    if (auto* pDoc = qobject_cast<CHexDoc*>(GetDocument()))
        pDoc->WriteAutoSave();
}

void CHexFrame::changeEvent(QEvent* pEvent) {
    CMdiChildFrame::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange || !isVisible())
        return;
    if (isMinimized()) {
        s_fnSetFrameShowCmd(m_bMaximize ? 1 : 0);
    } else {
        m_bMaximize = isMaximized();
        s_fnSetFrameShowCmd(m_bMaximize ? 1 : 0);
    }
}

void CHexFrame::RememberWindow() {
    auto* pDoc = qobject_cast<CHexDoc*>(GetDocument());
    if (pDoc && CHexDoc::RestoreLastWnds())
        pDoc->RememberWindow(this);
}

// Written while the frame still has its geometry and the view its caret:
// closing the document empties it before the frame is destroyed.
void CHexFrame::closeEvent(QCloseEvent* pEvent) {
    RememberWindow();
    CMdiChildFrame::closeEvent(pEvent);
}

void CHexFrame::hideEvent(QHideEvent* pEvent) {
    RememberWindow();
    CMdiChildFrame::hideEvent(pEvent);
}
