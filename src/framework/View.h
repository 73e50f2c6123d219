// The view base: a widget that shows one document.
#pragma once

#include "framework/CmdUI.h"

#include <QPointer>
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
    // The caret and the top line (or row) that the window memory keeps; false without them.
    virtual bool GetPosition(int& /*nCaret*/, int& /*nTop*/) const { return false; }
    // As the new second row of a split window, take over the first row's place.
    virtual void ContinueFrom(const CView& /*first*/) {}

    // The frame's split box, shown above the vertical scroll bar while set (nullptr: none).
    void SetSplitBox(QWidget* pBox);
    QWidget* SplitBox() const { return m_pSplitBox; }

protected:
    // Puts the split box at the top right, nBarWidth wide; returns its height (0: none).
    int PlaceSplitBox(int nBarWidth);
    // Places the scroll bars below the split box; called when the box comes or goes.
    virtual void LayoutScrollBars() {}

private:
    CDocument* m_pDocument = nullptr;
    QPointer<QWidget> m_pSplitBox;
    friend class CDocument;
};
