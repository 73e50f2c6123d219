#pragma once

#include "framework/SplitFrame.h"

#include <QBasicTimer>

#include <functional>

class CHexView;

// The document window of a binary document: one or two rows of hex views over
// the same document, its own maximize flag, the autosave timer and the window
// memory. A new row continues the first one's options, top row, caret and
// selection.
class CHexFrame : public CSplitFrame {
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
    bool AutoSaveTimerActive() const { return m_timer.isActive(); }
    // Writes the window entry of the document (placement, caret, top row) while the
    // restore-last-windows setting is on; nothing before the view has taken its place.
    // The main window calls it before it closes the documents.
    void RememberWindow();

protected:
    CView* CreateRow(CView* pFirst) override;
    void ContinueRow(CView* pFirst, CView* pRow) override;
    void changeEvent(QEvent* pEvent) override;
    QString AutoSaveKeyOf(CDocument* pDoc) const override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void StartAutoSaveTimer();

    QBasicTimer m_timer;
    bool m_bMaximize;
};
