// The multiple-document frames: the main frame (a main window around an MDI area) and the
// child frame around the view of a document.
#pragma once

#include "framework/CmdUI.h"

#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>

class CDocument;
class CView;
class CMdiMainFrame;
class QMdiArea;
class QMenu;

class CMdiChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMdiChildFrame(QWidget* pParent = nullptr);

    static CMdiChildFrame* FrameOf(QWidget* pWidget);
    CView* GetActiveView() const { return m_pView; }
    CDocument* GetDocument() const;
    CMdiMainFrame* GetMainFrame() const;
    // The frame's client is the view (derived frames may put it into a splitter).
    virtual void SetView(CView* pView);
    void SetActiveView(CView* pView) { m_pView = pView; }
    // Shows the frame and sends the view its OnInitialUpdate.
    virtual void InitialUpdateFrame();
    void UpdateTitle();
    // Every view of the document is in this frame or in a frame already closed (false
    // without a document).
    bool HoldsAllViews() const;
    // The close was accepted; the frame only waits for its deletion.
    bool IsClosed() const { return m_bClosed; }

protected:
    // Asks to save when closing this frame closes the document, that is when it holds
    // all the document's views; with views elsewhere the frame just closes.
    void closeEvent(QCloseEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    CView* m_pView = nullptr;
    bool m_bClosed = false;
    void RememberNormalGeometry();
};

class CMdiMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMdiMainFrame(QWidget* pParent = nullptr);
    ~CMdiMainFrame() override;

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CCmdUIUpdater& CmdUI() { return *m_pCmdUI; }
    CMdiChildFrame* GetActiveFrame() const;
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;
    QList<CMdiChildFrame*> ChildFrames() const;
    void AddChildFrame(CMdiChildFrame* pFrame);

    // Targets asked for a command, in order: active view, its document, its frame, this
    // frame, then the extra targets (the application object).
    virtual CCmdRoute CommandRoute() const;
    void AddRouteTarget(CCmdTarget* pTarget) { m_extraTargets.append(pTarget); }

    // The menu bar shown for a menu id (the main frame's own, or a document type's).
    void SetMenus(int nMenuId, const QList<QMenu*>& menus);
    int GetShownMenuId() const { return m_nShownMenu; }
    void ShowMenus(int nMenuId);

    void SetBaseTitle(const QString& title);
    const QString& GetBaseTitle() const { return m_strBaseTitle; }
    // Base title, then " - [window title]" and the document's folder when there is one.
    void UpdateFrameTitle();
    // Each document asks about its file when another program changed it.
    void CheckDiskChanges();

protected:
    // Gaining the focus checks the files: the user may come from another program.
    void changeEvent(QEvent* pEvent) override;
    // The menu id for the active frame; the main frame's own (128) without one.
    virtual int MenuIdFor(CMdiChildFrame* pFrame) const;
    void OnActiveFrameChanged();

private:
    QMdiArea* m_pMdiArea;
    CCmdUIUpdater* m_pCmdUI;
    QMap<int, QList<QMenu*>> m_menus;
    int m_nShownMenu = -1;
    QString m_strBaseTitle;
    QList<CCmdTarget*> m_extraTargets;
    bool m_bCheckingDisk = false;
};
