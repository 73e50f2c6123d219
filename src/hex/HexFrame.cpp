/*
 * Runs the document window of hex views and keeps its maximize flag in step with the application's
 * frame setting. The flag is read from the setting at construction, used at first show, and
 * written back on later state changes. The pane functions narrow the base frame's views to hex
 * views, giving null for any other kind.
 */
#include "hex/HexFrame.h"

#include "framework/AppSettings.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QEvent>

CHexFrame::CHexFrame(QWidget* pParent) : CFileFrame(pParent), m_bMaximize(FrameShowCmd() == 1) {}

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

void CHexFrame::InitialUpdateFrame() {
    const bool bRestored = RestoreWindowPlacement();
    if (bRestored || !m_bMaximize)
        show();
    else
        showMaximized();
    StartAutoSaveTimer();
    // The view takes its remembered caret and top row once the window is laid out.
    InitialUpdateViewWhenShown();
}

void CHexFrame::changeEvent(QEvent* pEvent) {
    CFileFrame::changeEvent(pEvent);
    // State changes made while the window is hidden, as during setup, do not touch the flag.
    if (pEvent->type() != QEvent::WindowStateChange || !isVisible())
        return;
    // Minimizing keeps m_bMaximize, so the setting still records the state from before.
    if (isMinimized()) {
        SetFrameShowCmd(m_bMaximize ? 1 : 0);
    } else {
        m_bMaximize = isMaximized();
        SetFrameShowCmd(m_bMaximize ? 1 : 0);
    }
}
