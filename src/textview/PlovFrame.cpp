#include "textview/PlovFrame.h"

#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "textview/TextViewOptions.h"

#include <QCloseEvent>
#include <QSplitter>

CPlovFrame::CPlovFrame(QWidget* pParent)
    : CMdiChildFrame(pParent), m_pSplitter(new QSplitter(Qt::Vertical)) {
    m_pSplitter->setChildrenCollapsible(true);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CPlovFrame::OnSplitterMoved);
}

void CPlovFrame::SetView(CView* pView) {
    CMdiChildFrame::SetView(pView);
    m_pSplitter->insertWidget(0, pView);
    setWidget(m_pSplitter);
}

int CPlovFrame::Rows() const {
    return m_pSplitter->count();
}

CPlovView* CPlovFrame::TextView(int nRow) const {
    return nRow < m_pSplitter->count() ? qobject_cast<CPlovView*>(m_pSplitter->widget(nRow))
                                       : nullptr;
}

CPlovView* CPlovFrame::SplitView() {
    CPlovView* pFirst = TextView(0);
    if (!pFirst || Rows() >= 2)
        return TextView(1);
    auto* pView = new CPlovView;
    pView->SetDocument(pFirst->GetDocument());
    pView->m_nTopLine = pFirst->m_nTopLine;
    pView->m_nAnchor = pFirst->m_nAnchor;
    pView->m_nCaret = pFirst->m_nCaret;
    m_pSplitter->addWidget(pView);
    const int h = m_pSplitter->height();
    m_pSplitter->setSizes({h / 2, h - h / 2});
    pView->OnInitialUpdate();
    return pView;
}

void CPlovFrame::OnSplitterMoved() {
    if (Rows() < 2)
        return;
    const QList<int> sizes = m_pSplitter->sizes();
    for (int i = 0; i < 2; ++i) {
        if (sizes.value(i) != 0)
            continue;
        CPlovView* pGone = TextView(i);
        CPlovView* pKept = TextView(1 - i);
        if (GetActiveView() == pGone)
            SetActiveView(pKept);
        pGone->SetDocument(nullptr);
        pGone->deleteLater();
        pGone->hide();
        pGone->setParent(nullptr);
        return;
    }
}

void CPlovFrame::closeEvent(QCloseEvent* pEvent) {
    auto* pDoc = qobject_cast<CPlovDoc*>(GetDocument());
    CPlovView* pView = TextView(0);
    if (pDoc && pView && CTextViewOptions::Shared().m_bRestoreLastWnds)
        pDoc->RememberWindow(this, pView->m_nCaret, pView->m_nTopLine);
    CMdiChildFrame::closeEvent(pEvent);
}
