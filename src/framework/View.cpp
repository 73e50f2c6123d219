/*
 * Keeps the view's tie to its document and gives the split box its place: changing documents or
 * destroying the view calls RemoveView on the old document first.
 */
#include "framework/View.h"

#include "framework/Document.h"

CView::CView(QWidget* pParent) : QWidget(pParent) {}

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::SetDocument(CDocument* pDoc) {
    if (pDoc == m_pDocument)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    if (pDoc)
        pDoc->AddView(this);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, qintptr, void*) {
    update();
}

void CView::SetSplitBox(QWidget* pBox) {
    // A box that has already moved to another view stays visible; it is hidden only while still
    // parented here.
    if (m_pSplitBox && m_pSplitBox != pBox && m_pSplitBox->parentWidget() == this)
        m_pSplitBox->hide();
    m_pSplitBox = pBox;
    if (pBox) {
        pBox->setParent(this);
        pBox->show();
    }
    LayoutScrollBars();
}

int CView::PlaceSplitBox(int nBarWidth) {
    if (!m_pSplitBox)
        return 0;
    const int nHeight = m_pSplitBox->sizeHint().height();
    m_pSplitBox->setGeometry(width() - nBarWidth, 0, nBarWidth, nHeight);
    return nHeight;
}
