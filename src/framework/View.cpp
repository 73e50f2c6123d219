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
