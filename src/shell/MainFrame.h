// The main window: the MDI frame with its menus, accelerators, toolbar and find box, status
// bar, the two docking bars, full-screen mode and the close sequence.
#pragma once

#include "framework/MdiFrame.h"

#include <QPointer>
#include <QRect>

#include <functional>

class CFindInFiles;
class CUserTools;
class COutBarCtrl;
class CStatusBarEx;
class CViewAsBar;
class CView;
class QComboBox;
class QDockWidget;
class QToolBar;

class CMainFrame : public CMdiMainFrame {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* pParent = nullptr);
    ~CMainFrame() override;

    CStatusBarEx* StatusBar() const { return m_pStatusBar; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QComboBox* FindBox() const { return m_pFindBox; }
    QDockWidget* OutputBar() const { return m_pOutputBar; }
    QDockWidget* ViewAsBar() const { return m_pViewAsBar; }
    COutBarCtrl* OutBar() const { return m_pOutBar; }
    CFindInFiles* FindInFiles() const { return m_pFindInFiles; }
    CViewAsBar* ViewAsDlg() const { return m_pViewAsDlg; }
    CUserTools* UserTools() const { return m_pUserTools; }
    QToolBar* FullScreenBar() const { return m_pFullScreenBar; }
    QMenu* TopMenu(int nMenuId, int nIndex) const;
    QMenu* NewFileMenu() const { return m_pNewMenu; }
    QMenu* RecentFileMenu() const { return m_pRecentMenu; }

    void ShowTextPosition(int nLine, int nColumn, int nSelLength, int nChar = -1);
    void ShowBinaryPosition(qint64 nOffset, qint64 nSelLength);
    void ShowStatusMessage(const QString& text, bool bAlert);
    void SetPositionText(const QString& text);
    bool IsOverwrite() const { return m_bOverwrite; }

    void ActivateFrame(CMdiChildFrame* pFrame);
    // Takes the stored size and lays the window out before it is first shown.
    void PrepareHiddenLayout();
    void FillFindBox();
    void UpdateRecentFileItems();
    // Esc in a view: leaves full screen; true when it did.
    bool OnEscape();

    bool IsFullScreen() const { return m_bFullScreen; }
    void FullScreenOn();
    void FullScreenOff();
    void ShowWindowList();
    // A tool writes into the Output Bar: it shows (it starts hidden, being empty).
    void OutputWritten();

    // The recent-file texts shown in the File menus and the Open drop-down.
    std::function<QStringList()> m_fnRecentTexts;

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void RegisterMacroCommands();

    CStatusBarEx* m_pStatusBar;
    QToolBar* m_pToolBar = nullptr;
    QComboBox* m_pFindBox = nullptr;
    QDockWidget* m_pOutputBar = nullptr;
    QDockWidget* m_pViewAsBar = nullptr;
    COutBarCtrl* m_pOutBar = nullptr;
    CFindInFiles* m_pFindInFiles = nullptr;
    CViewAsBar* m_pViewAsDlg = nullptr;
    CUserTools* m_pUserTools = nullptr;
    QMenu* m_pNewMenu = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    QMap<int, QList<QMenu*>> m_menus;
    QList<QPair<int, QAction*>> m_ownTexts;
    QPointer<CView> m_pStatusView;
    bool m_bOverwrite = false;

    // full screen
    bool m_bFullScreen = false;
    QToolBar* m_pFullScreenBar = nullptr;
    QRect m_rcBeforeFullScreen;
    bool m_bToolBarWasVisible = false;
    bool m_bStatusBarWasVisible = false;
    bool m_bOutputBarWasVisible = false;
    int m_nFrameShowCmdBefore = 1;

    void BuildMenus();
    void BuildAccelerators();
    void BuildDropDownMenus();
    void FillWindowList(QMenu* pMenu);
    void UseOwnText(QMenu* pMenu, int nID, const QString& text);
    void SyncOwnTexts();
    void CreateToolBar();
    void CreateFindBox();
    void OnFindBoxEnter();
    void CreateDockBars();
    // The output pane in the output bar, find in files and the directory list.
    void CreateTools();
    void ShowDirectory();
    void CreateUserTools();
    // Puts the tool items after "Customize..." and "Stop process" each time the menu opens.
    void RebuildToolItems(QMenu* pMenu);
    void LoadBarSizes();
    void SaveBarSizes();
    void ToggleViewAsBar();
    void OpenStructsAt(const QString& path, int nPos);
    void RegisterCommands();
    void RegisterWindowCommands();
    void OnFocusChanged(QWidget* pNow);
    void AttachStatusView(CView* pView);
    void SetOverwrite(bool bOn);
    void UpdateCapsLock();
    void NextPane(bool bForward);
    void ArrangeIcons();
    bool SaveAllModified();
    void RewriteAutoSaveEntries();
};
