// The main window: the MDI frame with its menus, status bar and close sequence.
#pragma once

#include "framework/MdiFrame.h"

class CStatusBarEx;

class CMainFrame : public CMdiMainFrame {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* pParent = nullptr);

    CStatusBarEx* StatusBar() const { return m_pStatusBar; }
    QMenu* TopMenu(int nMenuId, int nIndex) const;

    void ShowTextPosition(int nLine, int nColumn, int nSelLength);
    void ShowBinaryPosition(qint64 nOffset, qint64 nSelLength);
    void ShowStatusMessage(const QString& text, bool bAlert);

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    CStatusBarEx* m_pStatusBar;
    QList<QMenu*> m_mainMenus;

    void BuildMainMenu();
    bool SaveAllModified();
};
