#include "textview/PlovFrame.h"

#include "framework/Document.h"
#include "framework/Ids.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "textview/TextViewOptions.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QTimer>

CPlovFrame::CPlovFrame(QWidget* pParent)
    : CMdiChildFrame(pParent), m_pSplitter(new QSplitter(Qt::Vertical)),
      m_pSplitBox(new CSplitBox(this)) {
    m_pSplitBox->hide();
    m_pSplitter->setChildrenCollapsible(true);
    // The rows change size when the bar is released, as a tracked bar shows where.
    m_pSplitter->setOpaqueResize(false);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CPlovFrame::OnSplitterMoved);
    connect(m_pSplitBox.data(), &CSplitBox::dropped, this, &CPlovFrame::OnSplitBoxDropped);
    connect(m_pSplitBox.data(), &CSplitBox::doubleClicked, this, &CPlovFrame::SplitView);
    OnCommand(ID_NEXT_PANE, [this] { FocusOtherRow(); });
    OnCommand(ID_PREV_PANE, [this] { FocusOtherRow(); });
    CCmdTarget::OnUpdate(ID_NEXT_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
    CCmdTarget::OnUpdate(ID_PREV_PANE, [this](CCmdUI& ui) { ui.Enable(Rows() > 1); });
}

void CPlovFrame::SetView(CView* pView) {
    CMdiChildFrame::SetView(pView);
    m_pSplitter->insertWidget(0, pView);
    setWidget(m_pSplitter);
    if (auto* p = qobject_cast<CPlovView*>(pView)) {
        AdoptView(p);
        if (Rows() == 1)
            p->SetSplitBox(m_pSplitBox);
    }
}

void CPlovFrame::AdoptView(CPlovView* pView) {
    connect(pView, &CPlovView::focusGained, this, [this, pView] { SetActiveView(pView); });
}

int CPlovFrame::Rows() const {
    return m_pSplitter->count();
}

CPlovView* CPlovFrame::TextView(int nRow) const {
    return nRow < m_pSplitter->count() ? qobject_cast<CPlovView*>(m_pSplitter->widget(nRow))
                                       : nullptr;
}

CPlovView* CPlovFrame::SplitView() {
    if (Rows() >= 2)
        return TextView(1);
    return SplitAt((m_pSplitter->height() - m_pSplitter->handleWidth()) / 2);
}

CPlovView* CPlovFrame::SplitAt(int y) {
    CPlovView* pFirst = TextView(0);
    const int room = m_pSplitter->height() - m_pSplitter->handleWidth();
    if (!pFirst || Rows() >= 2 || y < kMinRow || room - y < kMinRow)
        return nullptr;
    auto* pView = new CPlovView;
    pView->SetDocument(pFirst->GetDocument());
    pFirst->SetSplitBox(nullptr);
    AdoptView(pView);
    m_pSplitter->addWidget(pView);
    m_pSplitter->setSizes({y, room - y});
    pView->OnInitialUpdate();
    // The new row continues the first one, not the position remembered for the file.
    pView->m_nAnchor = pFirst->m_nAnchor;
    pView->m_nCaret = pFirst->m_nCaret;
    pView->m_nCaretX = pFirst->m_nCaretX;
    pView->SetTopLine(pFirst->m_nTopLine);
    pView->UpdateCaret(false);
    return pView;
}

void CPlovFrame::OnSplitBoxDropped(int y) {
    if (CPlovView* pFirst = TextView(0))
        SplitAt(pFirst->mapTo(m_pSplitter, QPoint(0, y)).y());
}

void CPlovFrame::OnSplitterMoved() {
    // Later: closing a row deletes the bar whose release event is still being handled.
    QTimer::singleShot(0, this, &CPlovFrame::CloseSmallRow);
}

void CPlovFrame::CloseSmallRow() {
    if (Rows() < 2)
        return;
    const QList<int> sizes = m_pSplitter->sizes();
    for (int i = 0; i < 2; ++i)
        if (sizes.value(i) < kMinRow) {
            CloseRow(i);
            return;
        }
}

void CPlovFrame::CloseRow(int nRow) {
    CPlovView* pGone = TextView(nRow);
    CPlovView* pKept = TextView(1 - nRow);
    const bool bHadFocus = pGone->hasFocus();
    if (GetActiveView() == pGone)
        SetActiveView(pKept);
    // The box moves before the row goes: it is a child of the view that shows it.
    pKept->SetSplitBox(m_pSplitBox);
    pGone->SetDocument(nullptr);
    pGone->hide();
    pGone->setParent(nullptr);
    pGone->deleteLater();
    if (bHadFocus)
        pKept->setFocus();
}

void CPlovFrame::FocusOtherRow() {
    if (Rows() < 2)
        return;
    CPlovView* pOther = TextView(TextView(0)->hasFocus() ? 1 : 0);
    pOther->setFocus();
    SetActiveView(pOther);
}

void CPlovFrame::closeEvent(QCloseEvent* pEvent) {
    auto* pDoc = qobject_cast<CPlovDoc*>(GetDocument());
    CPlovView* pView = TextView(0);
    if (pDoc && pView && CTextViewOptions::Shared().m_bRestoreLastWnds)
        pDoc->RememberWindow(this, pView->m_nCaret, pView->m_nTopLine);
    // The base closes without asking to save while the document has other views; the
    // second row is one of them, yet closing this frame closes the document.
    bool bLastFrame = pDoc && pDoc->GetViews().size() > 1;
    if (pDoc)
        for (CView* p : pDoc->GetViews())
            bLastFrame = bLastFrame && FrameOf(p) == this;
    if (!bLastFrame) {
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
