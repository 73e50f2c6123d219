#include "hex/HexFrame.h"

#include "framework/Ids.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QTimer>
#include <QTimerEvent>

std::function<int()> CHexFrame::s_fnGetFrameShowCmd = [] {
    return GetProfileInt("Settings", "FrameShowCmd", 1);
};
std::function<void(int)> CHexFrame::s_fnSetFrameShowCmd = [](int n) {
    WriteProfileInt("Settings", "FrameShowCmd", n);
};

CHexFrame::CHexFrame(QWidget* pParent)
    : CMdiChildFrame(pParent), m_pSplitter(new QSplitter(Qt::Vertical)),
      m_pSplitBox(new CSplitBox(this)), m_bMaximize(s_fnGetFrameShowCmd() == 1) {
    m_pSplitBox->hide();
    m_pSplitter->setChildrenCollapsible(true);
    // Rows change size when the bar is released; until then a tracked bar shows where.
    m_pSplitter->setOpaqueResize(false);
    // Later: closing a row deletes the bar whose release is still being handled.
    connect(m_pSplitter, &QSplitter::splitterMoved, this,
            [this] { QTimer::singleShot(0, this, &CHexFrame::CloseSmallRow); });
    connect(m_pSplitBox.data(), &CSplitBox::dropped, this, &CHexFrame::OnSplitBoxDropped);
    connect(m_pSplitBox.data(), &CSplitBox::doubleClicked, this, &CHexFrame::SplitView);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CHexFrame::StartAutoSaveTimer);
    OnCommand(ID_NEXT_PANE, [this] { FocusOtherRow(); });
    OnCommand(ID_PREV_PANE, [this] { FocusOtherRow(); });
    CCmdTarget::OnUpdate(ID_NEXT_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
    CCmdTarget::OnUpdate(ID_PREV_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
}

CHexFrame::~CHexFrame() = default;

void CHexFrame::SetView(CView* pView) {
    CMdiChildFrame::SetView(pView);
    // The base made the view the frame's widget; the splitter takes its place.
    m_pSplitter->insertWidget(0, pView);
    setWidget(m_pSplitter);
    if (auto* pHex = qobject_cast<CHexView*>(pView)) {
        AdoptView(pHex);
        if (Rows() == 1)
            pHex->SetSplitBox(m_pSplitBox);
    }
}

void CHexFrame::AdoptView(CHexView* pView) {
    connect(pView, &CHexView::focusGained, this, [this, pView] { SetActiveView(pView); });
}

int CHexFrame::Rows() const {
    return m_pSplitter->count();
}

CHexView* CHexFrame::HexView(int nPane) const {
    return nPane < m_pSplitter->count() ? qobject_cast<CHexView*>(m_pSplitter->widget(nPane))
                                        : nullptr;
}

CHexView* CHexFrame::SplitView() {
    if (!HexView(0) || Rows() >= 2)
        return HexView(1);
    return AddRow((m_pSplitter->height() - m_pSplitter->handleWidth()) / 2);
}

CHexView* CHexFrame::SplitAt(int y) {
    int nRoom = m_pSplitter->height() - m_pSplitter->handleWidth();
    if (!HexView(0) || Rows() >= 2 || y < kMinRow || nRoom - y < kMinRow)
        return nullptr;
    return AddRow(y);
}

// The second row continues the first: same options, top row, caret and selection.
CHexView* CHexFrame::AddRow(int nFirstHeight) {
    CHexView* pFirst = HexView(0);
    auto* pView = new CHexView;
    pView->SetOptions(pFirst->Options());
    pView->m_fnEscape = pFirst->m_fnEscape;
    pView->SetDocument(pFirst->GetDocument());
    pFirst->SetSplitBox(nullptr);
    AdoptView(pView);
    m_pSplitter->addWidget(pView);
    int nRoom = m_pSplitter->height() - m_pSplitter->handleWidth();
    m_pSplitter->setSizes({nFirstHeight, nRoom - nFirstHeight});
    pView->OnInitialUpdate();
    pView->SetTopRow(pFirst->m_nTopRow);
    pView->m_nAnchor = pFirst->m_nAnchor;
    pView->m_nCaret = pFirst->m_nCaret;
    pView->m_nPane = pFirst->m_nPane;
    pView->m_nLastPos = pView->m_nAnchor;
    pView->UpdateCaret(false);
    return pView;
}

void CHexFrame::OnSplitBoxDropped(int y) {
    if (CHexView* pFirst = HexView(0))
        SplitAt(pFirst->mapTo(m_pSplitter, QPoint(0, y)).y());
}

void CHexFrame::CloseSmallRow() {
    if (Rows() < 2)
        return;
    QList<int> sizes = m_pSplitter->sizes();
    for (int i = 0; i < 2; ++i)
        if (sizes.value(i) < kMinRow) {
            CloseRow(i);
            return;
        }
}

void CHexFrame::CloseRow(int nRow) {
    CHexView* pGone = HexView(nRow);
    CHexView* pKept = HexView(1 - nRow);
    bool bHadFocus = pGone->hasFocus();
    if (GetActiveView() == pGone)
        SetActiveView(pKept);
    // The box moves first: it is a child of the view that shows it.
    pKept->SetSplitBox(m_pSplitBox);
    pGone->SetDocument(nullptr);
    pGone->hide();
    pGone->setParent(nullptr);
    pGone->deleteLater();
    if (bHadFocus)
        pKept->setFocus();
}

void CHexFrame::FocusOtherRow() {
    if (Rows() < 2)
        return;
    CHexView* pOther = HexView(HexView(0)->hasFocus() ? 1 : 0);
    pOther->setFocus();
    SetActiveView(pOther);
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
    CDocument* pDoc = GetDocument();
    // The base closes without the save question while the document has other
    // views; when they are all rows of this frame, the document closes with it.
    if (!pDoc || pDoc->GetViews().size() < 2 || !HoldsAllViews()) {
        CMdiChildFrame::closeEvent(pEvent);
        return;
    }
    if (!pDoc->SaveModified()) {
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
    pDoc->OnCloseDocument();
}

bool CHexFrame::HoldsAllViews() const {
    CDocument* pDoc = GetDocument();
    if (!pDoc)
        return false;
    for (CView* pView : pDoc->GetViews())
        if (FrameOf(pView) != this)
            return false;
    return true;
}

void CHexFrame::hideEvent(QHideEvent* pEvent) {
    RememberWindow();
    CMdiChildFrame::hideEvent(pEvent);
}
