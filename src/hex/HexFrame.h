#pragma once

#include "framework/MdiFrame.h"
#include "textview/SplitBox.h"

#include <QBasicTimer>
#include <QPointer>

#include <functional>

class CHexView;
class QSplitter;

// The document window of a binary document: a dynamic splitter of one or two
// rows of hex views over the same document, its own maximize flag, the
// autosave timer and the window memory. The split box above the first row's
// vertical scroll bar opens the second row where it is dropped; a row dragged
// smaller than kMinRow goes away.
class CHexFrame : public CMdiChildFrame {
    Q_OBJECT
public:
    static constexpr int kMinRow = 10;

    explicit CHexFrame(QWidget* pParent = nullptr);
    ~CHexFrame() override;

    void SetView(CView* pView) override;
    void InitialUpdateFrame() override;
    // Opens the second pane on the same document (at most two), in the middle.
    CHexView* SplitView();
    // Opens the second row so that the first is y pixels tall (splitter
    // coordinates); nullptr when a row would be smaller than kMinRow or two
    // rows are open.
    CHexView* SplitAt(int y);
    CHexView* HexView(int nPane) const;
    int Rows() const;
    QSplitter* Splitter() const { return m_pSplitter; }
    CSplitBox* SplitBox() const { return m_pSplitBox; }

    bool IsMaximizeFlagSet() const { return m_bMaximize; }
    bool AutoSaveTimerActive() const { return m_timer.isActive(); }

    // The shared "FrameShowCmd" setting; the shell may keep it elsewhere.
    static std::function<int()> s_fnGetFrameShowCmd;
    static std::function<void(int)> s_fnSetFrameShowCmd;

protected:
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void StartAutoSaveTimer();
    void RememberWindow();
    CHexView* AddRow(int nFirstHeight);
    void AdoptView(CHexView* pView);
    void OnSplitBoxDropped(int y);
    void CloseSmallRow();
    void CloseRow(int nRow);
    void FocusOtherRow();
    bool HoldsAllViews() const;

    QSplitter* m_pSplitter;
    QPointer<CSplitBox> m_pSplitBox; // a child of the view that shows it
    QBasicTimer m_timer;
    bool m_bMaximize;
};
