#pragma once

#include "framework/MdiFrame.h"

#include <QBasicTimer>

#include <functional>

class CHexView;
class QSplitter;

// The document window of a binary document: a splitter of up to two hex
// views, its own maximize flag, the autosave timer and the window memory.
class CHexFrame : public CMdiChildFrame {
    Q_OBJECT
public:
    explicit CHexFrame(QWidget* pParent = nullptr);
    ~CHexFrame() override;

    void SetView(CView* pView) override;
    void InitialUpdateFrame() override;
    // Opens the second pane on the same document (at most two).
    CHexView* SplitView();
    CHexView* HexView(int nPane) const;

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

    QSplitter* m_pSplitter;
    QBasicTimer m_timer;
    bool m_bMaximize;
};
