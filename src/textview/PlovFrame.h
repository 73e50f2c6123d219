#pragma once

#include "framework/MdiFrame.h"
#include "textview/SplitBox.h"

#include <QPointer>

class CPlovView;
class QSplitter;

// The document window of a text document: a dynamic splitter of one or two rows of views
// over the same document. The split box above the first row's vertical scroll bar opens
// the second row where it is dropped; a row dragged smaller than kMinRow goes away.
class CPlovFrame : public CMdiChildFrame {
    Q_OBJECT
public:
    static constexpr int kMinRow = 10;

    explicit CPlovFrame(QWidget* pParent = nullptr);

    void SetView(CView* pView) override;
    // Opens the second row (at most two); returns it.
    CPlovView* SplitView();
    // Opens the second row so that the first is y pixels tall (splitter coordinates);
    // nullptr when either row would be smaller than kMinRow or two rows are open.
    CPlovView* SplitAt(int y);
    CPlovView* TextView(int nRow) const;
    int Rows() const;
    QSplitter* Splitter() const { return m_pSplitter; }
    CSplitBox* SplitBox() const { return m_pSplitBox; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void OnSplitterMoved();
    void CloseSmallRow();
    void OnSplitBoxDropped(int y);
    void CloseRow(int nRow);
    void AdoptView(CPlovView* pView);
    void FocusOtherRow();

    QSplitter* m_pSplitter;
    QPointer<CSplitBox> m_pSplitBox; // a child of the view that shows it
};
