#include "hex/HexFrame.h"

#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QCloseEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

std::function<int()> CHexFrame::s_fnGetFrameShowCmd = [] {
    return GetProfileInt("Settings", "FrameShowCmd", 1);
};
std::function<void(int)> CHexFrame::s_fnSetFrameShowCmd = [](int n) {
    WriteProfileInt("Settings", "FrameShowCmd", n);
};

CHexFrame::CHexFrame(QWidget* pParent)
    : CSplitFrame(pParent), m_bMaximize(s_fnGetFrameShowCmd() == 1) {
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CHexFrame::StartAutoSaveTimer);
}

CHexFrame::~CHexFrame() = default;

CHexView* CHexFrame::HexView(int nPane) const {
    return qobject_cast<CHexView*>(RowView(nPane));
}

CHexView* CHexFrame::SplitView() {
    return qobject_cast<CHexView*>(CSplitFrame::SplitView());
}

CHexView* CHexFrame::SplitAt(int y) {
    return qobject_cast<CHexView*>(CSplitFrame::SplitAt(y));
}

CView* CHexFrame::CreateRow(CView* pFirst) {
    auto* pFrom = qobject_cast<CHexView*>(pFirst);
    if (!pFrom)
        return nullptr;
    auto* pView = new CHexView;
    pView->SetOptions(pFrom->Options());
    pView->m_fnEscape = pFrom->m_fnEscape;
    pView->SetDocument(pFrom->GetDocument());
    return pView;
}

// The second row continues the first: top row, caret and selection.
void CHexFrame::ContinueRow(CView* pFirst, CView* pRow) {
    auto* pFrom = qobject_cast<CHexView*>(pFirst);
    auto* pView = qobject_cast<CHexView*>(pRow);
    if (!pFrom || !pView)
        return;
    pView->SetTopRow(pFrom->m_nTopRow);
    pView->m_nAnchor = pFrom->m_nAnchor;
    pView->m_nCaret = pFrom->m_nCaret;
    pView->m_nPane = pFrom->m_nPane;
    pView->m_nLastPos = pView->m_nAnchor;
    pView->UpdateCaret(false);
}

void CHexFrame::InitialUpdateFrame() {
    bool bRestored = false;
    CHexDoc* pDoc = qobject_cast<CHexDoc*>(GetDocument());
    if (pDoc && CHexDoc::RestoreLastWnds())
        bRestored = RestorePlacement(this, "AutoSave\\" + pDoc->AutoSaveKeyName(), "WndPos");
    if (bRestored || !m_bMaximize)
        show();
    else
        showMaximized();
    StartAutoSaveTimer();
    // The view takes its remembered caret and top row at its final size, so that keeping
    // the caret in sight does not scroll it: a window opened while the main window is
    // still hidden (the documents of the last run) waits until it is shown and laid out.
    if (isVisible()) {
        if (layout())
            layout()->activate();
        InitialUpdateView();
    } else
        m_bViewPending = true;
}

void CHexFrame::InitialUpdateView() {
    m_bViewReady = true;
    if (CView* pView = GetActiveView()) {
        pView->OnInitialUpdate();
        pView->setFocus();
    }
}

void CHexFrame::showEvent(QShowEvent* pEvent) {
    CSplitFrame::showEvent(pEvent);
    if (!m_bViewPending)
        return;
    m_bViewPending = false;
    QTimer::singleShot(0, this, &CHexFrame::InitialUpdateView);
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
        CSplitFrame::timerEvent(pEvent);
        return;
    }
    if (auto* pDoc = qobject_cast<CHexDoc*>(GetDocument()))
        pDoc->WriteAutoSave();
}

void CHexFrame::changeEvent(QEvent* pEvent) {
    CSplitFrame::changeEvent(pEvent);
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
    if (m_bViewReady && pDoc && CHexDoc::RestoreLastWnds())
        pDoc->RememberWindow(this);
}

// A window closed on its own is not reopened at the next start, even after a crash: when
// it closes its document, the document's "AutoSave" key goes with it. The main window's
// close writes the entries itself and closes the documents without this event.
void CHexFrame::closeEvent(QCloseEvent* pEvent) {
    const bool bClosesDocument = HoldsAllViews();
    QPointer<CHexDoc> pDoc = qobject_cast<CHexDoc*>(GetDocument());
    const QString strKey = pDoc ? pDoc->AutoSaveKeyName() : QString();
    CSplitFrame::closeEvent(pEvent);
    if (!bClosesDocument || !pDoc || !pEvent->isAccepted())
        return;
    // A Save As while closing names the document anew.
    for (const QString& key : {strKey, pDoc->AutoSaveKeyName()})
        if (!key.isEmpty())
            DeleteProfileTree(QStringLiteral("AutoSave\\") + key);
}
