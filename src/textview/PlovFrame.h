#pragma once

#include "framework/MdiFrame.h"

class CPlovView;
class QSplitter;

// The document window of a text document: a splitter of one or two rows of views over the
// same document. A row dragged shut goes away.
class CPlovFrame : public CMdiChildFrame {
    Q_OBJECT
public:
    explicit CPlovFrame(QWidget* pParent = nullptr);

    void SetView(CView* pView) override;
    // Opens the second row (at most two); returns it.
    CPlovView* SplitView();
    CPlovView* TextView(int nRow) const;
    int Rows() const;
    QSplitter* Splitter() const { return m_pSplitter; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void OnSplitterMoved();

    QSplitter* m_pSplitter;
};
