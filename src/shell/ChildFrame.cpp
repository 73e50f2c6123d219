#include "shell/ChildFrame.h"

#include "framework/AppSettings.h"

#include <QEvent>
#include <QMdiArea>

CChildFrame::CChildFrame(QWidget* pParent) : CPlovFrame(pParent) {}

void CChildFrame::InitialUpdateFrame() {
    RestoreWindowPlacement();
    StartAutoSaveTimer();
    if (FrameShowCmd() == 1)
        showMaximized();
    else if (isMaximized())
        showNormal();
    else
        show();
    // The view takes its remembered caret and top line once the window is laid out.
    InitialUpdateViewWhenShown();
}

void CChildFrame::changeEvent(QEvent* pEvent) {
    CPlovFrame::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange || !isVisible() || isMinimized())
        return;
    // The area restores the window it leaves when another one becomes active: only the
    // user's own maximize or restore of the active window counts.
    if (mdiArea() && mdiArea()->activeSubWindow() != this)
        return;
    SetFrameShowCmd(isMaximized() ? 1 : 0);
}
