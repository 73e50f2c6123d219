// A child frame whose views sit in a dynamic splitter of one or two rows over its document.
#pragma once

#include "framework/MdiFrame.h"
#include "framework/SplitBox.h"
#include "framework/View.h"

#include <QPointer>

class QSplitter;

// The split box above the first row's vertical scroll bar opens the second row where it is
// dropped (a double-click: in the middle); a row dragged smaller than kMinRow closes once
// the bar is released. Derived frames say how a new row is made and where it starts.
class CSplitFrame : public CMdiChildFrame {
    Q_OBJECT
public:
    static constexpr int kMinRow = 10;

    explicit CSplitFrame(QWidget* pParent = nullptr);

    void SetView(CView* pView) override;
    // Opens the second row in the middle (at most two); returns it.
    CView* SplitView();
    // Opens the second row so that the first is y pixels tall (splitter coordinates);
    // nullptr when either row would be smaller than kMinRow or two rows are open.
    CView* SplitAt(int y);
    CView* RowView(int nRow) const;
    int Rows() const;
    QSplitter* Splitter() const { return m_pSplitter; }
    CSplitBox* SplitBox() const { return m_pSplitBox; }

protected:
    // A new view for the second row, attached to the first row's document (nullptr: none).
    virtual CView* CreateRow(CView* pFirst) = 0;
    // The new row, sized and updated, takes over the first row's position (the default: as
    // the view says).
    virtual void ContinueRow(CView* pFirst, CView* pRow) { pRow->ContinueFrom(*pFirst); }
    // The name of pDoc's key under "AutoSave" (empty: the frame keeps no entry).
    virtual QString AutoSaveKeyOf(CDocument* pDoc) const;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // A frame that closes its document on its own deletes the document's "AutoSave" key, so
    // that the next start does not reopen it, even after a crash.
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    // Sends the active view its first update at its final size, so that keeping the caret
    // in sight does not scroll it; a frame still hidden (opened while the main window is)
    // waits until it is shown and laid out.
    void InitialUpdateViewWhenShown();
    // The view has had its first update.
    bool IsViewReady() const { return m_bViewReady; }

private:
    void InitialUpdateView();
    void AdoptRow(CView* pView);
    void OnSplitBoxDropped(int y);
    void CloseSmallRow();
    void CloseRow(int nRow);
    void FocusOtherRow();
    int Room() const;

    QSplitter* m_pSplitter;
    QPointer<CSplitBox> m_pSplitBox; // a child of the view that shows it
    bool m_bViewPending = false;
    bool m_bViewReady = false;
};
