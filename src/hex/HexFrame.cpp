#include "hex/HexFrame.h"

#include "framework/AppSettings.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QTimerEvent>

CHexFrame::CHexFrame(QWidget* pParent) : CSplitFrame(pParent), m_bMaximize(FrameShowCmd() == 1) {
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CHexFrame::StartAutoSaveTimer);
    connect(&AppSettings(), &CAppSettings::changed, this, [this](ESetting id) {
        if (id == ESetting::AutoSaveMins)
            StartAutoSaveTimer();
    });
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
    // The view takes its remembered caret and top row once the window is laid out.
    InitialUpdateViewWhenShown();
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
        SetFrameShowCmd(m_bMaximize ? 1 : 0);
    } else {
        m_bMaximize = isMaximized();
        SetFrameShowCmd(m_bMaximize ? 1 : 0);
    }
}

void CHexFrame::RememberWindow() {
    auto* pDoc = qobject_cast<CHexDoc*>(GetDocument());
    if (IsViewReady() && pDoc && CHexDoc::RestoreLastWnds())
        pDoc->RememberWindow(this);
}

QString CHexFrame::AutoSaveKeyOf(CDocument* pDoc) const {
    auto* pHex = qobject_cast<CHexDoc*>(pDoc);
    return pHex ? pHex->AutoSaveKeyName() : QString();
}
