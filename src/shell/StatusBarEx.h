// The main window's status bar: the message pane, the position pane (106), "CAP" and "OVR".
#pragma once

#include <QStatusBar>

class QLabel;

class CStatusBarEx : public QStatusBar {
    Q_OBJECT
public:
    enum EPane { paneMessage, panePosition, paneCaps, paneOvr, paneCount };

    explicit CStatusBarEx(QWidget* pParent = nullptr);

    QLabel* Pane(int nPane) const { return m_panes[nPane]; }
    void SetPaneText(int nPane, const QString& text);
    void EnablePane(int nPane, bool bEnable);

    // The position pane is as wide as its text.
    void SetPositionText(const QString& text);
    void ShowTextPosition(int nLine, int nColumn, int nSelLength);
    void ShowBinaryPosition(qint64 nOffset, qint64 nSelLength);
    // An alert draws the pane white on dark blue until the next message, and beeps.
    void ShowStatusMessage(const QString& text, bool bAlert);

private:
    QLabel* m_panes[paneCount];
};
