/*
 * Narrows the split frame's general views to text views, and makes a new row as another text view
 * over the first one's document.
 */
#include "textview/PlovFrame.h"

#include "text/PlovDoc.h"
#include "textview/PlovView.h"

CPlovFrame::CPlovFrame(QWidget* pParent) : CFileFrame(pParent) {}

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
    // Only a text view can be continued by a second text row.
    if (!qobject_cast<CPlovView*>(pFirst))
        return nullptr;
    auto* pView = new CPlovView;
    pView->SetDocument(pFirst->GetDocument());
    return pView;
}
