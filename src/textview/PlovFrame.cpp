#include "textview/PlovFrame.h"

#include "text/PlovDoc.h"
#include "textview/PlovView.h"

CPlovFrame::CPlovFrame(QWidget* pParent) : CSplitFrame(pParent) {}

CPlovView* CPlovFrame::SplitView() {
    return qobject_cast<CPlovView*>(CSplitFrame::SplitView());
}

CPlovView* CPlovFrame::SplitAt(int y) {
    return qobject_cast<CPlovView*>(CSplitFrame::SplitAt(y));
}

CPlovView* CPlovFrame::TextView(int nRow) const {
    return qobject_cast<CPlovView*>(RowView(nRow));
}

CView* CPlovFrame::CreateRow(CView* pFirst) {
    if (!qobject_cast<CPlovView*>(pFirst))
        return nullptr;
    auto* pView = new CPlovView;
    pView->SetDocument(pFirst->GetDocument());
    return pView;
}

// The new row continues the first one, not the position remembered for the file.
void CPlovFrame::ContinueRow(CView* pFirst, CView* pRow) {
    auto* pFrom = qobject_cast<CPlovView*>(pFirst);
    auto* pView = qobject_cast<CPlovView*>(pRow);
    if (!pFrom || !pView)
        return;
    pView->m_nAnchor = pFrom->m_nAnchor;
    pView->m_nCaret = pFrom->m_nCaret;
    pView->m_nCaretX = pFrom->m_nCaretX;
    pView->SetTopLine(pFrom->m_nTopLine);
    pView->UpdateCaret(false);
}

QString CPlovFrame::AutoSaveKeyOf(CDocument* pDoc) const {
    auto* pPlov = qobject_cast<CPlovDoc*>(pDoc);
    return pPlov ? pPlov->AutoSaveKeyName() : QString();
}
