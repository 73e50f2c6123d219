#pragma once

#include "framework/FileFrame.h"

class CPlovView;

// The document window of a text document: one or two rows of text views over the same
// document. A new row continues the first one's top line, caret and caret column.
class CPlovFrame : public CFileFrame {
    Q_OBJECT
public:
    explicit CPlovFrame(QWidget* pParent = nullptr);

    // Opens the second row (at most two); returns it.
    CPlovView* SplitView();
    // Opens the second row so that the first is y pixels tall (splitter coordinates);
    // nullptr when either row would be smaller than kMinRow or two rows are open.
    CPlovView* SplitAt(int y);
    CPlovView* TextView(int nRow) const;

protected:
    CView* CreateRow(CView* pFirst) override;
};
