// The view base: a widget that shows one document.
#pragma once

#include "framework/CmdUI.h"

#include <QWidget>

class CDocument;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget* pParent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // Attaches the view to pDoc (and detaches it from its former document).
    void SetDocument(CDocument* pDoc);

    // Called once when the frame is first shown; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, qintptr lHint, void* pHint);
    virtual void OnActivateView(bool /*bActivate*/) {}

private:
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};
