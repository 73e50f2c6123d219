#pragma once

#include "framework/FileFrame.h"

class CHexView;

// The document window of a binary document: one or two rows of hex views over
// the same document and its own maximize flag. A new row continues the first one's options, top
// row, caret and selection.
class CHexFrame : public CFileFrame {
    Q_OBJECT
public:
    explicit CHexFrame(QWidget* pParent = nullptr);
    ~CHexFrame() override;

    void InitialUpdateFrame() override;
    // Opens the second pane on the same document (at most two), in the middle.
    CHexView* SplitView();
    // Opens the second row so that the first is y pixels tall (splitter
    // coordinates); nullptr when a row would be smaller than kMinRow or two
    // rows are open.
    CHexView* SplitAt(int y);
    CHexView* HexView(int nPane) const;

    bool IsMaximizeFlagSet() const { return m_bMaximize; }

protected:
    CView* CreateRow(CView* pFirst) override;
    void changeEvent(QEvent* pEvent) override;

private:
    bool m_bMaximize;
};
