#include "textview/PlovFrame.h"

#include "framework/Profile.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QCloseEvent>
#include <QPointer>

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

// A window closed on its own is not reopened at the next start, even after a crash: when
// it closes its document, the document's "AutoSave" key goes with it. The main window's
// close writes the entries itself and closes the documents without this event.
void CPlovFrame::closeEvent(QCloseEvent* pEvent) {
    const bool bClosesDocument = HoldsAllViews();
    QPointer<CPlovDoc> pDoc = qobject_cast<CPlovDoc*>(GetDocument());
    const QString strKey = pDoc ? pDoc->AutoSaveKeyName() : QString();
    CSplitFrame::closeEvent(pEvent);
    if (!bClosesDocument || !pDoc || !pEvent->isAccepted())
        return;
    // A Save As while closing names the document anew.
    for (const QString& key : {strKey, pDoc->AutoSaveKeyName()})
        if (!key.isEmpty())
            DeleteProfileTree(QStringLiteral("AutoSave\\") + key);
}
